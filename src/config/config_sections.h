// The report sections that print settings of the CONFIG.RA record.
#pragma once

#include "driver/run.h"

namespace quillmark {

// Modem screens.
void WriteModemSetupSection(Run& run);
void WriteModemInitialisationSection(Run& run);
void WriteModemErrorLevelsSection(Run& run);
void WriteModemRestrictionsSection(Run& run);

// Paths, addresses, new-user defaults, colours and video.
void WritePathsSection(Run& run);
void WriteAddressesSection(Run& run);
void WriteNewUserDefaultsSection(Run& run);
void WriteColoursSection(Run& run);
void WriteVideoSection(Run& run);

// User options, paging, system messages, system options, ALT keys.
void WriteUserOptionsSection(Run& run);
void WritePagingSection(Run& run);
void WriteSystemMessagesSection(Run& run);
void WriteSystemSection(Run& run);
void WriteAltFunctionKeysSection(Run& run);

// Message and file options.
void WriteMessageGlobalOptionsSection(Run& run);
void WriteDefaultCombinedSection(Run& run);
void WriteFileGlobalOptionsSection(Run& run);
void WriteInternalProtocolsSection(Run& run);

}  // namespace quillmark
