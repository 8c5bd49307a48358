#include "areas/area_block.h"
#include "areas/area_sections.h"
#include "areas/file_area_fields.h"
#include "report/record_table.h"
#include "report/report_keys.h"
#include "report/rows.h"

namespace quillmark {
namespace {

namespace f = file_area_field;
namespace k = report_key::files_file_areas;

constexpr Row kAreaRows[] = {
    {k::name, " File Area Name : ", Text(f::FileAreaName)},
    {k::file_path, " File Path      : ", Text(f::FileAreaPath)},
};

constexpr AccessColumn kAccessColumns[] = {
    {k::security, f::FileAreaSecurity, f::FileAreaFlags},
    {k::private_files_security, f::PrivateFilesSecurity, f::PrivateFilesFlags},
};
static_assert(FlagSetsInARow(kAccessColumns));

// Area `at + 1`'s entry.
void AddFileArea(const RecordTable& file_areas, std::size_t at, SectionDocument& out) {
  const std::size_t number = at + 1;
  const RecordView area = file_areas.Record(number);
  if (area[f::FileAreaName].empty()) {
    AddUnusedArea(out, k::number, k::in_use, number);
    return;
  }
  EntryWriter entry(out, 2 + std::size(kAreaRows) + std::size(kAccessColumns));
  BeginAreaEntry(entry, k::number, k::in_use, number);
  AddRows(entry, area, kAreaRows);
  AddAccessColumns(entry, kAccessColumns, area);
  entry.End();
}

}  // namespace

void BuildFileAreasSection(SectionDocument& out, const RecordTable& file_areas) {
  out.Start(kFileAreasHeading);
  out.SetSource(file_areas.Source(kFilesFileName));
  out.Entries(MakeEntries<&AddFileArea>(file_areas.count(), file_areas));
}

}  // namespace quillmark
