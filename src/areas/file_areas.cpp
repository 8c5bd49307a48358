#include "areas/area_sections.h"

namespace quillmark {

// Not yet filled in: shows its progress line only.
void WriteFileAreasSection(Run& run) { run.ScreenLine(" \xFE - Files/File Areas"); }

}  // namespace quillmark
