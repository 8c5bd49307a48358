// What the message-area and file-area listings share: an area's entry with
// its number and whether it is in use, and its access columns.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "report/record_fields.h"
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

// Starts the area's entry; the caller adds an area in use's fields and ends it.
inline void BeginAreaEntry(SectionDocument& out, std::size_t number, bool in_use) {
  out.Group();
  out.Field("number", Value::Unsigned(number));
  out.Field("in_use", Value::Coded(ValueKind::YesNo, in_use ? 1 : 0));
}

inline void AddAccessColumns(SectionDocument& out, std::span<const AccessColumn> columns,
                             RecordView area) {
  constexpr std::string_view kFlagKeys[] = {"a", "b", "c", "d"};
  for (const AccessColumn& column : columns) {
    out.Group(column.key, column.label);
    out.Field("level", Value::Unsigned(area[column.level]));
    out.Group("flags");
    for (std::size_t set = 0; set < 4; ++set) {
      out.Field(kFlagKeys[set], Value::Coded(ValueKind::Flags, area[column.flags[set]]));
    }
    out.End();
    out.End();
  }
}

}  // namespace quillmark
