// Many boards on standard error: the progress line and the summary.
#include <gtest/gtest.h>

#include <string>

#include "driver/board_progress.h"

namespace quillmark {
namespace {

TEST(BoardProgress, TheLineNamesNumberCountAndBoard) {
  const struct {
    std::size_t number;
    std::size_t count;
    std::string board;
    std::size_t columns;
    std::string text;
  } cases[] = {
      {37, 300, "arch/bbs37/RA", 79, "[ 37/300] arch/bbs37/RA"},
      {1, 9, "a", 79, "[1/9] a"},
      {300, 300, "/srv/bbs", 79, "[300/300] /srv/bbs"},
      {2, 10, "caf\xC3\xA9", 79, "[ 2/10] caf\xC3\xA9"},
      {2, 10, "a\x1B[2Jb\tc", 79, "[ 2/10] a\\e[2Jb\\tc"},
      {2, 10, "x\xFFy", 79, "[ 2/10] x\\xffy"},
      {2, 10, "a\\b", 79, "[ 2/10] a\\\\b"},
      // An escape is never cut in two: the name keeps whole characters.
      {3, 10, "/path\x1B", 13, "[ 3/10] ...\\e"},
      {3, 10, "/path\x1B", 12, "[ 3/10] ..."},
      {3, 10, "/very/long/board/path", 18, "[ 3/10] ...rd/path"},
      {3, 10, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 12, "[ 3/10] ...\xC3\xA9"},
      {3, 10, "/long", 9, "[ 3/10] ."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoardProgressText(c.number, c.count, c.board, c.columns), c.text) << c.board;
  }
}

TEST(BoardProgress, EachLineIsDrawnOverTheOneBefore) {
  BoardProgressLine line(12);
  EXPECT_EQ(line.Clear(), "");
  EXPECT_EQ(line.Show(1, "long/board"), "\r[ 1/12] long/board");
  // The old name was nine columns longer, so nine spaces erase its tail and nine backspaces return
  // the cursor.
  EXPECT_EQ(line.Show(2, "b"), "\r[ 2/12] b         \b\b\b\b\b\b\b\b\b");
  EXPECT_EQ(line.Show(3, "c\xC3\xA9"), "\r[ 3/12] c\xC3\xA9");
  // Ten blanks, since the two-byte é fills one column.
  EXPECT_EQ(line.Clear(), "\r          \r");
  EXPECT_EQ(line.Clear(), "");
}

// The line fits the terminal's width, one column to spare, and follows a
// resize: a narrower terminal blanks only as far as it reaches, and a
// terminal too narrow for the count shows the count cut.
TEST(BoardProgress, TheLineFitsTheTerminalAndFollowsAResize) {
  BoardProgressLine line(12);
  const std::string board = "/srv/archive/bbs01/RA";
  EXPECT_EQ(line.Show(1, board, 0), "\r[ 1/12] /srv/archive/bbs01/RA") << "80 when not known";
  EXPECT_EQ(line.Show(2, board, 20), "\r[ 2/12] ...bbs01/RA");
  EXPECT_EQ(line.Show(3, board, 40), "\r[ 3/12] /srv/archive/bbs01/RA");
  // Narrowed to 12 after 29 columns were shown: 11 columns drawn, no more
  // blanked than the terminal holds.
  EXPECT_EQ(line.Show(4, board, 12), "\r[ 4/12] ...");
  EXPECT_EQ(line.Show(5, board, 5), "\r[ 5/");
  EXPECT_EQ(line.Clear(3), "\r  \r");
  EXPECT_EQ(line.Clear(), "");
}

TEST(BoardProgress, SummaryAndExitStatus) {
  using enum BoardStatus;
  struct Board {
    BoardStatus status;
    int exit_code;
  };
  const struct {
    std::vector<Board> boards;
    int exit_code;
    std::string summary;
  } cases[] = {
      {{}, 0, ""},
      {{{Complete, 0}}, 0, ""},
      {{{Stopped, 3}}, 3, ""},
      {{{CompleteWithGaps, 5}}, 5, ""},
      {{{Complete, 0}, {Complete, 0}, {Complete, 0}}, 0, ""},
      {{{Complete, 0}, {Stopped, 5}, {Complete, 0}},
       5,
       "quillmark: 3 boards: 2 complete, 0 complete with gaps, 1 stopped\n"},
      {{{Complete, 0}, {CompleteWithGaps, 7}, {Stopped, 3}, {Complete, 0}},
       7,
       "quillmark: 4 boards: 2 complete, 1 complete with gaps, 1 stopped\n"},
      {{{NotADirectory, 3}, {NoBoard, 3}, {Unreadable, 3}, {Stopped, 6}},
       3,
       "quillmark: 4 boards: 0 complete, 0 complete with gaps, 4 stopped\n"},
      // A later name of a board reported: its first name's code, counted apart.
      {{{Complete, 0}, {SameBoard, 0}},
       0,
       "quillmark: 2 boards: 1 complete, 0 complete with gaps, 0 stopped, 1 same board\n"},
      // After a break: the broken board stopped, the rest not reached.
      {{{CompleteWithGaps, 5}, {SameBoard, 5}, {Stopped, 255}, {NotReached, 0}, {NotReached, 0}},
       5,
       "quillmark: 5 boards: 0 complete, 1 complete with gaps, 1 stopped, 1 same board, "
       "2 not reached\n"},
  };
  for (const auto& c : cases) {
    BoardTally tally;
    for (const Board& board : c.boards) {
      tally.Add(board.status, board.exit_code);
    }
    EXPECT_EQ(tally.ExitCode(), c.exit_code) << c.summary;
    EXPECT_EQ(tally.SummaryLine(), c.summary) << c.boards.size();
  }
}

}  // namespace
}  // namespace quillmark
