// The console state and its operations on the in-memory text screen.
#include "console/text_console.h"

#include <gtest/gtest.h>

#include <string>

#include "screen_snapshot.h"

namespace quillmark {
namespace {

using testing::RowText;

// The starting attribute comes from the screen cell at the given cursor position, with the blink
// bit (0x80) dropped: 0xCE becomes 0x4E. A console built without a screen starts at 0x07.
TEST(TextConsole, StartsWithTheWholeScreenAndTheAttributeUnderTheCursor) {
  TextScreen screen;
  screen.At(10, 5).attribute = 0xCE;  // blinking yellow on red
  const TextConsole console(screen, 10, 5);
  EXPECT_EQ(console.window(), (ScreenRect{1, 1, 80, 25}));
  EXPECT_EQ(console.WhereX(), 10);
  EXPECT_EQ(console.WhereY(), 5);
  EXPECT_EQ(console.attribute(), 0x4E);
  EXPECT_EQ(TextConsole().attribute(), 0x07);
}

TEST(TextConsole, SetWindowRefusesWhatDoesNotFitOrIsTurnedRound) {
  struct Case {
    ScreenRect rect;
    bool accepted;
  };
  // A window needs 1 <= left <= right <= 80 and 1 <= top <= bottom <= 25. Equal edges pass, so a
  // single cell is a valid window.
  const Case cases[] = {
      {{1, 1, 80, 25}, true},  {{6, 4, 75, 15}, true},   {{40, 12, 40, 12}, true},
      {{0, 1, 80, 25}, false}, {{1, 0, 80, 25}, false},  {{1, 1, 81, 25}, false},
      {{1, 1, 80, 26}, false}, {{41, 1, 40, 25}, false}, {{1, 13, 80, 12}, false},
      {{-5, -5, 3, 3}, false}, {{80, 25, 80, 25}, true},
  };
  for (const Case& c : cases) {
    TextConsole console;
    // The window and cursor set here differ from the defaults, so a refused call that reset either
    // one would show. An accepted call puts the cursor at 1,1 of the new window.
    console.SetWindow({2, 2, 10, 10});
    console.GotoXY(3, 4);
    EXPECT_EQ(console.SetWindow(c.rect), c.accepted)
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    if (c.accepted) {
      EXPECT_EQ(console.window(), c.rect);
      EXPECT_EQ(console.WhereX(), 1);
      EXPECT_EQ(console.WhereY(), 1);
    } else {
      EXPECT_EQ(console.window(), (ScreenRect{2, 2, 10, 10}));
      EXPECT_EQ(console.WhereX(), 3);
      EXPECT_EQ(console.WhereY(), 4);
    }
  }
}

// The low four bits of the attribute hold the foreground, the next three the background and the
// top bit the blink. Each call sets the blink bit anew: colour 20 is 16 + 4, so 0x10 becomes 0x94,
// while colour 2 turns 0x9E into 0x12 and ends its blinking.
TEST(TextConsole, TextColourKeepsTheBackgroundAndBlinksAbove15) {
  struct Case {
    std::uint8_t before;
    int colour;
    std::uint8_t after;
  };
  const Case cases[] = {
      {0x07, 15, 0x0F}, {0x17, 4, 0x14},  {0x17, 12, 0x1C}, {0x9E, 2, 0x12},
      {0x10, 16, 0x90}, {0x10, 20, 0x94}, {0x07, 31, 0x8F}, {0x70, 0, 0x70},
  };
  for (const Case& c : cases) {
    TextConsole console;
    console.set_attribute(c.before);
    console.SetTextColour(c.colour);
    EXPECT_EQ(console.attribute(), c.after) << int{c.before} << " colour " << c.colour;
  }
}

TEST(TextConsole, GotoOutsideTheWindowIsIgnored) {
  TextConsole console;
  // Cursor positions count from the window's corner, not the screen's: this window is 10 x 5, so
  // 10,5 is its last cell.
  console.SetWindow({10, 10, 19, 14});
  console.GotoXY(10, 5);
  EXPECT_EQ(console.WhereX(), 10);
  EXPECT_EQ(console.WhereY(), 5);
  // One step past the left, right, top and bottom edges in turn. The move is dropped whole, not
  // clamped: clamping 11,1 would leave the cursor at 10,1.
  for (const auto& [column, row] : {std::pair{0, 1}, {11, 1}, {1, 0}, {1, 6}}) {
    console.GotoXY(column, row);
    EXPECT_EQ(console.WhereX(), 10) << column << "," << row;
    EXPECT_EQ(console.WhereY(), 5) << column << "," << row;
  }
}

TEST(TextConsole, ClearWindowFillsOnlyTheWindowInTheCurrentAttribute) {
  TextScreen screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      screen.At(column, row) = Cell{'x', 0x21};
    }
  }
  TextConsole console(screen, 1, 1);
  console.SetWindow({3, 2, 5, 3});
  console.set_attribute(0x4B);
  // Away from the corner, so that the return to 1,1 can be seen.
  console.GotoXY(2, 2);
  console.ClearWindow();
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 1);
  // The checked area reaches at least one cell past the window on each side, to catch a fill that
  // spills over.
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 6; ++column) {
      const bool inside = column >= 3 && column <= 5 && row >= 2 && row <= 3;
      EXPECT_EQ(console.screen().At(column, row), inside ? (Cell{' ', 0x4B}) : (Cell{'x', 0x21}))
          << column << "," << row;
    }
  }
}

