// The index of a run with an output directory: one JSON line for every
// board named or found, in run order, saying how its run ended and where
// its report is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The index's file, directly in the output directory.
inline constexpr std::string_view kIndexName = "quillmark-index.jsonl";

enum class BoardStatus : std::uint8_t {
  Complete,
  CompleteWithGaps,  // --keep-going went past a record file
  Stopped,
  NotADirectory,  // the word names nothing, or not a directory
  NoBoard,        // a word searched with --recursive: no board below it
  Unreadable,     // a directory below such a word that could not be read
  SameBoard,      // a later name of a report path already reported
  NotReached,     // a break ended the run before it
};

// "complete_with_gaps": the status as the index names it.
std::string_view StatusWord(BoardStatus status);

// Whether the board counts as stopped in the summary.
bool CountsAsStopped(BoardStatus status);

// How one board's run ended, in a few bytes: a run over an archive of tens
// of thousands of boards holds one for each. Its texts are the run's
// BoardList's, and its report's path is made again for the index.
struct BoardResult {
  std::uint32_t board_index = 1;  // its word's place among the board words, from 1
  // For a later name of a report path: the first name's place in the run.
  std::uint32_t same_as = 0;
  // Where its text is in the list: its word, none, or a place of its own.
  std::uint32_t text = 0;
  BoardStatus status = BoardStatus::NotReached;
  std::uint8_t exit_code = 0;
  bool has_exit_code : 1 = false;
  bool named_by_ra : 1 = false;  // RA's board: no board word names it
  bool has_same_as : 1 = false;
  bool stopped : 1 = false;
  bool report_opened : 1 = false;  // a report was written below the output directory
  bool has_details : 1 = false;

  std::optional<int> ExitCode() const {
    return has_exit_code ? std::optional<int>(exit_code) : std::nullopt;
  }
  // An exit status is a byte.
  void SetExitCode(std::optional<int> code) {
    has_exit_code = code.has_value();
    exit_code = static_cast<std::uint8_t>(code.value_or(0));
  }
};

// What only a board that stopped or has gaps says: kept apart, for those
// boards alone.
struct BoardDetails {
  std::vector<std::string> unavailable;  // "EVENTS.RA"
  std::string stop_file;                 // empty for none (the report, a directory)
  std::string stop_reason;
};

// The boards of a run in run order, each with its text: its word as named
// (the command line's own copy), or a path found below it, or RA's value,
// each kept once.
class BoardList {
 public:
  explicit BoardList(std::span<const std::string_view> words) : words_(words) {}

  std::size_t size() const { return results_.size(); }
  BoardResult& operator[](std::size_t at) { return results_[at]; }
  const BoardResult& operator[](std::size_t at) const { return results_[at]; }

  // The board of word `word` (from 0), as named.
  BoardResult& AddWord(std::size_t word);
  // A board found below word `word`, at `path`.
  BoardResult& AddFound(std::size_t word, std::string_view path);
  // RA's board; none when RA is unset or empty.
  BoardResult& AddRa(std::optional<std::string_view> value);

  // The board as named or found; none for RA's board when RA is not set.
  std::optional<std::string_view> Board(std::size_t at) const;
  // The board's details, made on first use in the room made ahead.
  BoardDetails& DetailsFor(std::size_t at);
  // Room for one board's details, made before its run: saving what a run
  // that ran out of memory says then needs no memory.
  void MakeRoomForDetails();
  // Its details, empty for a board that has none.
  const BoardDetails& DetailsOf(std::size_t at) const;

 private:
  static constexpr std::uint32_t kWordText = UINT32_MAX;
  static constexpr std::uint32_t kNoText = UINT32_MAX - 1;

  std::span<const std::string_view> words_;
  std::deque<BoardResult> results_;
  // Found paths and RA's value, each ended by a NUL.
  std::string texts_;
  std::map<std::size_t, BoardDetails> details_;
  std::map<std::size_t, BoardDetails>::node_type room_;
};

// The board as the index and the JSON report name it: its text whole,
// secrets masked; a text that is not UTF-8 is read as code page 437.
std::string ShownBoardPath(std::string_view board);

// The index's line for board `at` of `boards`, ending in LF; `report` is
// its report's path relative to the output directory, none when no report
// was written.
std::string IndexLine(const BoardList& boards, std::size_t at,
                      std::optional<std::string_view> report);

}  // namespace quillmark
