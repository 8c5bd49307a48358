/*
 * Turns tables of rows into document items: each field is read from the record at its fixed
 * offset, shaped by its kind and built directly in the output's room. Sections and listing entries
 * share one template for this, while single fields can be read by the same rules. Reads go through
 * RecordView, so a field past the record's end gives zero or empty text.
 */
#include "report/rows.h"

namespace quillmark {

namespace {

[[gnu::always_inline]] inline std::int64_t StoredNumber(RecordView record, const RowField& field) {
  const bool is_signed = field.kind == ValueKind::Signed;
  switch (field.size) {
    case 4:
      return record[LongIntField{field.offset}];
    case 2:
      // The bytes FF FF give -1 when signed and 65535 when not; the 64-bit result holds both.
      // Fields of the other sizes ignore the sign flag.
      return is_signed ? std::int64_t{record[IntegerField{field.offset}]}
                       : std::int64_t{record[WordField{field.offset}]};
    default:
      return record[ByteField{field.offset}];
  }
}

[[gnu::always_inline]] inline Value RowValue(RecordView record, const RowField& field) {
  switch (field.kind) {
    case ValueKind::Blank:
      return {};
    case ValueKind::Unsigned:
    case ValueKind::Signed:
      return Value::Of(field.kind, StoredNumber(record, field));
    case ValueKind::Text: {
      const Value text = TextFieldValue(record, StringField{field.offset, field.capacity});
      return field.time_of_day ? Value::TimeOfDay(text) : text;
    }
    case ValueKind::Access:
      return Value::Access(record[WordField{field.offset}], record.FourBytes(field.flags_offset));
    default: {
      const std::uint8_t stored = record[ByteField{field.offset}];
      // With mask 0x04, a stored 0x0C gives 1 and 0x08 gives 0. A zero mask means the whole byte
      // is the code.
      if (field.mask != 0) {
        return Value::Of(field.kind, (stored & field.mask) != 0 ? 1 : 0);
      }
      return Value::Coded(field.kind, stored);
    }
  }
}

}  // namespace

std::int64_t NumberValue(RecordView record, const RowField& field) {
  return StoredNumber(record, field);
}

std::string_view TextValue(RecordView record, const RowField& field) {
  // The text is cut to the field's capacity without a sign of damage; ReadValue keeps that mark.
  return record[StringField{field.offset, field.capacity}];
}

Value ReadValue(RecordView record, const RowField& field) { return RowValue(record, field); }

namespace {

template <typename Out>
void AddRowsTo(Out& out, RecordView record, std::span<const Row> rows) {
  // Room is taken for blank rows too, though they make no item: five rows with one blank report
  // four to Added. Blanks in a row start one paragraph, and a trailing blank has no effect.
  Item* const first = out.RoomFor(rows.size());
  Item* made = first;
  bool paragraph = false;
  for (const Row& row : rows) {
    if (row.field.kind == ValueKind::Blank) {
      paragraph = true;
      continue;
    }
    new (made++) Item(row.key.view(), row.label.view(), RowValue(record, row.field), paragraph);
    paragraph = false;
  }
  out.Added(static_cast<std::size_t>(made - first));
}

}  // namespace

void AddRows(SectionDocument& out, RecordView record, std::span<const Row> rows) {
  AddRowsTo(out, record, rows);
}
void AddRows(EntryWriter& out, RecordView record, std::span<const Row> rows) {
  AddRowsTo(out, record, rows);
}

void BuildLabelledSection(SectionDocument& out, RecordView record, const LabelledSection& section) {
  out.Start(section.heading);
  AddRows(out, record, section.rows);
}

}  // namespace quillmark
