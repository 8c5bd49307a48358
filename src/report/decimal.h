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
  constexpr explicit DecimalText(std::uint64_t value, bool negative = false) {
    std::size_t first = text_.size();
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
  constexpr std::string_view view() const { return {text_.data() + first_, text_.size() - first_}; }

 private:
  std::array<char, 21> text_{};
  std::size_t first_ = 0;
};

}  // namespace quillmark
