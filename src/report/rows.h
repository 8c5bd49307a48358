// Labelled report lines as data: a row is a label and a typed field of a
// record, so a section can be a table of rows and every renderer knows what
// kind of value each line shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "report/record_fields.h"
#include "report/report_writer.h"
#include "report/run.h"

namespace quillmark {

enum class ValueKind : std::uint8_t {
  Blank,           // no field: an empty line between groups of rows
  Unsigned,        // byte or word, in decimal
  Signed,          // integer or longint, in decimal
  Text,            // a bounded string, as stored
  Character,       // one byte, as stored
  YesNo,           // 0 no, 1 yes, anything else unknown
  NonZeroYes,      // any byte but 0 means yes
  YesNoAsk,        // 0 yes, 1 no, 2 ask
  Colour,          // a PC colour, 128 and up blinking
  Flags,           // eight flags, bit 0 first
  Days,            // seven days, Sunday first
  MailType,        // local, netmail, echomail
  MessageStatus,   // private and public, private, public, read only
  Multitasker,     // the multitasking environment
  EventStatus,     // deleted, enabled, disabled
  ProtocolStatus,  // not available, available, error-free connects only
  LogStyle,        // 0 Opus, anything else FrontDoor
};

// A typed field at a fixed offset of a record.
struct RowField {
  ValueKind kind = ValueKind::Blank;
  std::size_t offset = 0;
  std::size_t size = 1;      // bytes of a number: 1, 2 or 4
  std::size_t capacity = 0;  // characters of a text
};

constexpr RowField Number(ByteField field) { return {ValueKind::Unsigned, field.offset, 1}; }
constexpr RowField Number(WordField field) { return {ValueKind::Unsigned, field.offset, 2}; }
constexpr RowField Number(IntegerField field) { return {ValueKind::Signed, field.offset, 2}; }
constexpr RowField Number(LongIntField field) { return {ValueKind::Signed, field.offset, 4}; }
constexpr RowField Text(StringField field) {
  return {ValueKind::Text, field.offset, 1, field.capacity};
}
// A one-byte field shown through the formatter of `kind`.
constexpr RowField Coded(ValueKind kind, ByteField field) { return {kind, field.offset, 1}; }
constexpr RowField YesNo(ByteField field) { return Coded(ValueKind::YesNo, field); }
constexpr RowField YesNoAsk(ByteField field) { return Coded(ValueKind::YesNoAsk, field); }
constexpr RowField Colour(ByteField field) { return Coded(ValueKind::Colour, field); }
constexpr RowField Flags(ByteField field) { return Coded(ValueKind::Flags, field); }

struct Row {
  // The label literal with its own leading space (or "+"), its alignment
  // and its ": "; empty for a blank row.
  std::string_view label;
  RowField field;
};

inline constexpr Row kBlankRow{};

// A section that is nothing but rows: heading, the rows, one empty line.
struct LabelledSection {
  std::string_view progress_line;
  std::string_view title;
  std::span<const Row> rows;
};

// The stored number of a numeric field, signed or not as the field is.
std::int64_t NumberValue(RecordView record, const RowField& field);
// The stored text of a text field.
std::string_view TextValue(RecordView record, const RowField& field);

// The value as the text report shows it.
void WriteValue(ReportWriter& report, RecordView record, const RowField& field);
// The row's line, or an empty line for a blank row.
void WriteRow(ReportWriter& report, RecordView record, const Row& row);
void WriteRows(ReportWriter& report, RecordView record, std::span<const Row> rows);
// The whole section: progress line, heading, rows, one empty line.
void WriteLabelledSection(Run& run, RecordView record, const LabelledSection& section);

}  // namespace quillmark
