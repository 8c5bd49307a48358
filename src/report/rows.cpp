#include "report/rows.h"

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
    case ValueKind::Text:
      return Value::Text(TextValue(record, field));
    default: {
      const std::uint8_t stored = record[ByteField{field.offset}];
      if (field.mask != 0) {
        return Value::Coded(field.kind, (stored & field.mask) != 0 ? 1 : 0);
      }
      return Value::Coded(field.kind, stored);
    }
  }
}

ShortText CodedText(ValueKind kind, std::uint8_t code) {
  switch (kind) {
    case ValueKind::YesNo:
      return BooleanByteText(code);
    case ValueKind::NonZeroYes:
      return BoolText(code);
    case ValueKind::YesNoAsk:
      return YesNoAskText(code);
    case ValueKind::Colour:
      return ColourText(code);
    case ValueKind::Flags:
      return FlagsText(code);
    case ValueKind::Days:
      return DaysText(code);
    case ValueKind::MailType:
      return MailTypeText(code);
    case ValueKind::MessageStatus:
      return MsgStatusText(code);
    case ValueKind::Multitasker:
      return MultitaskerText(code);
    case ValueKind::EventStatus:
      return EventStatusText(code);
    case ValueKind::ProtocolStatus:
      return ProtocolStatusText(code);
    case ValueKind::LogStyle:
      return LogStyleText(code);
    case ValueKind::Unknown:
      return UnknownValueText(code);
    default:
      return {};
  }
}

void WriteRow(ReportRenderer& out, RecordView record, const Row& row) {
  if (row.field.kind == ValueKind::Blank) {
    out.EmptyLine();
    return;
  }
  out.Labelled(row.label, ReadValue(record, row.field));
}

void WriteRows(ReportRenderer& out, RecordView record, std::span<const Row> rows) {
  for (const Row& row : rows) {
    WriteRow(out, record, row);
  }
}

void WriteLabelledSection(Run& run, RecordView record, const LabelledSection& section) {
  run.BeginSection(section.progress_line, section.title);
  ReportRenderer& out = run.out();
  WriteRows(out, record, section.rows);
  out.EmptyLine();
  out.EndSection();
}

}  // namespace quillmark
