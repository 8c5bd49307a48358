#include "report/rows.h"

#include "report/formatters.h"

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

namespace {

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
    default:
      return {};
  }
}

}  // namespace

void WriteValue(ReportWriter& report, RecordView record, const RowField& field) {
  switch (field.kind) {
    case ValueKind::Blank:
      return;
    case ValueKind::Unsigned:
      report.Unsigned(static_cast<std::uint64_t>(NumberValue(record, field)));
      return;
    case ValueKind::Signed:
      report.Signed(NumberValue(record, field));
      return;
    case ValueKind::Text:
      report.Text(TextValue(record, field));
      return;
    case ValueKind::Character:
      report.Char(static_cast<char>(record[ByteField{field.offset}]));
      return;
    default:
      report.Text(CodedText(field.kind, record[ByteField{field.offset}]));
      return;
  }
}

void WriteRow(ReportWriter& report, RecordView record, const Row& row) {
  report.Text(row.label);
  WriteValue(report, record, row.field);
  report.EndLine();
}

void WriteRows(ReportWriter& report, RecordView record, std::span<const Row> rows) {
  for (const Row& row : rows) {
    WriteRow(report, record, row);
  }
}

void WriteLabelledSection(Run& run, RecordView record, const LabelledSection& section) {
  run.BeginSection(section.progress_line, section.title);
  WriteRows(run.report(), record, section.rows);
  run.report().EmptyLine();
}

}  // namespace quillmark
