// The index of a run with an output directory: one JSON line for every
// board named or found, in run order, saying how its run ended and where
// its report is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The index's file, directly in the output directory.
inline constexpr std::string_view kIndexName = "quillmark-index.jsonl";

enum class BoardStatus {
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

struct BoardResult {
  // As named (or RA's value), or as found below a named directory; null for
  // RA's board when RA is not set.
  std::optional<std::string> board;
  bool named_by_ra = false;     // RA's board: no board word names it
  std::size_t board_index = 1;  // its word's place among the board words, from 1
  BoardStatus status = BoardStatus::NotReached;
  std::optional<int> exit_code;
  // Relative to the output directory; none when no report was written.
  // The run's one copy of it, which also finds the report's later names.
  const std::string* report = nullptr;
  std::vector<std::string> unavailable;  // "EVENTS.RA"
  bool stopped = false;
  std::string stop_file;  // empty for none (the report, a directory)
  std::string stop_reason;
  std::optional<std::size_t> same_as;  // the first name's place in the run
};

// The board as the index and the JSON report name it: its text whole,
// secrets masked; a text that is not UTF-8 is read as code page 437.
std::string ShownBoardPath(std::string_view board);

// One line of the index, ending in LF; `results` gives `same_as` its
// first name.
std::string IndexLine(const BoardResult& result, const std::vector<BoardResult>& results);

}  // namespace quillmark
