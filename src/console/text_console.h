// The console state on the text screen, as a DOS text console keeps it: the
// current window, the cursor within it and the current text attribute; and
// the console operations that text goes through.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/text_screen.h"

namespace quillmark {

// A rectangle of the screen in 1-based screen coordinates, corners included.
struct ScreenRect {
  int left = 1;
  int top = 1;
  int right = kScreenColumns;
  int bottom = kScreenRows;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// A saved copy of the console state.
struct WindowState {
  ScreenRect window;
  int column = 1;  // cursor within the window
  int row = 1;
  std::uint8_t attribute = kPlainAttribute;

  friend bool operator==(const WindowState&, const WindowState&) = default;
};

class TextConsole {
 public:
  // A blank screen, the whole screen as window, the cursor on its first cell.
  TextConsole() : TextConsole(TextScreen{}, 1, 1) {}
  // Takes over `screen` as it is, with the cursor at the given screen
  // position; the attribute is the one of the cell under the cursor without
  // its blink bit.
  TextConsole(const TextScreen& screen, int cursor_column, int cursor_row);

  const TextScreen& screen() const { return screen_; }
  TextScreen& screen() { return screen_; }
  const ScreenRect& window() const { return window_; }
  std::uint8_t attribute() const { return attribute_; }
  void set_attribute(std::uint8_t attribute) { attribute_ = attribute; }

  // Refuses (returns false, changes nothing) a rectangle that does not fit
  // the screen or whose corners are in the wrong order; otherwise the window
  // becomes `rect` and the cursor goes to its first cell.
  bool SetWindow(const ScreenRect& rect);
  // Fills the window with spaces in the current attribute; cursor to 1, 1.
  void ClearWindow();
  // A position outside the window is ignored.
  void GotoXY(int column, int row);
  int WhereX() const { return column_; }
  int WhereY() const { return row_; }
  // The foreground becomes `colour`, the background stays; a value above 15
  // sets value mod 16 with blink.
  void SetTextColour(int colour);

  // Characters go to the cursor in the current attribute; after the
  // window's last column the text wraps to the next row. Every byte is a
  // character: control bytes are shown by their glyphs.
  void WriteText(std::string_view text);
  // A line end, or a wrap, on the window's last row scrolls the window up by
  // one row and blanks the new last row in the current attribute.
  void WriteLineEnd();

 private:
  void NextRow();
  void ScrollWindowUp();

  TextScreen screen_;
  ScreenRect window_;
  int column_ = 1;
  int row_ = 1;
  std::uint8_t attribute_ = kPlainAttribute;
};

}  // namespace quillmark
