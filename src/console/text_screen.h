// The text screen: 80 columns by 25 rows of cells, each a code page 437
// character byte and a PC attribute byte (bits 0-3 foreground, 4-6
// background, 7 blink).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillmark {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Light grey on black: the attribute of a screen nobody has written on.
inline constexpr std::uint8_t kPlainAttribute = 0x07;
inline constexpr std::uint8_t kBlinkBit = 0x80;

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = kPlainAttribute;

  friend bool operator==(const Cell&, const Cell&) = default;
};

class TextScreen {
 public:
  // Every cell a space in light grey on black.
  TextScreen() = default;

  // `column` and `row` are 1-based screen coordinates within the screen.
  Cell& At(int column, int row) { return cells_[Index(column, row)]; }
  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }

  friend bool operator==(const TextScreen&, const TextScreen&) = default;

 private:
  static constexpr std::size_t Index(int column, int row) {
    return static_cast<std::size_t>(row - 1) * kScreenColumns +
           static_cast<std::size_t>(column - 1);
  }

  std::array<Cell, static_cast<std::size_t>(kScreenColumns) * kScreenRows> cells_{};
};

}  // namespace quillmark
