#include "areas/area_sections.h"
#include "areas/protocol_fields.h"
#include "report/board_file.h"
#include "report/record_table.h"
#include "report/rows.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

namespace f = protocol_field;

constexpr BoardFile kProtocolFile{"Protocol.Ra",
                                  f::RecordCount,
                                  f::RecordSize,
                                  "Could Not Open PROTOCOL.RA",
                                  exit_code::ProtocolOrEventsNotOpened,
                                  io_site::ProtocolFile};

constexpr Row kProtocolRows[] = {
    {" Name                  : ", Text(f::ProtocolName)},
    {" Key                   : ", Coded(ValueKind::Character, f::ProtocolKey)},
    {" Extended Control File : ", YesNo(f::ExtendedControlFile)},
    {" Batch Available       : ", YesNo(f::BatchAvailable)},
    {" Status                : ", Coded(ValueKind::ProtocolStatus, f::ProtocolStatus)},
    {" Log File Name         : ", Text(f::ProtocolLogFileName)},
    {" Control File Name     : ", Text(f::ProtocolControlFileName)},
    {" Download Command Line : ", Text(f::DownloadCommandLine)},
    {" Upload Command Line   : ", Text(f::UploadCommandLine)},
    {" Download Ctl String   : ", Text(f::DownloadCtlString)},
    {" Upload Ctl String     : ", Text(f::UploadCtlString)},
    {" Download log Keyword  : ", Text(f::DownloadLogKeyword)},
    {" Upload Log Keyword    : ", Text(f::UploadLogKeyword)},
    {" Log : Name Word #     : ", Number(f::LogNameWordNumber)},
    {" Log : Desc Word #     : ", Number(f::LogDescWordNumber)},
};

// Every entry gets its block, empty or not.
void WriteProtocol(ReportRenderer& out, std::size_t number, RecordView protocol) {
  out.BeginGroup({}, Shape::Object);
  out.Text(" * External Protocol ");
  out.Put("number", Value::Unsigned(number, 2));
  out.Line(" *");
  out.EmptyLine();
  WriteRows(out, protocol, kProtocolRows);
  out.EmptyLine();
  out.EndGroup();
}

}  // namespace

void WriteExternalProtocolsSection(Run& run, std::string_view system_path) {
  run.ScreenLine(" \xFE - Files/External Protocols");
  run.ScreenLine(" \xFE - Processing PROTOCOL.RA");
  const RecordTable protocols = LoadBoardFile(run, system_path, kProtocolFile);

  ReportRenderer& out = run.out();
  out.BeginSection(" FILES / EXTERNAL PROTOCOLS", Shape::Array);
  for (std::size_t number = 1; number <= protocols.count(); ++number) {
    WriteProtocol(out, number, protocols.Record(number));
  }
  out.EndSection();
}

}  // namespace quillmark
