// Whole-screen snapshots for the console tests: the 25 rows of text as
// UTF-8, each closed by "|" so that its trailing blanks stay visible, then
// the 25 rows of attributes, one character per cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "console/text_screen.h"

namespace quillmark::testing {

// The character bytes of one row from column `left` to `right`, as stored.
inline std::string RowText(const TextScreen& screen, int row, int left, int right) {
  std::string text;
  for (int column = left; column <= right; ++column) {
    text += static_cast<char>(screen.At(column, row).character);
  }
  return text;
}

// Attributes with a black background and no blink as the hex digit of their
// foreground; anything else as "#".
inline char AttributeDigit(std::uint8_t attribute) {
  return attribute > 0x0F ? '#' : "0123456789ABCDEF"[attribute];
}

inline std::string ScreenText(const TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const char character = static_cast<char>(screen.At(column, row).character);
      AppendCp437AsUtf8(text, std::string_view(&character, 1));
    }
    text += "|\n";
  }
  return text;
}

inline std::string ScreenAttributes(const TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      text += AttributeDigit(screen.At(column, row).attribute);
    }
    text += '\n';
  }
  return text;
}

inline std::string Snapshot(const TextScreen& screen) {
  return ScreenText(screen) + "\n" + ScreenAttributes(screen);
}

}  // namespace quillmark::testing
