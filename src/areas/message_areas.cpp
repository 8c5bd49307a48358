#include "areas/area_sections.h"

namespace quillmark {

// Not yet filled in: shows its progress line only.
void WriteMessageAreasSection(Run& run) { run.ScreenLine(" \xFE - Messages/Message Areas"); }

}  // namespace quillmark
