#include "config/config_sections.h"

namespace quillmark {

// Not yet filled in: shows its progress line only.
void WriteUserOptionsSection(Run& run) { run.ScreenLine(" \xFE - Other/Users"); }

// Not yet filled in: shows its progress line only.
void WritePagingSection(Run& run) { run.ScreenLine(" \xFE - Other/Paging"); }

// Not yet filled in: shows its progress line only.
void WriteSystemMessagesSection(Run& run) { run.ScreenLine(" \xFE - Other/Messages"); }

// Not yet filled in: shows its progress line only.
void WriteSystemSection(Run& run) { run.ScreenLine(" \xFE - Other/System"); }

// Not yet filled in: shows its progress line only.
void WriteAltFunctionKeysSection(Run& run) { run.ScreenLine(" \xFE - Other/ALT Fkeys"); }

}  // namespace quillmark
