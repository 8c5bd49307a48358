// The page: each section's items as one self-contained HTML page in UTF-8,
// with its style inline and no script. Labelled values are two-column
// tables, listings one table each, colours swatches of the VGA palette.
// Every text from the board or the host is escaped.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/renderer.h"
#include "report/report_writer.h"

namespace quillmark {

struct ListingForm;

class HtmlRenderer final : public ReportRenderer {
 public:
  explicit HtmlRenderer(ReportWriter& report) : report_(report) {}

  void Start(const HostDate& date, const HostTime& time, std::string_view board) override;
  void Head(std::span<const Item> fields) override;
  void BeginSection(const SectionHeading& heading) override;
  void SectionBody(SectionDocument& section) override;
  void UnavailableBody(std::string_view file, std::string_view path,
                       std::string_view reason) override;
  void Complete(const HostDate& date, const HostTime& time, int exit_code) override;
  void SaveAfterStop(const RunStop& stop) noexcept override;

 private:
  using Items = std::span<const Item>;

  // An element whose end tag is owed, written on the way out after a stop.
  void Open(std::string_view start_tag, std::string_view end_tag);
  void CloseTo(std::size_t depth);
  void CloseSection();

  // Code page 437 text, and text the host gave (UTF-8), escaped.
  void Cp437(std::string_view text);
  void HostText(std::string_view text);
  // A label literal without its alignment and its ": ".
  void Label(std::string_view label);
  void Decimal(std::uint64_t value);
  void PutValue(const Value& value);
  void PutColour(const Value& value);
  void PutAccess(const Value& value);
  void Stamp(std::string_view label, const HostDate& date, const HostTime& time);

  void LabelledRows(Items fields);
  void LabelledTable(Items fields);
  void Listing(SectionDocument& section, const ListingForm& form);
  void ListingEntries(Items entries, const ListingForm& form);
  void Events(SectionDocument& section);
  void Environment(SectionDocument& section);
  void Contents();

  ReportWriter& report_;
  std::vector<std::string_view> closers_;
  // The sections written, for the table of contents: key and title.
  std::vector<std::pair<std::string, std::string>> contents_;
  std::size_t head_depth_ = 0;
  bool head_open_ = false;
  std::size_t section_depth_ = 0;
  bool section_open_ = false;
  bool started_ = false;
  // The labels met, each trimmed and known to need no escape or not.
  struct KnownLabel {
    const char* data = nullptr;
    std::size_t size = 0;
    std::string_view trimmed;
    bool plain = false;
  };
  std::array<KnownLabel, 256> known_labels_{};
  // The foreground of a colour pair whose background has not yet come.
  int pending_foreground_ = -1;
};

}  // namespace quillmark
