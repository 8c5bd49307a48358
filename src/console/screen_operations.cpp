/*
 * Reads and writes the console's cells directly, at positions counted from 1 within the current
 * window. Adding the window's left or top and subtracting 1 gives the screen position.
 * ExpandWindow and DrawFrame work as a pair: one grows the window from a panel's interior to its
 * frame, the other draws the frame and shrinks the window again.
 */
#include "console/screen_operations.h"

#include <algorithm>

namespace quillmark {
namespace {

bool InsideWindow(const ScreenRect& window, int column, int row) {
  return column >= 1 && row >= 1 && column <= window.Width() && row <= window.Height();
}

}  // namespace

void WriteTextAt(TextConsole& console, int column, int row, std::string_view text,
                 std::uint8_t attribute) {
  const ScreenRect& window = console.window();
  if (text.empty() || !InsideWindow(window, column, row)) {
    return;
  }
  // The start column counts too: from column 60 of a window 68 wide, 68 - 60 + 1 = 9 cells are
  // left. The check above keeps this at 1 or more, so the cast cannot wrap.
  const int room = window.Width() - column + 1;
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(room));
  for (std::size_t i = 0; i < count; ++i) {
    console.screen().At(window.left + column - 1 + static_cast<int>(i), window.top + row - 1) =
        Cell{static_cast<std::uint8_t>(text[i]), attribute};
  }
}

void WriteRepeatAt(TextConsole& console, int column, int row, int count, char character,
                   std::uint8_t attribute) {
  const ScreenRect& window = console.window();
  if (count <= 0 || !InsideWindow(window, column, row)) {
    return;
  }
  // From column 2 with a count of 68 the run ends at 2 + 68 - 1 = 69, which in a window 70 wide
  // stops just short of the right corner.
  const int last = std::min(window.Width(), column + count - 1);
  for (int x = column; x <= last; ++x) {
    console.screen().At(window.left + x - 1, window.top + row - 1) =
        Cell{static_cast<std::uint8_t>(character), attribute};
  }
}

std::size_t WindowCellBytes(const TextConsole& console) {
  const ScreenRect& window = console.window();
  return 2 * static_cast<std::size_t>(window.Width()) * static_cast<std::size_t>(window.Height());
}

void SaveWindowCells(const TextConsole& console, std::span<std::uint8_t> buffer) {
  const ScreenRect& window = console.window();
  std::size_t at = 0;
  for (int y = window.top; y <= window.bottom; ++y) {
    for (int x = window.left; x <= window.right; ++x) {
      const Cell& cell = console.screen().At(x, y);
      buffer[at++] = cell.character;
      buffer[at++] = cell.attribute;
    }
  }
}

// Takes the bytes in the order SaveWindowCells stored them. The buffer records neither place nor
// size, so the window must be the one that was current at the save, or the cells land elsewhere.
void RestoreWindowCells(TextConsole& console, std::span<const std::uint8_t> buffer) {
  const ScreenRect& window = console.window();
  std::size_t at = 0;
  for (int y = window.top; y <= window.bottom; ++y) {
    for (int x = window.left; x <= window.right; ++x) {
      Cell& cell = console.screen().At(x, y);
      cell.character = buffer[at++];
      cell.attribute = buffer[at++];
    }
  }
}

void ExpandWindow(TextConsole& console) {
  const ScreenRect& window = console.window();
  // The interior {2, 2, 79, 2} becomes {1, 1, 80, 3}.
  console.SetWindow({window.left - 1, window.top - 1, window.right + 1, window.bottom + 1});
}

void DrawFrame(TextConsole& console, std::string_view title, const FrameChars& frame,
               std::uint8_t title_attribute, std::uint8_t frame_attribute) {
  const ScreenRect window = console.window();
  const int width = window.Width();
  const int height = window.Height();

  WriteTextAt(console, 1, 1, std::string_view(frame.data() + 0, 1), frame_attribute);
  WriteRepeatAt(console, 2, 1, width - 2, frame[1], frame_attribute);
  WriteTextAt(console, width, 1, std::string_view(frame.data() + 2, 1), frame_attribute);

  // The max matters for a window narrower than two cells: a negative width cast to size_t would be
  // huge and cut nothing.
  const std::string_view cut = title.substr(0, static_cast<std::size_t>(std::max(width - 2, 0)));
  const int length = static_cast<int>(cut.size());
  // Written over the top edge drawn above. In a width of 70, a title of 21 starts at column 49 / 2
  // + 1 = 25, with 24 cells to its left and 25 to its right; a title of 68 starts at column 2 and
  // leaves both corners.
  WriteTextAt(console, (width - length) / 2 + 1, 1, cut, title_attribute);

  for (int row = 2; row <= height - 1; ++row) {
    WriteTextAt(console, 1, row, std::string_view(frame.data() + 3, 1), frame_attribute);
    WriteTextAt(console, width, row, std::string_view(frame.data() + 4, 1), frame_attribute);
  }

  WriteTextAt(console, 1, height, std::string_view(frame.data() + 5, 1), frame_attribute);
  WriteRepeatAt(console, 2, height, width - 2, frame[6], frame_attribute);
  WriteTextAt(console, width, height, std::string_view(frame.data() + 7, 1), frame_attribute);

  // Last, because the writes above are placed and cut by the current window.
  console.SetWindow({window.left + 1, window.top + 1, window.right - 1, window.bottom - 1});
}

WindowState SaveWindowState(const TextConsole& console) {
  return {console.window(), console.WhereX(), console.WhereY(), console.attribute()};
}

void RestoreWindowState(TextConsole& console, const WindowState& state) {
  // GotoXY counts within the current window, so the cursor can be put back only after the window
  // it was saved in.
  console.SetWindow(state.window);
  console.GotoXY(state.column, state.row);
  console.set_attribute(state.attribute);
}

}  // namespace quillmark
