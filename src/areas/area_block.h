// What the message-area and file-area listings share: an area's entry with
// its number and whether it is in use, and its access columns.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>

#include "report/record_fields.h"
#include "report/record_table.h"
#include "report/section.h"

namespace quillmark {

// One access column: a security level and its four flag sets, A to D, in
// consecutive bytes. The text report lays the columns out in a grid of its
// own.
struct AccessColumn {
  std::string_view key;
  WordField level;
  FieldArray<ByteField> flags;
};

// Whether each column's four flag sets lie in consecutive bytes, as the
// columns are read.
constexpr bool FlagSetsInARow(std::span<const AccessColumn> columns) {
  return std::ranges::all_of(columns, [](const AccessColumn& column) {
    return column.flags.stride == 1 && column.flags.count == 4;
  });
}

// Areas not in use from `at` on, each its number and its in-use flag alone,
// until an area `InUse` says is, entry `count`, or `part_items` items in
// `out`; returns the area after the last one made. Most areas of a board
// are these, so a run of them is made in one room, in one loop.
template <auto InUse>
[[gnu::noinline]] std::size_t AddUnusedAreas(SectionDocument& out, std::string_view number_key,
                                             std::string_view in_use_key, const RecordTable& areas,
                                             std::size_t at, std::size_t count,
                                             std::size_t part_items) {
  constexpr std::uint32_t kItems = 4;
  const std::size_t room = part_items > out.size() ? part_items - out.size() : 1;
  const std::size_t most = std::min(count - at, (room + kItems - 1) / kItems);
  Item* const first = out.RoomFor(most * kItems);
  Item* entry = first;
  const std::size_t end = at + most;
  do {
    new (entry) Item(ItemKind::Group, {}, {});
    entry->span = kItems;
    new (entry + 1) Item(number_key, {}, Value::Unsigned(at + 1), false);
    new (entry + 2) Item(in_use_key, {}, Value::Of(ValueKind::YesNo, 0), false);
    new (entry + 3) Item(ItemKind::End, {}, {});
    entry += kItems;
    ++at;
  } while (at < end && !InUse(areas.Record(at + 1)));
  out.Added(static_cast<std::size_t>(entry - first));
  return at;
}

// Starts the entry of an area in use; the caller adds its fields and ends it.
inline void BeginAreaEntry(EntryWriter& entry, std::string_view number_key,
                           std::string_view in_use_key, std::size_t number) {
  entry.Field(number_key, Value::Unsigned(number));
  entry.Field(in_use_key, Value::Of(ValueKind::YesNo, 1));
}

inline void AddAccessColumns(EntryWriter& out, std::span<const AccessColumn> columns,
                             RecordView area) {
  for (const AccessColumn& column : columns) {
    out.Field(column.key,
              Value::Access(area[column.level], area.FourBytes(column.flags[0].offset)));
  }
}

}  // namespace quillmark
