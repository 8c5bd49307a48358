// The report sections that print settings of the CONFIG.RA record. Most are
// tables of labelled rows; the lists build their documents from the record.
#pragma once

#include "config/config_record.h"
#include "report/rows.h"
#include "report/section.h"

namespace quillmark {

// Modem screens.
extern const LabelledSection kModemSetupSection;
extern const LabelledSection kModemInitialisationSection;
extern const LabelledSection kModemErrorLevelsSection;
extern const LabelledSection kModemRestrictionsSection;

// Paths, addresses, new-user defaults, colours and video.
extern const LabelledSection kPathsSection;
extern const SectionFrame kAddressesSection;
void BuildAddressesSection(SectionDocument& out, const ConfigRecord& config);
extern const LabelledSection kNewUserDefaultsSection;
extern const LabelledSection kColoursSection;
extern const LabelledSection kVideoSection;

// User options, paging, system messages, system options, ALT keys.
extern const LabelledSection kUserOptionsSection;
extern const LabelledSection kPagingSection;
extern const LabelledSection kSystemMessagesSection;
extern const LabelledSection kSystemSection;
extern const SectionFrame kAltFunctionKeysSection;
void BuildAltFunctionKeysSection(SectionDocument& out, const ConfigRecord& config);

// Message and file options.
extern const LabelledSection kMessageGlobalOptionsSection;
extern const LabelledSection kFileGlobalOptionsSection;
extern const LabelledSection kInternalProtocolsSection;

}  // namespace quillmark
