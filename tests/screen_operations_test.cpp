// The direct screen operations and the panel stack beneath the run's panels.
#include "console/screen_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/panel_stack.h"
#include "screen_snapshot.h"

namespace quillmark {
namespace {

using testing::RowText;

// A title is cut to the width less the two corners, then centred from column (width - length) / 2
// + 1, rounded down. Two characters in 70 start at 35, three at 34, and sixteen at 28. Column 0 in
// the table means that no title is shown, as in a frame two wide, which has room for its corners
// alone.
TEST(DrawFrame, TitlePlacement) {
  struct Case {
    std::string title;
    int width;          // of the framed window
    std::string shown;  // what of the title lands in the top edge
    int column;         // frame column where it starts
  };
  const std::string seventy(70, 'T');
  const Case cases[] = {
      {"", 70, "", 0},
      {"AB", 70, "AB", 35},
      {"ABC", 70, "ABC", 34},
      {" Quillmark 1.00 ", 70, " Quillmark 1.00 ", 28},
      {seventy, 70, std::string(68, 'T'), 2},  // DrawFrame itself cuts to W - 2
      {"ABCDEFG", 5, "ABC", 2},
      {"A", 3, "A", 2},
      {"AB", 2, "", 0},
  };
  for (const Case& c : cases) {
    TextConsole console;
    console.SetWindow({6, 4, 6 + c.width - 1, 15});
    DrawFrame(console, c.title, kSingleFrame, 0x0B, 0x0E);
    const TextScreen& screen = console.screen();
    for (int column = 1; column <= c.width; ++column) {
      const Cell cell = screen.At(5 + column, 4);
      // Position within the title. Frame column 1 is screen column 6, so for "AB" at 35, frame
      // column 36 gives 1, the "B". A negative value lies left of the title.
      const int in_title = column - c.column;
      if (c.column > 0 && in_title >= 0 && in_title < static_cast<int>(c.shown.size())) {
        EXPECT_EQ(
            cell,
            (Cell{static_cast<std::uint8_t>(c.shown[static_cast<std::size_t>(in_title)]), 0x0B}))
            << c.title << " width " << c.width << " column " << column;
      } else {
        // Outside the title the edge must be whole: a corner at each end and the line between, in
        // the frame's attribute and not the title's.
        const std::uint8_t edge = column == 1 ? 0xDA : column == c.width ? 0xBF : 0xC4;
        EXPECT_EQ(cell, (Cell{edge, 0x0E}))
            << c.title << " width " << c.width << " column " << column;
      }
    }
  }
}

TEST(DrawFrame, DrawsTheFourSidesAndShrinksToTheInterior) {
  TextConsole console;
  console.SetWindow({6, 17, 75, 24});
  // The current attribute, the title's and the frame's are all different, so a cell drawn with the
  // wrong one shows up. All the frame's cells below must have 0x0A.
  console.set_attribute(0x0B);
  DrawFrame(console, "", kDoubleFrame, 0x0C, 0x0A);
  const TextScreen& screen = console.screen();
  EXPECT_EQ(screen.At(6, 17), (Cell{0xC9, 0x0A}));
  EXPECT_EQ(screen.At(7, 17), (Cell{0xCD, 0x0A}));
  EXPECT_EQ(screen.At(75, 17), (Cell{0xBB, 0x0A}));
  for (int row = 18; row <= 23; ++row) {
    EXPECT_EQ(screen.At(6, row), (Cell{0xBA, 0x0A})) << row;
    EXPECT_EQ(screen.At(75, row), (Cell{0xBA, 0x0A})) << row;
    EXPECT_EQ(screen.At(40, row), Cell{}) << "the interior is not touched";
  }
  EXPECT_EQ(screen.At(6, 24), (Cell{0xC8, 0x0A}));
  EXPECT_EQ(screen.At(74, 24), (Cell{0xCD, 0x0A}));
  EXPECT_EQ(screen.At(75, 24), (Cell{0xBC, 0x0A}));
  // One cell is taken off each side, and the cursor goes to the new window's top left. WhereX and
  // WhereY count from the window, so 1,1 is screen position 7,18.
  EXPECT_EQ(console.window(), (ScreenRect{7, 18, 74, 23}));
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 1);
}

TEST(OpenPanel, ASeventyCharacterTitleIsCutTo63FromColumn4) {
  TextConsole console;
  PanelStack stack;
  std::string title;
  for (int i = 0; i < 70; ++i) {
    // The letters change from column to column, so a title cut at the wrong end or shifted by one
    // would not match.
    title += static_cast<char>('A' + i % 26);
  }
  OpenPanel(console, stack, {6, 4, 75, 15}, title, 0x0B, 0x0E);
  EXPECT_EQ(stack.top->title, title.substr(0, 63));
  // Seventy cells: a corner, two line cells, 63 of title, three line cells and a corner. DrawFrame
  // alone would leave 68 of the title, so the shorter cut is OpenPanel's. The title starts at
  // frame column 4, which is screen column 9.
  EXPECT_EQ(RowText(console.screen(), 4, 6, 75),
            "\xDA\xC4\xC4" + title.substr(0, 63) + "\xC4\xC4\xC4\xBF");
  EXPECT_EQ(console.screen().At(9, 4).attribute, 0x0B);
  EXPECT_EQ(console.screen().At(8, 4).attribute, 0x0E);
}

TEST(OpenPanel, AnEmptyTitleLeavesTheTopEdgeWhole) {
  TextConsole console;
  PanelStack stack;
  OpenPanel(console, stack, {1, 1, 80, 3}, "", 0x0C, 0x0A);
  EXPECT_EQ(RowText(console.screen(), 1, 1, 80), "\xDA" + std::string(78, '\xC4') + "\xBF");
}

TEST(OpenPanel, ARectangleThatDoesNotFitFramesTheCurrentWindow) {
  TextConsole console;
  console.SetWindow({11, 11, 20, 15});
  PanelStack stack;
  // The rectangle runs to column 90, past the 80 of the screen, so the window stays as it was and
  // the frame is drawn around that.
  OpenPanel(console, stack, {70, 20, 90, 30}, "", 0x0A, 0x0A);
  EXPECT_EQ(console.screen().At(11, 11).character, 0xDA);
  EXPECT_EQ(console.screen().At(20, 15).character, 0xD9);
  EXPECT_EQ(console.window(), (ScreenRect{12, 12, 19, 14}));
  // Two bytes a cell for the full window of 10 columns and 5 rows, 100 in all. The cells under the
  // frame are included, which lets ClosePanel bring back everything the panel covered.
  EXPECT_EQ(stack.top->saved_cells.size(), 2u * 10 * 5);
  ClosePanel(console, stack);
  EXPECT_EQ(console.window(), (ScreenRect{11, 11, 20, 15}));
  EXPECT_TRUE(console.screen() == TextScreen{});
}

TEST(OpenPanel, WithoutMemoryTheConsoleStateStaysAsItWas) {
  // Fails the first allocation in one pass and the second in the next. The second matters most, as
  // something has already been allocated by then and must not be left on the stack.
  for (int failing = 0; failing < 2; ++failing) {
    TextConsole console;
    console.SetWindow({3, 3, 30, 20});
    console.GotoXY(4, 5);
    PanelStack stack;
    int calls = 0;
    stack.before_allocation = [&](std::size_t) {
      if (calls++ == failing) {
        throw std::bad_alloc();
      }
    };
    EXPECT_THROW(OpenPanel(console, stack, {5, 5, 20, 10}, "T", 0x0A, 0x0A), std::bad_alloc);
    EXPECT_EQ(SaveWindowState(console), (WindowState{{3, 3, 30, 20}, 4, 5, 0x07})) << failing;
    EXPECT_EQ(stack.top, nullptr);
    EXPECT_TRUE(console.screen() == TextScreen{});
  }
}

TEST(ClosePanel, WithNoPanelOpenDoesNothing) {
  TextConsole console;
  console.SetWindow({2, 2, 9, 9});
  console.GotoXY(3, 3);
  PanelStack stack;
  ClosePanel(console, stack);
  // Redrawing takes the top panel too, so it is held to the same rule: with an empty stack,
  // window, cursor, attribute and cells stay as they are.
  RedrawTopPanel(console, stack, true);
  EXPECT_EQ(SaveWindowState(console), (WindowState{{2, 2, 9, 9}, 3, 3, 0x07}));
  EXPECT_TRUE(console.screen() == TextScreen{});
}

TEST(WriteAt, NothingOutsideTheWindowAndCutAtItsRightEdge) {
  struct Case {
    int column;
    int row;
    std::string text;
    std::string row_after;  // window row 2, columns 1..5
  };
  // Five columns wide, so "abcdef" from column 4 has room for two characters. A start outside the
  // window draws nothing: "abc" at column 0 is not shown as "bc".
  const Case cases[] = {
      {1, 2, "abc", "abc  "}, {4, 2, "abcdef", "   ab"}, {5, 2, "xy", "    x"},
      {6, 2, "abc", "     "}, {0, 2, "abc", "     "},    {1, 2, "", "     "},
      {1, 4, "abc", "     "}, {1, 0, "abc", "     "},
  };
  for (const Case& c : cases) {
    TextConsole console;
    console.SetWindow({11, 11, 15, 13});
    console.GotoXY(2, 3);
    WriteTextAt(console, c.column, c.row, c.text, 0x1E);
    // Window row 2 is screen row 12. Columns 10 and 16 lie just outside the window, and the spaces
    // around the expected text show that nothing spilled over.
    EXPECT_EQ(RowText(console.screen(), 12, 10, 16), " " + c.row_after + " ")
        << c.column << "," << c.row << " " << c.text;
    EXPECT_EQ(console.WhereX(), 2);
    EXPECT_EQ(console.WhereY(), 3);
    for (int row = 1; row <= kScreenRows; ++row) {
      // Window rows 0 and 4 would be screen rows 10 and 14, so text that escaped the window is
      // caught here.
      if (row != 12) {
        EXPECT_EQ(RowText(console.screen(), row, 1, 80), std::string(80, ' ')) << row;
      }
    }
  }
  TextConsole console;
  console.SetWindow({11, 11, 15, 13});
  // Ten are asked for from column 3, and three fit, in columns 3 to 5. The calls after it, with a
  // count of zero, a negative count and a start past the edge, must draw nothing.
  WriteRepeatAt(console, 3, 1, 10, '=', 0x0A);
  WriteRepeatAt(console, 1, 2, 0, '=', 0x0A);
  WriteRepeatAt(console, 1, 3, -2, '=', 0x0A);
  WriteRepeatAt(console, 6, 3, 2, '=', 0x0A);
  EXPECT_EQ(RowText(console.screen(), 11, 10, 16), "   === ");
  EXPECT_EQ(RowText(console.screen(), 12, 10, 16), "       ");
  EXPECT_EQ(RowText(console.screen(), 13, 10, 16), "       ");
  EXPECT_EQ(console.screen().At(13, 11).attribute, 0x0A);
}

TEST(WindowCells, SaveAndRestoreRowByRowCharacterThenAttribute) {
  TextConsole console;
  console.SetWindow({2, 2, 3, 3});
  WriteTextAt(console, 1, 1, "ab", 0x11);
  WriteTextAt(console, 1, 2, "cd", 0x22);
  ASSERT_EQ(WindowCellBytes(console), 8u);
  // The caller provides the buffer, sized by WindowCellBytes for the current window: 2 by 2 cells
  // at two bytes each is 8. The window must be the same when the cells are restored.
  std::vector<std::uint8_t> saved(WindowCellBytes(console));
  SaveWindowCells(console, saved);
  EXPECT_EQ(saved, (std::vector<std::uint8_t>{'a', 0x11, 'b', 0x11, 'c', 0x22, 'd', 0x22}));
  console.ClearWindow();
  RestoreWindowCells(console, saved);
  EXPECT_EQ(console.screen().At(3, 3), (Cell{'d', 0x22}));
  EXPECT_EQ(console.screen().At(2, 2), (Cell{'a', 0x11}));
}

TEST(ExpandWindow, GrowsByOneOnEachSideUnlessThatLeavesTheScreen) {
  TextConsole console;
  console.SetWindow({7, 18, 74, 23});
  ExpandWindow(console);
  EXPECT_EQ(console.window(), (ScreenRect{6, 17, 75, 24}));
  // Growing would put the left side at column 0. The right side could still move to 80, but the
  // window is kept or grown as a whole, so none of its sides changes.
  console.SetWindow({1, 2, 79, 24});
  ExpandWindow(console);
  EXPECT_EQ(console.window(), (ScreenRect{1, 2, 79, 24}));
}

TEST(WindowStateTest, RestoresWindowThenCursorThenAttribute) {
  TextConsole console;
  console.SetWindow({5, 6, 40, 20});
  console.GotoXY(7, 8);
  console.set_attribute(0x5A);
  const WindowState state = SaveWindowState(console);
  EXPECT_EQ(state, (WindowState{{5, 6, 40, 20}, 7, 8, 0x5A}));
  // The saved cursor, 7,8, does not fit in this 3 by 3 window. It can be put back only once the
  // saved window is, since cursor positions count from the window.
  console.SetWindow({1, 1, 3, 3});
  console.set_attribute(0x07);
  RestoreWindowState(console, state);
  EXPECT_EQ(SaveWindowState(console), state);
}

}  // namespace
}  // namespace quillmark
