// The report sections that read the board's four record files, and the
// default combined settings, which name their areas from MESSAGES.RA.
#pragma once

#include <string_view>

#include "config/config_record.h"
#include "report/record_table.h"
#include "report/run.h"

namespace quillmark {

// Lists MESSAGES.RA from `system_path` and returns its 200 records, entry n
// being message area n, for the default combined settings.
RecordTable WriteMessageAreasSection(Run& run, const ConfigRecord& config,
                                     std::string_view system_path);
void WriteDefaultCombinedSection(Run& run, const ConfigRecord& config,
                                 const RecordTable& message_areas);
void WriteFileAreasSection(Run& run, std::string_view system_path);
void WriteExternalProtocolsSection(Run& run, std::string_view system_path);
void WriteEventsSection(Run& run, std::string_view system_path);

}  // namespace quillmark
