#include "areas/area_sections.h"
#include "areas/protocol_fields.h"
#include "report/record_table.h"
#include "report/report_keys.h"
#include "report/rows.h"

namespace quillmark {
namespace {

namespace f = protocol_field;

constexpr Row kProtocolRows[] = {
    {"name", " Name                  : ", Text(f::ProtocolName)},
    {"key", " Key                   : ", Coded(ValueKind::Character, f::ProtocolKey)},
    {"extended_control_file", " Extended Control File : ", YesNo(f::ExtendedControlFile)},
    {"batch_available", " Batch Available       : ", YesNo(f::BatchAvailable)},
    {"status", " Status                : ", Coded(ValueKind::ProtocolStatus, f::ProtocolStatus)},
    {"log_file_name", " Log File Name         : ", Text(f::ProtocolLogFileName)},
    {"control_file_name", " Control File Name     : ", Text(f::ProtocolControlFileName)},
    {"download_command_line", " Download Command Line : ", Text(f::DownloadCommandLine)},
    {"upload_command_line", " Upload Command Line   : ", Text(f::UploadCommandLine)},
    {"download_ctl_string", " Download Ctl String   : ", Text(f::DownloadCtlString)},
    {"upload_ctl_string", " Upload Ctl String     : ", Text(f::UploadCtlString)},
    {"download_log_keyword", " Download log Keyword  : ", Text(f::DownloadLogKeyword)},
    {"upload_log_keyword", " Upload Log Keyword    : ", Text(f::UploadLogKeyword)},
    {"log_name_word", " Log : Name Word #     : ", Number(f::LogNameWordNumber)},
    {"log_desc_word", " Log : Desc Word #     : ", Number(f::LogDescWordNumber)},
};

// Protocol `at + 1`'s entry; every entry is listed, empty or not.
void AddProtocol(const RecordTable& protocols, std::size_t at, SectionDocument& out) {
  namespace k = report_key::files_external_protocols;
  const RecordView protocol = protocols.Record(at + 1);
  out.Group();
  out.Field(k::number, Value::Unsigned(at + 1));
  // In use when it has a name, as an area is.
  out.Field(k::in_use,
            Value::Coded(ValueKind::NonZeroYes, protocol[f::ProtocolName].empty() ? 0 : 1));
  AddRows(out, protocol, kProtocolRows);
  out.End();
}

}  // namespace

void BuildExternalProtocolsSection(SectionDocument& out, const RecordTable& protocols) {
  out.Start(kExternalProtocolsHeading);
  out.SetSource(protocols.Source(kProtocolFileName));
  out.Entries(MakeEntries<&AddProtocol>(protocols.count(), protocols));
}

}  // namespace quillmark
