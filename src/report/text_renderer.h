// The text report: each section's items laid out in the lines of the
// board's own screens, code page 437 with CR LF, into the report writer.
// Every line template is here: the values are found by their keys.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "report/renderer.h"
#include "report/report_writer.h"

namespace quillmark {

// The value as the text report shows it.
void WriteValueText(ReportWriter& report, const Value& value);

class TextRenderer final : public ReportRenderer {
 public:
  explicit TextRenderer(ReportWriter& report) : report_(report) {}

  // The text report names the board in its RA line.
  void Start(const HostDate& date, const HostTime& time, std::string_view /*board*/) override;
  void Head(std::span<const Item> fields) override;
  void BeginSection(const SectionHeading& heading) override;
  void SectionBody(SectionDocument& section) override;
  void UnavailableBody(std::string_view file, std::string_view path,
                       std::string_view reason) override;
  void Complete(const HostDate& date, const HostTime& time, int /*exit_code*/) override;
  void SaveAfterStop(const RunStop& /*stop*/) noexcept override { report_.SaveAfterStop(); }

 private:
  using Items = std::span<const Item>;

  void EndLine();
  void Line(std::string_view text) {
    report_.Text(text);
    EndLine();
  }
  void EmptyLine() { EndLine(); }

  void LabelledLines(Items fields);
  void Entries(Items entries, SectionForm form);
  template <SectionForm Form>
  void AreaBlocks(Items entries);
  template <SectionForm Form>
  void AreaBlock(Items area);
  void DefaultCombined(Items entries);
  void ExternalProtocols(Items entries);
  void Events(Items entries);
  // An event's time, status, forced flag, days and text.
  using EventPieces = std::array<std::string_view, 5>;
  void EventLine(std::uint64_t number, std::uint64_t errorlevel, const EventPieces& pieces);
  void Addresses(Items entries);
  void AltFunctionKeys(Items entries);
  void Environment(SectionDocument& section);
  void EnvironmentLine(const Value& value);
  void Labelled(const Item& field);
  void LabelledLine(const Item& field);
  // The label, the text and the line's end.
  void LabelLine(std::string_view label, std::string_view text);
  void LabelNumberLine(std::string_view label, const DecimalText& number);
  void AccessLines(const Item& field);

  ReportWriter& report_;
};

}  // namespace quillmark
