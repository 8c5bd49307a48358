// The report sections built from the board's four record files, and the
// default combined settings, which name their areas from MESSAGES.RA. Each
// builds its document from the records it is given.
#pragma once

#include "config/config_record.h"
#include "report/record_table.h"
#include "report/section.h"

namespace quillmark {

inline constexpr SectionHeading kMessageAreasHeading{
    " MESSAGES / MESSAGE AREAS", "messages_message_areas", Shape::Array, SectionForm::MessageAreas};
inline constexpr SectionHeading kDefaultCombinedHeading{" MESSAGES / DEFAULT COMBINED SETTINGS",
                                                        "messages_default_combined_settings",
                                                        Shape::Array, SectionForm::DefaultCombined};
inline constexpr SectionHeading kFileAreasHeading{" FILES / FILE AREAS", "files_file_areas",
                                                  Shape::Array, SectionForm::FileAreas};
inline constexpr SectionHeading kExternalProtocolsHeading{" FILES / EXTERNAL PROTOCOLS",
                                                          "files_external_protocols", Shape::Array,
                                                          SectionForm::ExternalProtocols};
inline constexpr SectionHeading kEventsHeading{" EVENTS", "events", Shape::Array,
                                               SectionForm::Events};

// MESSAGES.RA's records, entry n being message area n; an area's AKA names
// an entry of the configuration's address table.
void BuildMessageAreasSection(SectionDocument& out, const ConfigRecord& config,
                              const RecordTable& message_areas);
// The members of the default combined set, named from MESSAGES.RA.
void BuildDefaultCombinedSection(SectionDocument& out, const ConfigRecord& config,
                                 const RecordTable& message_areas);
void BuildFileAreasSection(SectionDocument& out, const RecordTable& file_areas);
void BuildExternalProtocolsSection(SectionDocument& out, const RecordTable& protocols);
void BuildEventsSection(SectionDocument& out, const RecordTable& events);

}  // namespace quillmark
