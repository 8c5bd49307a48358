#include "areas/area_block.h"
#include "areas/area_sections.h"
#include "areas/file_area_fields.h"
#include "report/board_file.h"
#include "report/record_table.h"
#include "report/rows.h"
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

constexpr Row kAreaRows[] = {
    {" File Area Name : ", Text(f::FileAreaName)},
    {" File Path      : ", Text(f::FileAreaPath)},
};

constexpr AccessColumn kAccessColumns[] = {
    {" Security : ", "   ", f::FileAreaSecurity, f::FileAreaFlags},
    {"            Private Files Security : ", "                         ", f::PrivateFilesSecurity,
     f::PrivateFilesFlags},
};

}  // namespace

// Unlike the other listings, the heading goes to the report before FILES.RA
// is opened, so a file that cannot be opened or read leaves the heading.
void WriteFileAreasSection(Run& run, std::string_view system_path) {
  run.ScreenLine(" \xFE - Files/File Areas");
  run.ScreenLine(" \xFE - Processing FILES.RA");
  ReportRenderer& out = run.out();
  out.BeginSection(" FILES / FILE AREAS", Shape::Array);
  const RecordTable areas = LoadBoardFile(run, system_path, kFilesFile);

  for (std::size_t number = 1; number <= areas.count(); ++number) {
    const RecordView area = areas.Record(number);
    const bool in_use = !area[f::FileAreaName].empty();
    BeginAreaBlock(out, " * File Area ", number, in_use);
    if (in_use) {
      WriteRows(out, area, kAreaRows);
      out.Access(kAccessColumns, area);
      out.EmptyLine();
      out.EmptyLine();
    }
    out.EndGroup();
  }
  out.EmptyLine();
  out.EndSection();
}

}  // namespace quillmark
