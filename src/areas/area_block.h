// What the message-area and file-area listings share: an area's entry with
// its number and whether it is in use, and its access columns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "report/record_fields.h"
#include "report/record_table.h"
#include "report/section.h"

namespace quillmark {

// One access column: a security level and its four flag sets, A to D.
struct AccessColumn {
  std::string_view key;
  // Everything before the level on the level line; its words name the column.
  std::string_view label;
  WordField level;
  FieldArray<ByteField> flags;
};

// The items of every area's entry: its group, number, in-use flag and end.
inline constexpr std::size_t kAreaEntryItems = 4;

// Room for a listing of `areas` whose areas in use make `fields_in_use`
// fields each besides their entry's items, so that a full board's listing
// is made in one allocation.
inline void ReserveAreaListing(SectionDocument& out, const RecordTable& areas, StringField name,
                               std::size_t fields_in_use) {
  std::size_t in_use = 0;
  for (std::size_t number = 1; number <= areas.count(); ++number) {
    in_use += areas.Record(number)[name].empty() ? 0 : 1;
  }
  out.Reserve(areas.count() * kAreaEntryItems + in_use * fields_in_use);
}

// Starts the area's entry; the caller adds an area in use's fields and ends it.
inline void BeginAreaEntry(SectionDocument& out, std::size_t number, bool in_use) {
  out.Group();
  out.Field("number", Value::Unsigned(number));
  out.Field("in_use", Value::Coded(ValueKind::YesNo, in_use ? 1 : 0));
}

inline void AddAccessColumns(SectionDocument& out, std::span<const AccessColumn> columns,
                             RecordView area) {
  for (const AccessColumn& column : columns) {
    const std::array<std::uint8_t, 4> flags = {area[column.flags[0]], area[column.flags[1]],
                                               area[column.flags[2]], area[column.flags[3]]};
    out.Field(column.key, column.label, Value::Access(area[column.level], flags));
  }
}

}  // namespace quillmark
