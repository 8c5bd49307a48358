// The text report: each section's items laid out in the lines of the
// board's own screens, code page 437 with CR LF, through the report writer.
#pragma once

#include <span>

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
  void BeginSection(const SectionHeading& heading) override {
    report_.Heading(heading.title);
    listing_begun_ = false;
  }
  void SectionBody(const SectionDocument& section) override;
  void SectionEntries(const SectionDocument& part) override;
  void UnavailableBody(std::string_view file, std::string_view path,
                       std::string_view reason) override;
  void Complete(const HostDate& date, const HostTime& time, int /*exit_code*/) override;
  void SaveAfterStop(const RunStop& /*stop*/) noexcept override { report_.SaveAfterStop(); }

 private:
  using Items = std::span<const Item>;

  void LabelledLines(Items fields);
  void AreaBlocks(Items entries, SectionForm form);
  void AccessColumns(Items columns, SectionForm form);
  void DefaultCombined(Items entries);
  void ExternalProtocols(Items entries);
  void Events(Items entries);
  void Addresses(Items entries);
  void AltFunctionKeys(Items entries);
  void Environment(const SectionDocument& section);
  void EnvironmentLine(const Value& value);
  void Labelled(const Item& field);
  void AccessLines(const Item& field);

  ReportWriter& report_;
  // Whether the section begun last has had entries: a listing's column
  // headings come before its first part only.
  bool listing_begun_ = false;
};

}  // namespace quillmark
