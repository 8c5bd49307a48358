/*
 * Turns the PROTOCOL.RA records into the external protocols section, one entry for each record.
 * The build function sets the heading and the source, then hands MakeEntries the entry function
 * and the table. The entries are made from the table as the document is written, so the table must
 * stay alive until then. Each entry opens with two derived members, the number and the in-use
 * mark, and the row table supplies the rest straight from the record.
 */
#include "areas/area_sections.h"
#include "areas/protocol_fields.h"
#include "report/record_table.h"
#include "report/report_keys.h"
#include "report/rows.h"

namespace quillmark {
namespace {

namespace f = protocol_field;
namespace k = report_key::files_external_protocols;

// Row order is independent of record order: the command lines and control strings are grouped here
// by kind but in the record by direction, so their offsets run 182, 344, 263, 425.
constexpr Row kProtocolRows[] = {
    {k::name, " Name                  : ", Text(f::ProtocolName)},
    {k::key, " Key                   : ", Coded(ValueKind::Character, f::ProtocolKey)},
    {k::extended_control_file, " Extended Control File : ", YesNo(f::ExtendedControlFile)},
    {k::batch_available, " Batch Available       : ", YesNo(f::BatchAvailable)},
    {k::status, " Status                : ", Coded(ValueKind::ProtocolStatus, f::ProtocolStatus)},
    {k::log_file_name, " Log File Name         : ", Text(f::ProtocolLogFileName)},
    {k::control_file_name, " Control File Name     : ", Text(f::ProtocolControlFileName)},
    {k::download_command_line, " Download Command Line : ", Text(f::DownloadCommandLine)},
    {k::upload_command_line, " Upload Command Line   : ", Text(f::UploadCommandLine)},
    {k::download_ctl_string, " Download Ctl String   : ", Text(f::DownloadCtlString)},
    {k::upload_ctl_string, " Upload Ctl String     : ", Text(f::UploadCtlString)},
    {k::download_log_keyword, " Download log Keyword  : ", Text(f::DownloadLogKeyword)},
    {k::upload_log_keyword, " Upload Log Keyword    : ", Text(f::UploadLogKeyword)},
    {k::log_name_word, " Log : Name Word #     : ", Number(f::LogNameWordNumber)},
    {k::log_desc_word, " Log : Desc Word #     : ", Number(f::LogDescWordNumber)},
};

// Protocol `at + 1`'s entry; every entry is listed, empty or not.
void AddProtocol(const RecordTable& protocols, std::size_t at, SectionDocument& out) {
  const RecordView protocol = protocols.Record(at + 1);
  // Room for the number, the in-use mark and the 15 rows, 17 members in all. A new row is counted
  // by itself, but another Field call needs the 2 raised.
  EntryWriter entry(out, 2 + std::size(kProtocolRows));
  entry.Field(k::number, Value::Unsigned(at + 1));
  // In use when it has a name, as an area is.
  entry.Field(k::in_use,
              Value::Coded(ValueKind::NonZeroYes, protocol[f::ProtocolName].empty() ? 0 : 1));
  AddRows(entry, protocol, kProtocolRows);
  entry.End();
}

}  // namespace

void BuildExternalProtocolsSection(SectionDocument& out, const RecordTable& protocols) {
  out.Start(kExternalProtocolsHeading);
  out.SetSource(protocols.Source(kProtocolFileName));
  out.Entries(MakeEntries<&AddProtocol>(protocols.count(), protocols));
}

}  // namespace quillmark
