// The board check: every damaged value of the section documents, one
// finding each, in report order. It walks the very documents the report's
// renderers write, so the check and the report cannot disagree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "report/renderer.h"

namespace quillmark {

enum class FindingsForm : std::uint8_t {
  Lines,      // "BOARD: FILE: [RECORD: ][KEY: ]what is wrong (what was stored)"
  JsonLines,  // one compact JSON document for the board, on one line
};

// The board as its findings name it.
struct CheckedBoard {
  // How each finding line begins: the board's name as named, secrets
  // masked, control bytes escaped.
  std::string line_name;
  // For the JSON form: the board's path in UTF-8, secrets masked; none for
  // the root directory that an unset RA gives.
  std::optional<std::string> board_path;
  std::size_t board_index = 1;  // its board word's place, from 1
};

// The check's own JSON form, apart from the report's.
inline constexpr int kFindingsFormatVersion = 1;

class FindingsRenderer final : public ReportRenderer {
 public:
  // The findings are appended to `out`, whole lines only.
  FindingsRenderer(std::string& out, FindingsForm form, CheckedBoard board);

  // How many findings the board has so far.
  std::size_t count() const { return count_; }
  // The board's JSON line names it as the JSON report does.
  void Identify(std::optional<std::string> board_path, std::size_t board_index) {
    board_.board_path = std::move(board_path);
    board_.board_index = board_index;
  }

  void Start(const HostDate& /*date*/, const HostTime& /*time*/,
             std::string_view /*board*/) override {}
  void Head(std::span<const Item> /*fields*/) override {}
  void BeginSection(const SectionHeading& /*heading*/) override {}
  void SectionBody(SectionDocument& section) override;
  void UnavailableBody(std::string_view file, std::string_view path,
                       std::string_view reason) override;
  void Complete(const HostDate& date, const HostTime& time, int exit_code) override;
  // The board's JSON line with what was found before the stop, and the
  // stop; the finding lines written so far stand.
  void SaveAfterStop(const RunStop& stop) noexcept override;

 private:
  struct Finding {
    std::string_view file;
    std::optional<std::uint64_t> record;
    std::string_view record_word;  // "area"
    std::string_view key_section;  // before the key and a ".", or empty
    std::string_view key;          // empty for none
    std::string_view kind;
    std::string stored;  // as shown on a terminal
    std::string message;
    // Whether the line ends in the stored text, in parentheses.
    bool stored_shown = false;
  };

  // Where an entry of a listing stands: its record and whether its texts
  // count (a record in use).
  struct Entry {
    std::optional<std::uint64_t> record;
    bool texts_count = true;
  };

  void SizeFindings(const SourceFile& source);
  void WalkItems(std::span<const Item> items, const SectionDocument& section);
  void WalkEntry(std::span<const Item> members, const SectionDocument& section);
  void CheckValue(const Item& field, const SectionDocument& section, const Entry& entry);
  void Add(const Finding& finding);
  void EndJson(const RunStop* stop);

  std::string& out_;
  FindingsForm form_;
  // Kept from finding to finding for their room: the damaged value's
  // finding and the line laid out of a finding.
  Finding damaged_;
  std::string line_;
  CheckedBoard board_;
  std::size_t count_ = 0;
  // The findings of the JSON form, gathered until the board's end.
  std::string json_findings_;
  bool ended_ = false;
  // Each file's size and unreadability is said once, though several
  // sections show it: the board's five files, by the names the report
  // gives them (short enough to need no allocation).
  bool FirstMention(std::string_view file);
  std::array<std::string, 5> files_said_{};
  std::size_t files_said_count_ = 0;
  // A CONFIG.RA too short for its record: nothing else of it is checked.
  bool config_short_ = false;
};

}  // namespace quillmark
