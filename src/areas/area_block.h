// What the message-area and file-area listings share: an area's entry with
// its number and whether it is in use, and its access columns.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// Starts the area's entry, with room for `most_members`; the caller adds an
// area in use's fields and ends it.
inline void BeginAreaEntry(EntryWriter& entry, std::string_view number_key,
                           std::string_view in_use_key, std::size_t number, bool in_use) {
  entry.Field(number_key, Value::Unsigned(number));
  entry.Field(in_use_key, Value::Of(ValueKind::YesNo, in_use ? 1 : 0));
}

inline void AddAccessColumns(EntryWriter& out, std::span<const AccessColumn> columns,
                             RecordView area) {
  for (const AccessColumn& column : columns) {
    out.Field(column.key,
              Value::Access(area[column.level], area.FourBytes(column.flags[0].offset)));
  }
}

}  // namespace quillmark
