/*
 * Writes text onto a screen of cells through a window with its own cursor. WriteText stores each
 * byte at the cursor and moves on; a wrap and WriteLineEnd both go through NextRow, which steps
 * down or scrolls the window's rows. SetWindow and ClearWindow put the cursor back at 1, 1, which
 * lies in every window that SetWindow accepts.
 */
#include "console/text_console.h"

#include <algorithm>
#include <cstddef>

namespace quillmark {

TextConsole::TextConsole(const TextScreen& screen, int cursor_column, int cursor_row)
    : screen_(screen) {
  // A position outside the screen is ignored, so the attribute then comes from the cell at 1, 1.
  GotoXY(cursor_column, cursor_row);
  attribute_ = static_cast<std::uint8_t>(screen_.At(column_, row_).attribute & ~kBlinkBit);
}

bool TextConsole::SetWindow(const ScreenRect& rect) {
  if (rect.left < 1 || rect.top < 1 || rect.right > kScreenColumns || rect.bottom > kScreenRows ||
      rect.left > rect.right || rect.top > rect.bottom) {
    return false;
  }
  window_ = rect;
  column_ = 1;
  row_ = 1;
  return true;
}

void TextConsole::ClearWindow() {
  for (int y = window_.top; y <= window_.bottom; ++y) {
    for (int x = window_.left; x <= window_.right; ++x) {
      screen_.At(x, y) = Cell{' ', attribute_};
    }
  }
  column_ = 1;
  row_ = 1;
}

void TextConsole::GotoXY(int column, int row) {
  if (column < 1 || row < 1 || column > window_.Width() || row > window_.Height()) {
    return;
  }
  column_ = column;
  row_ = row;
}

void TextConsole::SetTextColour(int colour) {
  // Colour 20 gives 4 with the blink bit, 0x84; on attribute 0x1F the result is 0x94. The mask
  // 0x70 also drops an earlier blink.
  const int foreground = colour > 15 ? (colour % 16) | kBlinkBit : colour & 0x0F;
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | foreground);
}

void TextConsole::WriteText(std::string_view text) {
  for (const char c : text) {
    screen_.At(window_.left + column_ - 1, window_.top + row_ - 1) =
        Cell{static_cast<std::uint8_t>(c), attribute_};
    if (++column_ > window_.Width()) {
      column_ = 1;
      NextRow();
    }
  }
}

void TextConsole::WriteLineEnd() {
  column_ = 1;
  NextRow();
}

void TextConsole::NextRow() {
  if (row_ < window_.Height()) {
    ++row_;
  } else {
    ScrollWindowUp();
  }
}

void TextConsole::ScrollWindowUp() {
  // A window's row is one run of cells: moved and cleared whole.
  if (window_.right < window_.left) {
    return;
  }
  const int columns = window_.right - window_.left + 1;
  const auto width = static_cast<std::size_t>(columns);
  // From the top down, so that each row is copied before it is overwritten.
  for (int y = window_.top; y < window_.bottom; ++y) {
    std::copy_n(&screen_.At(window_.left, y + 1), width, &screen_.At(window_.left, y));
  }
  std::fill_n(&screen_.At(window_.left, window_.bottom), width, Cell{' ', attribute_});
}

}  // namespace quillmark
