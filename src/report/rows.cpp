#include "report/rows.h"

#include <array>

namespace quillmark {

std::int64_t NumberValue(RecordView record, const RowField& field) {
  const bool is_signed = field.kind == ValueKind::Signed;
  switch (field.size) {
    case 4:
      return record[LongIntField{field.offset}];
    case 2:
      return is_signed ? std::int64_t{record[IntegerField{field.offset}]}
                       : std::int64_t{record[WordField{field.offset}]};
    default:
      return record[ByteField{field.offset}];
  }
}

std::string_view TextValue(RecordView record, const RowField& field) {
  return record[StringField{field.offset, field.capacity}];
}

Value ReadValue(RecordView record, const RowField& field) {
  switch (field.kind) {
    case ValueKind::Blank:
      return {};
    case ValueKind::Unsigned:
    case ValueKind::Signed:
      return Value::Of(field.kind, NumberValue(record, field));
    case ValueKind::Text: {
      const Value text = TextFieldValue(record, StringField{field.offset, field.capacity});
      return field.time_of_day ? Value::TimeOfDay(text) : text;
    }
    case ValueKind::Access: {
      std::array<std::uint8_t, 4> flags{};
      for (std::size_t set = 0; set < flags.size(); ++set) {
        flags[set] = record[ByteField{field.flags_offset + set}];
      }
      return Value::Access(record[WordField{field.offset}], flags);
    }
    default: {
      const std::uint8_t stored = record[ByteField{field.offset}];
      if (field.mask != 0) {
        return Value::Of(field.kind, (stored & field.mask) != 0 ? 1 : 0);
      }
      return Value::Coded(field.kind, stored);
    }
  }
}

void AddRows(SectionDocument& out, RecordView record, std::span<const Row> rows) {
  bool paragraph = false;
  for (const Row& row : rows) {
    if (row.field.kind == ValueKind::Blank) {
      paragraph = true;
      continue;
    }
    out.Field(row.key.view(), row.label.view(), ReadValue(record, row.field), paragraph);
    paragraph = false;
  }
}

void BuildLabelledSection(SectionDocument& out, RecordView record, const LabelledSection& section) {
  out.Start(section.heading);
  AddRows(out, record, section.rows);
}

}  // namespace quillmark
