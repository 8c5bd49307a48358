// The report sections built from the board's four record files, and the
// default combined settings, which name their areas from MESSAGES.RA. Each
// builds its document from the records it is given, which outlive it: a
// listing's entries are made from them as the document is written.
#pragma once

#include "config/config_record.h"
#include "report/record_table.h"
#include "report/report_keys.h"
#include "report/section.h"

namespace quillmark {

namespace section_key {
namespace messages = report_key::messages_message_areas;
namespace combined = report_key::messages_default_combined_settings;
namespace files = report_key::files_file_areas;
namespace protocols = report_key::files_external_protocols;
namespace events = report_key::events;
}  // namespace section_key

inline constexpr SectionHeading kMessageAreasHeading{section_key::messages::kTitle,
                                                     section_key::messages::kSection, Shape::Array,
                                                     SectionForm::MessageAreas};
inline constexpr SectionHeading kDefaultCombinedHeading{section_key::combined::kTitle,
                                                        section_key::combined::kSection,
                                                        Shape::Array, SectionForm::DefaultCombined};
inline constexpr SectionHeading kFileAreasHeading{
    section_key::files::kTitle, section_key::files::kSection, Shape::Array, SectionForm::FileAreas};
inline constexpr SectionHeading kExternalProtocolsHeading{
    section_key::protocols::kTitle, section_key::protocols::kSection, Shape::Array,
    SectionForm::ExternalProtocols};
inline constexpr SectionHeading kEventsHeading{
    section_key::events::kTitle, section_key::events::kSection, Shape::Array, SectionForm::Events};

// The record files as the report names them, the sources of their sections.
inline constexpr std::string_view kMessagesFileName = "MESSAGES.RA";
inline constexpr std::string_view kFilesFileName = "FILES.RA";
inline constexpr std::string_view kProtocolFileName = "PROTOCOL.RA";
inline constexpr std::string_view kEventsFileName = "EVENTS.RA";

// MESSAGES.RA's records, entry n being message area n; an area's AKA names
// an entry of the configuration's address table.
void BuildMessageAreasSection(SectionDocument& out, const ConfigRecord& config,
                              const RecordTable& message_areas);
// The members of the default combined set, named from MESSAGES.RA; the set
// is CONFIG.RA's, and a member whose area is not in use is marked.
void BuildDefaultCombinedSection(SectionDocument& out, const ConfigRecord& config,
                                 const RecordTable& message_areas);
void BuildFileAreasSection(SectionDocument& out, const RecordTable& file_areas);
void BuildExternalProtocolsSection(SectionDocument& out, const RecordTable& protocols);
void BuildEventsSection(SectionDocument& out, const RecordTable& events);

}  // namespace quillmark
