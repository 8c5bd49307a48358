#include "report/text_renderer.h"

#include "report/formatters.h"
#include "report/rows.h"

namespace quillmark {

void WriteValueText(ReportWriter& report, const Value& value) {
  switch (value.kind) {
    case ValueKind::Blank:
      return;
    case ValueKind::Unsigned:
      report.Unsigned(static_cast<std::uint64_t>(value.number), value.width);
      return;
    case ValueKind::Signed:
      report.Signed(value.number, value.width);
      return;
    case ValueKind::Text:
    case ValueKind::Choice:
      report.Text(value.text);
      return;
    case ValueKind::Character:
      report.Char(static_cast<char>(value.number));
      return;
    case ValueKind::Address:
      report.Unsigned(value.parts[0]);
      report.Char(':');
      report.Unsigned(value.parts[1]);
      report.Char('/');
      report.Unsigned(value.parts[2]);
      report.Char('.');
      report.Unsigned(value.parts[3]);
      return;
    case ValueKind::Version:
      report.Unsigned(value.parts[0]);
      report.Char('.');
      report.Unsigned(value.parts[1]);
      return;
    default:
      report.Text(CodedText(value.kind, static_cast<std::uint8_t>(value.number)));
      return;
  }
}

void TextRenderer::Completed(std::string_view line, const HostDate& /*date*/,
                             const HostTime& /*time*/) {
  report_.Line(line);
  report_.EmptyLine();
  report_.Close();
}

void TextRenderer::Access(std::span<const AccessColumn> columns, RecordView record) {
  constexpr std::size_t kLevelWidth = 5;
  for (const AccessColumn& column : columns) {
    report_.Text(column.level_label);
    report_.Unsigned(record[column.level], kLevelWidth);
  }
  report_.EndLine();
  constexpr char kLetters[] = {'A', 'B', 'C', 'D'};
  for (std::size_t set = 0; set < 4; ++set) {
    for (const AccessColumn& column : columns) {
      report_.Text(column.flag_indent);
      report_.Char(kLetters[set]);
      report_.Text(" Flag : ");
      report_.Text(FlagsText(record[column.flags[set]]));
    }
    report_.EndLine();
  }
}

}  // namespace quillmark
