#include "areas/area_sections.h"
#include "areas/protocol_fields.h"
#include "report/board_file.h"
#include "report/formatters.h"
#include "report/record_table.h"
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

// Every entry gets its block, empty or not.
void WriteProtocol(ReportWriter& report, std::size_t number, RecordView protocol) {
  report.Text(" * External Protocol ");
  report.Unsigned(number, 2);
  report.Line(" *");
  report.EmptyLine();
  report.Field(" Name                  : ", protocol[f::ProtocolName]);
  report.Text(" Key                   : ");
  report.Char(static_cast<char>(protocol[f::ProtocolKey]));
  report.EndLine();
  report.Field(" Extended Control File : ", BooleanByteText(protocol[f::ExtendedControlFile]));
  report.Field(" Batch Available       : ", BooleanByteText(protocol[f::BatchAvailable]));
  report.Field(" Status                : ", ProtocolStatusText(protocol[f::ProtocolStatus]));
  report.Field(" Log File Name         : ", protocol[f::ProtocolLogFileName]);
  report.Field(" Control File Name     : ", protocol[f::ProtocolControlFileName]);
  report.Field(" Download Command Line : ", protocol[f::DownloadCommandLine]);
  report.Field(" Upload Command Line   : ", protocol[f::UploadCommandLine]);
  report.Field(" Download Ctl String   : ", protocol[f::DownloadCtlString]);
  report.Field(" Upload Ctl String     : ", protocol[f::UploadCtlString]);
  report.Field(" Download log Keyword  : ", protocol[f::DownloadLogKeyword]);
  report.Field(" Upload Log Keyword    : ", protocol[f::UploadLogKeyword]);
  report.UnsignedField(" Log : Name Word #     : ", protocol[f::LogNameWordNumber]);
  report.UnsignedField(" Log : Desc Word #     : ", protocol[f::LogDescWordNumber]);
  report.EmptyLine();
}

}  // namespace

void WriteExternalProtocolsSection(Run& run, std::string_view system_path) {
  run.ScreenLine(" \xFE - Files/External Protocols");
  run.ScreenLine(" \xFE - Processing PROTOCOL.RA");
  const RecordTable protocols = LoadBoardFile(run, system_path, kProtocolFile);

  ReportWriter& report = run.report();
  report.Heading(" FILES / EXTERNAL PROTOCOLS");
  for (std::size_t number = 1; number <= protocols.count(); ++number) {
    WriteProtocol(report, number, protocols.Record(number));
  }
}

}  // namespace quillmark
