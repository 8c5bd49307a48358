// Many boards in one run, on standard error: one progress line redrawn in
// place on a terminal, and the summary at the end when any board stopped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "driver/board_index.h"
#include "platform/board_path.h"

namespace quillmark {

// "[ 37/300] arch/bbs37/RA": the board's number padded to the width of
// the count, then the board as it was named, its control bytes and bytes
// that are not UTF-8 escaped as a stop line's path is; a name too long for
// `columns` keeps its end, after "...".
std::string BoardProgressText(std::size_t number, std::size_t count, std::string_view board,
                              std::size_t columns = 79, PathStyle style = PathStyle::Posix);

// The progress line on a terminal: each line is drawn over the one before
// from the first column, with spaces over what a longer line left, so no
// escape sequence is needed.
class BoardProgressLine {
 public:
  explicit BoardProgressLine(std::size_t count, PathStyle style = PathStyle::Posix)
      : count_(count), style_(style) {}
  // The bytes that show board `number` (1-based) in place of the line shown,
  // fitted to a terminal `terminal_columns` wide (0 when not known: 80) so
  // that it never wraps: one column is left free, since a line that fills
  // the last one moves the cursor to the next row on some terminals.
  std::string Show(std::size_t number, std::string_view board, std::size_t terminal_columns = 0);
  // The bytes that blank the line and leave the cursor at its start, before
  // a stop line or at the end; empty when nothing is shown. A terminal
  // narrowed since is blanked as far as its width (0 when not known).
  std::string Clear(std::size_t terminal_columns = 0);

 private:
  std::size_t count_;
  PathStyle style_;
  std::size_t shown_columns_ = 0;
  std::size_t terminal_columns_ = 80;
};

// How the boards of a run ended, and what the run says and returns for it.
class BoardTally {
 public:
  // A board that was reached, with its exit code; or one not reached.
  void Add(BoardStatus status, int exit_code);
  // 0 when every board reached completed, else the first other board's
  // code in run order (a board with gaps included).
  int ExitCode() const { return first_exit_code_; }
  // "quillmark: 300 boards: 255 complete, 32 complete with gaps, 13
  // stopped\n", then ", 2 same board" and ", 40 not reached" when there are
  // any, when two or more boards were named or found and any is not
  // complete; empty otherwise.
  std::string SummaryLine() const;

 private:
  std::size_t boards_ = 0;
  std::size_t complete_ = 0;
  std::size_t gapped_ = 0;
  std::size_t stopped_ = 0;
  std::size_t same_ = 0;
  std::size_t not_reached_ = 0;
  int first_exit_code_ = 0;
};

}  // namespace quillmark
