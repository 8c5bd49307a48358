#include "areas/area_sections.h"

namespace quillmark {

// Not yet filled in: shows its progress line only.
void WriteExternalProtocolsSection(Run& run) { run.ScreenLine(" \xFE - Files/External Protocols"); }

}  // namespace quillmark
