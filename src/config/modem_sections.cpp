#include "config/config_sections.h"

namespace quillmark {

// Not yet filled in: shows its progress line only.
void WriteModemSetupSection(Run& run) { run.ScreenLine(" \xFE - Modem/Setup"); }

// Not yet filled in: shows its progress line only.
void WriteModemInitialisationSection(Run& run) { run.ScreenLine(" \xFE - Modem/Initialisation"); }

// Not yet filled in: shows its progress line only.
void WriteModemErrorLevelsSection(Run& run) { run.ScreenLine(" \xFE - Modem/ErrorLevels"); }

// Not yet filled in: shows its progress line only.
void WriteModemRestrictionsSection(Run& run) { run.ScreenLine(" \xFE - Modem/Restrictions"); }

}  // namespace quillmark
