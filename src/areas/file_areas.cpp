#include "areas/area_sections.h"
#include "areas/board_file.h"
#include "areas/file_area_fields.h"
#include "areas/record_table.h"
#include "config/formatters.h"
#include "driver/run_stop.h"

namespace quillmark {
namespace {

namespace f = file_area_field;

constexpr BoardFile kFilesFile{"Files.Ra", "Could Not Open FILES.RA", exit_code::FilesNotOpened,
                               io_site::FilesFile};

void WriteFlagLine(ReportWriter& report, RecordView area, std::size_t set, char letter) {
  report.Text("   ");
  report.Char(letter);
  report.Text(" Flag : ");
  report.Text(FlagsText(area[f::FileAreaFlags[set]]));
  report.Text("                         ");
  report.Char(letter);
  report.Text(" Flag : ");
  report.Text(FlagsText(area[f::PrivateFilesFlags[set]]));
  report.EndLine();
}

void WriteAreaInUse(ReportWriter& report, RecordView area) {
  report.Field(" File Area Name : ", area[f::FileAreaName]);
  report.Field(" File Path      : ", area[f::FileAreaPath]);
  report.Text(" Security : ");
  report.Unsigned(area[f::FileAreaSecurity], 5);
  report.Text("           ");
  report.Text(" Private Files Security : ");
  report.Unsigned(area[f::PrivateFilesSecurity], 5);
  report.EndLine();
  const char letters[] = {'A', 'B', 'C', 'D'};
  for (std::size_t set = 0; set < 4; ++set) {
    WriteFlagLine(report, area, set, letters[set]);
  }
}

}  // namespace

// Unlike the other listings, the heading goes to the report before FILES.RA
// is opened, so a file that cannot be opened or read leaves the heading.
void WriteFileAreasSection(Run& run) {
  run.ScreenLine(" \xFE - Files/File Areas");
  run.ScreenLine(" \xFE - Processing FILES.RA");
  ReportWriter& report = run.report();
  report.Line(" FILES / FILE AREAS");
  report.Line(" ==================");
  report.EmptyLine();

  RecordTable areas(f::RecordCount, f::RecordSize);
  LoadBoardFile(run, kFilesFile, areas.count(),
                [&areas](std::size_t number) { return areas.RecordBytes(number); });

  for (std::size_t number = 1; number <= areas.count(); ++number) {
    const RecordView area = areas.Record(number);
    report.Text(" * File Area ");
    report.Unsigned(number, 3);
    report.Text(" * ");
    if (area[f::FileAreaName].empty()) {
      report.Line(" - [ Unused ]");
      continue;
    }
    report.EndLine();
    WriteAreaInUse(report, area);
    report.EmptyLine();
    report.EmptyLine();
  }
  report.EmptyLine();
}

}  // namespace quillmark
