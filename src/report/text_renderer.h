// The text report: every call becomes the bytes of the report's lines, code
// page 437 with CR LF, through the report writer.
#pragma once

#include "report/renderer.h"
#include "report/report_writer.h"

namespace quillmark {

// The value as the text report shows it.
void WriteValueText(ReportWriter& report, const Value& value);

class TextRenderer final : public ReportRenderer {
 public:
  explicit TextRenderer(ReportWriter& report) : report_(report) {}

  void Started(const HostDate& /*date*/, const HostTime& /*time*/) override {}
  void HeadLine(std::string_view line, std::string_view /*key*/,
                std::optional<std::string_view> /*value*/) override {
    report_.Line(line);
  }
  void Completed(std::string_view line, const HostDate& date, const HostTime& time) override;
  void SaveAfterStop(const RunStop& /*stop*/) noexcept override { report_.SaveAfterStop(); }

  void BeginSection(std::string_view title, Shape /*shape*/) override { report_.Heading(title); }
  void EndSection() override {}
  void BeginGroup(std::string_view /*key*/, Shape /*shape*/) override {}
  void EndGroup() override {}

  void Labelled(std::string_view label, const Value& value) override {
    report_.Text(label);
    WriteValueText(report_, value);
    report_.EndLine();
  }
  void Put(std::string_view /*key*/, const Value& value) override {
    WriteValueText(report_, value);
  }
  void Implied(std::string_view /*key*/, const Value& /*value*/) override {}
  void Access(std::span<const AccessColumn> columns, RecordView record) override;

  void Text(std::string_view text) override { report_.Text(text); }
  void LayoutNumber(std::uint64_t number, std::size_t width) override {
    report_.Unsigned(number, width);
  }
  void EndLine() override { report_.EndLine(); }

 private:
  ReportWriter& report_;
};

}  // namespace quillmark
