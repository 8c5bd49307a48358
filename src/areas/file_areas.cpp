#include "areas/area_sections.h"
#include "areas/file_area_fields.h"
#include "report/board_file.h"
#include "report/formatters.h"
#include "report/record_table.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

namespace f = file_area_field;

constexpr BoardFile kFilesFile{"Files.Ra",
                               f::RecordCount,
                               f::RecordSize,
                               "Could Not Open FILES.RA",
                               exit_code::FilesNotOpened,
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
void WriteFileAreasSection(Run& run, std::string_view system_path) {
  run.ScreenLine(" \xFE - Files/File Areas");
  run.ScreenLine(" \xFE - Processing FILES.RA");
  ReportWriter& report = run.report();
  report.Heading(" FILES / FILE AREAS");
  const RecordTable areas = LoadBoardFile(run, system_path, kFilesFile);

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
