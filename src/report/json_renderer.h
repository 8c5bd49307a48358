// The JSON report: each section's items as members keyed as the section's
// tables key them, one UTF-8 document through the JSON writer.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

  // The value of the member `key` as the JSON report shows it: null for a
  // stored byte that has no word, the byte then going into the `unknown`
  // object of the object that holds the member.
  void WriteValue(const Value& value, std::string_view key);

 private:
  // A stored byte with no word, kept until the object that holds its
  // member closes: `depth` is that object's.
  struct UnknownByte {
    std::size_t depth;
    std::string_view key;
    std::uint8_t stored;
  };
  // A section --keep-going went past, for the document's `unavailable`.
  struct UnavailableSection {
    std::string_view key;
    std::string file;
    std::string path;
    std::string reason;
  };

  // The items' members, a pulled list's entries made as they are written.
  void Members(SectionDocument& section, std::span<const Item> items);
  // The objects from `at` on that are a number and a yes or no and nothing
  // more (most areas of a board), each in one piece; returns the item after
  // the last of them.
  [[gnu::noinline]] std::size_t NumberAndYesNoObjects(std::span<const Item> items, std::size_t at);
  // null, the stored byte kept for the holding object's `unknown`.
  void WriteUnknown(std::string_view key, std::int64_t stored);
  // Closes the innermost container, an object after its `unknown` member
  // when any of its members had a byte with no word.
  void CloseContainer();
  // WriteValue, put in the loops over a section's items.
  [[gnu::always_inline]] inline void PutValue(const Value& value, std::string_view key);
  // Out of line, so that PutValue stays small.
  [[gnu::noinline]] void WriteAccess(const Value& value);
  [[gnu::noinline]] void WriteOtherValue(const Value& value, std::string_view key);
  [[gnu::noinline]] void WriteUnknownMember();
  // The members of the head a stop came before, as null; then the sections
  // closed and `unavailable`.
  void CloseHeadAndSections();
  void WriteUnavailable();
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
  // How many of the head's members are written.
  std::size_t head_members_ = 0;
  std::vector<UnknownByte> unknown_;
  std::vector<UnavailableSection> unavailable_;
};

}  // namespace quillmark
