/*
 * Lists every file area, but gives details only for those in use. An area with an empty name is
 * reduced to its number and in-use flag, so the numbering has no gaps.
 */
#include "areas/area_block.h"
#include "areas/area_sections.h"
#include "areas/file_area_fields.h"
#include "report/record_table.h"
#include "report/rows.h"

namespace quillmark {
namespace {

namespace f = file_area_field;

constexpr Row kAreaRows[] = {
    {"name", " File Area Name : ", Text(f::FileAreaName)},
    {"file_path", " File Path      : ", Text(f::FileAreaPath)},
};

constexpr AccessColumn kAccessColumns[] = {
    {"security", " Security : ", f::FileAreaSecurity, f::FileAreaFlags},
    {"private_files_security", "            Private Files Security : ", f::PrivateFilesSecurity,
     f::PrivateFilesFlags},
};

}  // namespace

void BuildFileAreasSection(SectionDocument& out, const RecordTable& file_areas) {
  out.Start(kFileAreasHeading);
  // Two rows and two access columns make 4 fields for an area in use. With 200 areas, 50 of them
  // in use, room is made for 200 * 4 + 50 * 4 = 1000 items.
  ReserveAreaListing(out, file_areas, f::FileAreaName,
                     std::size(kAreaRows) + std::size(kAccessColumns));
  for (std::size_t number = 1; number <= file_areas.count(); ++number) {
    const RecordView area = file_areas.Record(number);
    const bool in_use = !area[f::FileAreaName].empty();
    BeginAreaEntry(out, number, in_use);
    if (in_use) {
      AddRows(out, area, kAreaRows);
      AddAccessColumns(out, kAccessColumns, area);
    }
    // Closes the group BeginAreaEntry opened, for unused areas as well.
    out.End();
  }
}

}  // namespace quillmark
