// The JSON report: each section's items as members keyed as the section's
// tables key them, one UTF-8 document through the JSON writer.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "report/json_writer.h"
#include "report/renderer.h"
#include "report/report_writer.h"

namespace quillmark {

// Local time with its offset from UTC, "YYYY-MM-DDTHH:MM:SS+HH:MM".
std::string IsoLocalTime(const HostDate& date, const HostTime& time);

class JsonRenderer final : public ReportRenderer {
 public:
  // Compact: the document on one line, for JSON Lines.
  explicit JsonRenderer(ReportWriter& report, JsonLayout layout = JsonLayout::Indented)
      : report_(report), json_(report, layout), layout_(layout) {}

  // The board as named, whole, in UTF-8 with its secrets masked (none when
  // no board is named), and its word's place among the board words, from
  // 1: what tells two boards apart where `board`, cut as the RA line is,
  // may not. Before Start.
  void Identify(std::optional<std::string> board_path, std::size_t board_index) {
    board_path_ = std::move(board_path);
    board_index_ = board_index;
  }

  void Start(const HostDate& date, const HostTime& time, std::string_view board) override;
  void Head(std::span<const Item> fields) override;
  void BeginSection(const SectionHeading& heading) override;
  void SectionBody(SectionDocument& section) override;
  void UnavailableBody(std::string_view file, std::string_view path,
                       std::string_view reason) override;
  void Complete(const HostDate& date, const HostTime& time, int exit_code) override;
  void OmittedSection(const SectionHeading& heading) override;
  void SaveAfterStop(const RunStop& stop) noexcept override;

  // The value as the JSON report shows it.
  void WriteValue(const Value& value);

 private:
  // The items' members, a pulled list's entries made as they are written.
  void Members(SectionDocument& section, std::span<const Item> items);
  void WriteUnknown(std::int64_t stored);
  // WriteValue, put in the loops over a section's items.
  [[gnu::always_inline]] inline void PutValue(const Value& value);
  // Out of line, so that PutValue stays small.
  [[gnu::noinline]] void WriteAccess(const Value& value);
  [[gnu::noinline]] void WriteOtherValue(const Value& value);
  void WriteTextOrNull(std::string_view text);
  void WriteSetNames(std::uint32_t bits, std::span<const std::string_view> names);
  void OpenSectionsObject();
  // Writes the section whose heading came, once its document follows: a
  // section the run stopped in before that is left out.
  void OpenPendingSection();

  ReportWriter& report_;
  JsonWriter json_;
  JsonLayout layout_;
  bool sections_open_ = false;
  bool section_pending_ = false;
  SectionHeading pending_;
  std::optional<std::string> board_path_;
  std::size_t board_index_ = 1;
};

}  // namespace quillmark
