// Labelled report lines as data: a row is a label and a typed field of a
// record, so a section can be a table of rows and every renderer knows what
// kind of value each line shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "report/record_fields.h"
#include "report/section.h"
#include "report/value.h"

namespace quillmark {

// A typed field at a fixed offset of a record; records are well under
// 64 KiB. Kept small and free of pointers, as every row holds one (see
// bench/README.md for what a table's pointers cost a run).
struct RowField {
  ValueKind kind = ValueKind::Blank;
  std::uint16_t offset = 0;
  std::uint8_t size = 1;           // bytes of a number: 1, 2 or 4
  std::uint8_t mask = 0;           // for one bit of a byte: the bit, shown as yes or no
  std::uint16_t capacity = 0;      // characters of a text
  std::uint16_t flags_offset = 0;  // of an access value: where its four flag sets lie
  bool time_of_day = false;        // a text that stands for a time of day
};

// An offset or a capacity as a row holds it; one that does not fit stops
// the build, since the tables are made at compile time.
constexpr std::uint16_t RowNumber(std::size_t number) {
  if (number > 0xFFFF) {
    throw "a record field beyond 64 KiB";
  }
  return static_cast<std::uint16_t>(number);
}

constexpr RowField RowFieldOf(ValueKind kind, std::size_t offset, std::uint8_t size) {
  RowField field;
  field.kind = kind;
  field.offset = RowNumber(offset);
  field.size = size;
  return field;
}

constexpr RowField Number(ByteField field) {
  return RowFieldOf(ValueKind::Unsigned, field.offset, 1);
}
constexpr RowField Number(WordField field) {
  return RowFieldOf(ValueKind::Unsigned, field.offset, 2);
}
constexpr RowField Number(IntegerField field) {
  return RowFieldOf(ValueKind::Signed, field.offset, 2);
}
constexpr RowField Number(LongIntField field) {
  return RowFieldOf(ValueKind::Signed, field.offset, 4);
}
constexpr RowField Text(StringField field) {
  RowField text = RowFieldOf(ValueKind::Text, field.offset, 1);
  text.capacity = RowNumber(field.capacity);
  return text;
}
// A text that stands for a time of day, H:MM or HH:MM; shown as stored.
constexpr RowField TimeOfDay(StringField field) {
  RowField text = Text(field);
  text.time_of_day = true;
  return text;
}
// A one-byte field shown through the formatter of `kind`.
constexpr RowField Coded(ValueKind kind, ByteField field) {
  return RowFieldOf(kind, field.offset, 1);
}
constexpr RowField YesNo(ByteField field) { return Coded(ValueKind::YesNo, field); }
constexpr RowField YesNoAsk(ByteField field) { return Coded(ValueKind::YesNoAsk, field); }
constexpr RowField Colour(ByteField field) { return Coded(ValueKind::Colour, field); }
constexpr RowField Flags(ByteField field) { return Coded(ValueKind::Flags, field); }
// A security level and its four flag sets, A to D, in consecutive bytes.
constexpr RowField Access(WordField level, FieldArray<ByteField> flags) {
  RowField access = RowFieldOf(ValueKind::Access, level.offset, 2);
  access.flags_offset = RowNumber(flags[0].offset);
  return access;
}
// Yes when `bit` of the byte is set, no when it is clear.
constexpr RowField Bit(ByteField field, std::uint8_t bit) {
  RowField yes_no = RowFieldOf(ValueKind::YesNo, field.offset, 1);
  yes_no.mask = bit;
  return yes_no;
}

// A text held in the table that holds it, not pointed to, so that the
// sections' tables hold no pointers (see bench/README.md).
template <std::size_t Capacity>
struct InlineText {
  static_assert(Capacity < 256);
  constexpr InlineText() = default;
  // From a literal; one too long for the table stops the build.
  template <std::size_t N>
  consteval InlineText(const char (&text)[N])  // NOLINT(google-explicit-constructor)
      : size(static_cast<std::uint8_t>(N - 1)) {
    static_assert(N - 1 <= Capacity, "a row's text longer than its table allows");
    for (std::size_t at = 0; at + 1 < N; ++at) {
      chars[at] = text[at];
    }
  }
  constexpr std::string_view view() const { return {chars, size}; }

  char chars[Capacity] = {};
  std::uint8_t size = 0;
};

struct Row {
  // The value's key in the JSON report.
  InlineText<39> key;
  // The label literal with its own leading space (or "+"), its alignment
  // and its ": "; empty for a blank row.
  InlineText<47> label;
  RowField field;
};

// Where the board's own screen leaves an empty line between two rows.
inline constexpr Row kBlankRow{};

// A section that is nothing but rows.
struct LabelledSection {
  std::string_view progress_line;
  SectionHeading heading;
  std::span<const Row> rows;
};

// The stored number of a numeric field, signed or not as the field is.
std::int64_t NumberValue(RecordView record, const RowField& field);
// The stored text of a text field.
std::string_view TextValue(RecordView record, const RowField& field);
// The field's value as read from `record`.
Value ReadValue(RecordView record, const RowField& field);
// A text field's value, its damage included: a length byte past the
// field's capacity.
inline Value TextFieldValue(RecordView record, StringField field) {
  const RecordView::StoredText stored = record.Stored(field);
  Value value = Value::Text(stored.text);
  if (stored.length_byte > field.capacity) [[unlikely]] {
    value.damage = Damage::PastCapacity;
    value.stored_length = stored.length_byte;
  }
  return value;
}

// The rows' fields as read from `record`, each a field of the document; a
// blank row starts a new paragraph.
void AddRows(SectionDocument& out, RecordView record, std::span<const Row> rows);
void AddRows(EntryWriter& out, RecordView record, std::span<const Row> rows);
// The whole section: its heading and its rows.
void BuildLabelledSection(SectionDocument& out, RecordView record, const LabelledSection& section);

}  // namespace quillmark