TEST(TextConsole, TextWrapsAfterTheLastColumnAndScrollsOnTheLastRow) {
  TextConsole console;
  console.SetWindow({11, 5, 14, 6});  // 4 x 2
  console.set_attribute(0x0B);
  console.WriteText("abcdef");
  EXPECT_EQ(RowText(console.screen(), 5, 11, 14), "abcd");
  EXPECT_EQ(RowText(console.screen(), 6, 11, 14), "ef  ");
  EXPECT_EQ(console.WhereX(), 3);
  EXPECT_EQ(console.WhereY(), 2);
  console.set_attribute(0x0C);
  // The wrap comes as soon as "h" lands in the last column, not with the next character. Cells
  // scroll with their own attributes ("e" keeps 0x0B), and the freed row is blanked in the current
  // one, 0x0C.
  console.WriteText("gh");  // fills the last row: the wrap scrolls
  EXPECT_EQ(RowText(console.screen(), 5, 11, 14), "efgh");
  EXPECT_EQ(RowText(console.screen(), 6, 11, 14), "    ");
  EXPECT_EQ(console.screen().At(11, 6).attribute, 0x0C);
  EXPECT_EQ(console.screen().At(13, 5).attribute, 0x0C);
  EXPECT_EQ(console.screen().At(11, 5).attribute, 0x0B);
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 2);
  // Nothing outside the window moved.
  EXPECT_EQ(console.screen().At(10, 5), Cell{});
  EXPECT_EQ(console.screen().At(15, 6), Cell{});
  EXPECT_EQ(console.screen().At(11, 4), Cell{});
}

TEST(TextConsole, LineEndMovesDownAndScrollsOnTheLastRow) {
  TextConsole console;
  console.SetWindow({1, 1, 3, 3});
  console.WriteText("a");
  console.WriteLineEnd();
  console.WriteText("b");
  console.WriteLineEnd();
  console.WriteText("c");
  EXPECT_EQ(console.WhereX(), 2);
  EXPECT_EQ(console.WhereY(), 3);
  // Changed just before the scroll, so 0x1F can only come from the newly blanked row; the row that
  // moved up keeps 0x07.
  console.set_attribute(0x1F);
  console.WriteLineEnd();
  EXPECT_EQ(RowText(console.screen(), 1, 1, 3), "b  ");
  EXPECT_EQ(RowText(console.screen(), 2, 1, 3), "c  ");
  EXPECT_EQ(RowText(console.screen(), 3, 1, 3), "   ");
  EXPECT_EQ(console.screen().At(2, 3).attribute, 0x1F);
  EXPECT_EQ(console.screen().At(2, 2).attribute, 0x07);
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 3);
}

TEST(TextConsole, ControlBytesAreCharactersLikeAnyOther) {
  TextConsole console;
  console.WriteText(std::string("\x07\x0A\x0D\x08", 4));
  EXPECT_EQ(console.screen().At(1, 1).character, 0x07);
  EXPECT_EQ(console.screen().At(2, 1).character, 0x0A);
  EXPECT_EQ(console.screen().At(4, 1).character, 0x08);
  // Four bytes take four cells. A carriage return, line feed or backspace that was acted on would
  // have left the cursor elsewhere.
  EXPECT_EQ(console.WhereX(), 5);
  EXPECT_EQ(console.WhereY(), 1);
}

}  // namespace
}  // namespace quillmark
