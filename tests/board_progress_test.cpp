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
  EXPECT_EQ(line.Show(2, "b"), "\r[ 2/12] b         \b\b\b\b\b\b\b\b\b");
  EXPECT_EQ(line.Show(3, "c\xC3\xA9"), "\r[ 3/12] c\xC3\xA9");
  EXPECT_EQ(line.Clear(), "\r          \r");
  EXPECT_EQ(line.Clear(), "");
}

TEST(BoardProgress, SummaryAndExitStatus) {
  const struct {
    std::vector<int> exit_codes;
    int exit_code;
    std::string summary;
  } cases[] = {
      {{}, 0, ""},
      {{0}, 0, ""},
      {{3}, 3, ""},
      {{0, 0, 0}, 0, ""},
      {{0, 5, 0}, 5, "quillmark: 3 boards: 2 complete, 1 stopped\n"},
      {{0, 7, 3, 0}, 7, "quillmark: 4 boards: 2 complete, 2 stopped\n"},
      {{6, 6}, 6, "quillmark: 2 boards: 0 complete, 2 stopped\n"},
  };
  for (const auto& c : cases) {
    BoardTally tally;
    for (const int code : c.exit_codes) {
      tally.Add(code);
    }
    EXPECT_EQ(tally.ExitCode(), c.exit_code) << c.exit_codes.size();
    EXPECT_EQ(tally.SummaryLine(), c.summary) << c.exit_codes.size();
  }
}

}  // namespace
}  // namespace quillmark
