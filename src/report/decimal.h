// Decimal digits held by value, so that numbers are written without
// allocating (also while a stop is being reported after memory ran out).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillmark {

class DecimalText {
 public:
  // `value` in decimal, with a leading "-" when `negative`.
  // Bytes readable from data(): the digits and what follows them, so that
  // a writer can copy a fixed size, which compiles to a few moves.
  static constexpr std::size_t kReadable = 21;

  constexpr explicit DecimalText(std::uint64_t value, bool negative = false) {
    std::size_t first = kEnd;
    do {
      text_[--first] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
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
