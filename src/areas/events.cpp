#include "areas/area_sections.h"

namespace quillmark {

// Not yet filled in: shows its progress line only.
void WriteEventsSection(Run& run) { run.ScreenLine(" \xFE - Events"); }

}  // namespace quillmark
