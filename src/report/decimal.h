// Decimal digits held by value, so that numbers are written without
// allocating (also while a stop is being reported after memory ran out).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillmark {

// "00" to "99", for numbers written two digits at a time.
inline constexpr std::array<char, 200> kDecimalDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t pair = 0; pair < 100; ++pair) {
    pairs[2 * pair] = static_cast<char>('0' + pair / 10);
    pairs[2 * pair + 1] = static_cast<char>('0' + pair % 10);
  }
  return pairs;
}();

class DecimalText {
 public:
  // `value` in decimal, with a leading "-" when `negative`.
  // Bytes readable from data(): the digits and what follows them, so that
  // a writer can copy a fixed size, which compiles to a few moves.
  static constexpr std::size_t kReadable = 21;

  constexpr explicit DecimalText(std::uint64_t value, bool negative = false) {
    std::size_t first = kEnd;
    // Two digits a division: most numbers of a board have two to five.
    while (value >= 100) {
      const std::size_t pair = 2 * (value % 100);
      value /= 100;
      first -= 2;
      text_[first] = kDecimalDigitPairs[pair];
      text_[first + 1] = kDecimalDigitPairs[pair + 1];
    }
    if (value >= 10) {
      first -= 2;
      text_[first] = kDecimalDigitPairs[2 * value];
      text_[first + 1] = kDecimalDigitPairs[2 * value + 1];
    } else {
      text_[--first] = static_cast<char>('0' + value);
    }
    if (negative) {
      text_[--first] = '-';
    }
    first_ = first;
  }
  static constexpr DecimalText Signed(std::int64_t value) {
    return value < 0 ? DecimalText(0 - static_cast<std::uint64_t>(value), true)
                     : DecimalText(static_cast<std::uint64_t>(value));
  }
  constexpr std::string_view view() const { return {text_.data() + first_, kEnd - first_}; }
  // The digits, with kReadable bytes readable from here.
  constexpr const char* data() const { return text_.data() + first_; }

 private:
  static constexpr std::size_t kEnd = 21;  // "-" and 20 digits at most
  // Not cleared: only the digits are read as text; the bytes after them
  // are only ever copied past the end of what a writer keeps.
  std::array<char, kEnd + kReadable> text_;
  std::size_t first_ = 0;
};

}  // namespace quillmark
