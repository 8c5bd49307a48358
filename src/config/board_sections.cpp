#include "config/config_sections.h"

namespace quillmark {

// Not yet filled in: shows its progress line only.
void WritePathsSection(Run& run) { run.ScreenLine(" \xFE - Other/Paths"); }

// Not yet filled in: shows its progress line only.
void WriteAddressesSection(Run& run) { run.ScreenLine(" \xFE - Other/Addresses"); }

// Not yet filled in: shows its progress line only.
void WriteNewUserDefaultsSection(Run& run) { run.ScreenLine(" \xFE - Other/New Users"); }

// Not yet filled in: shows its progress line only.
void WriteColoursSection(Run& run) { run.ScreenLine(" \xFE - Other/Colours"); }

// Not yet filled in: shows its progress line only.
void WriteVideoSection(Run& run) { run.ScreenLine(" \xFE - Other/Video"); }

}  // namespace quillmark
