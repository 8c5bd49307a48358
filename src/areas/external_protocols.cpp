#include "areas/area_sections.h"
#include "areas/board_file.h"
#include "areas/protocol_fields.h"
#include "areas/record_table.h"
#include "config/formatters.h"
#include "driver/run_stop.h"

namespace quillmark {
namespace {

namespace f = protocol_field;

constexpr BoardFile kProtocolFile{"Protocol.Ra", "Could Not Open PROTOCOL.RA",
                                  exit_code::ProtocolOrEventsNotOpened, io_site::ProtocolFile};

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

void WriteExternalProtocolsSection(Run& run) {
  run.ScreenLine(" \xFE - Files/External Protocols");
  run.ScreenLine(" \xFE - Processing PROTOCOL.RA");
  RecordTable protocols(f::RecordCount, f::RecordSize);
  LoadBoardFile(run, kProtocolFile, protocols.count(),
                [&protocols](std::size_t number) { return protocols.RecordBytes(number); });

  ReportWriter& report = run.report();
  report.Line(" FILES / EXTERNAL PROTOCOLS");
  report.Line(" ==========================");
  report.EmptyLine();
  for (std::size_t number = 1; number <= protocols.count(); ++number) {
    WriteProtocol(report, number, protocols.Record(number));
  }
}

}  // namespace quillmark
