/*
 * Turns the FILES.RA records into the file areas section. An area with a name gets a full entry of
 * number, in-use mark, name, path and two access columns, while one with an empty name is passed
 * to AddUnusedAreas, which deals with the run of unused areas starting there. One call can
 * therefore cover several records, which is why the section is built with MakeEntryRuns and the
 * entry function returns a position.
 */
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

// Each column pairs a security word with the four flag bytes that follow it in the record: 114
// with 116 to 119, and 120 with 122 to 125.
constexpr AccessColumn kAccessColumns[] = {
    {k::security, f::FileAreaSecurity, f::FileAreaFlags},
    {k::private_files_security, f::PrivateFilesSecurity, f::PrivateFilesFlags},
};
static_assert(FlagSetsInARow(kAccessColumns));

bool InUse(RecordView area) { return !area[f::FileAreaName].empty(); }

// Area `at + 1`'s entry, and the entries of the areas not in use after it
// when it is not (see AddUnusedAreas).
std::size_t AddFileAreas(const RecordTable& file_areas, const RecordTable& /*same*/, std::size_t at,
                         std::size_t count, std::size_t part_items, SectionDocument& out) {
  const std::size_t number = at + 1;
  const RecordView area = file_areas.Record(number);
  if (!InUse(area)) {
    return AddUnusedAreas<InUse>(out, k::number, k::in_use, file_areas, at, count, part_items);
  }
  EntryWriter entry(out, 2 + std::size(kAreaRows) + std::size(kAccessColumns));
  BeginAreaEntry(entry, k::number, k::in_use, number);
  AddRows(entry, area, kAreaRows);
  AddAccessColumns(entry, kAccessColumns, area);
  entry.End();
  // The one-based number doubles as the zero-based index of the next area: with at = 4 this is
  // area 5, and the 5 returned is the index of area 6.
  return number;
}

}  // namespace

void BuildFileAreasSection(SectionDocument& out, const RecordTable& file_areas) {
  out.Start(kFileAreasHeading);
  out.SetSource(file_areas.Source(kFilesFileName));
  // The table is passed twice to fill both table parameters of AddFileAreas, which leaves the
  // second unread.
  out.Entries(MakeEntryRuns<&AddFileAreas>(file_areas.count(), file_areas, file_areas));
}

}  // namespace quillmark
