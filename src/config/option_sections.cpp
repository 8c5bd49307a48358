#include "config/config_sections.h"

namespace quillmark {

// Not yet filled in: shows its progress line only.
void WriteMessageGlobalOptionsSection(Run& run) {
  run.ScreenLine(" \xFE - Messages/Global Options");
}

// Not yet filled in: shows its progress line only.
void WriteDefaultCombinedSection(Run& run) {
  run.ScreenLine(" \xFE - Messages/Default Combined Settings");
}

// Not yet filled in: shows its progress line only.
void WriteFileGlobalOptionsSection(Run& run) { run.ScreenLine(" \xFE - Files/Global Options"); }

// Not yet filled in: shows its progress line only.
void WriteInternalProtocolsSection(Run& run) { run.ScreenLine(" \xFE - Files/Internal Protocols"); }

}  // namespace quillmark
