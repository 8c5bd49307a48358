// The value formatters: what a coded byte means, as the word that names it.
// Both reports show the word; the text report adds its own alignment and
// the bracketed other choices (see text_forms.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "report/value.h"

namespace quillmark {

// A text of at most 63 bytes, held by value.
class ShortText {
 public:
  static constexpr std::size_t kCapacity = 63;

  constexpr ShortText() = default;
  constexpr ShortText(std::string_view text) {
    Append(text);
  }  // NOLINT: formatter texts convert implicitly
  constexpr ShortText(const char* text) : ShortText(std::string_view(text)) {}  // NOLINT

  constexpr void Append(std::string_view text) {
    const std::size_t count = std::min(text.size(), kCapacity - size_);
    std::copy_n(text.data(), count, data_.data() + size_);
    size_ += count;
  }
  constexpr std::string_view view() const { return {data_.data(), size_}; }
  constexpr operator std::string_view() const { return view(); }  // NOLINT
  constexpr bool operator==(std::string_view other) const { return view() == other; }

 private:
  std::array<char, kCapacity> data_{};
  std::size_t size_ = 0;
};

// "Unknown (N)": what a report line shows for a stored value that has no
// meaning, N the byte in unsigned decimal.
ShortText UnknownValueText(std::uint8_t value);

// Every byte's "X"/"-" pattern, computed once: a table costs less than a
// loop over the bits for each of the thousands of flag sets of a full board.
constexpr std::array<std::array<char, 8>, 256> MakeBitPatterns() {
  std::array<std::array<char, 8>, 256> patterns{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned bit = 0; bit < 8; ++bit) {
      patterns[byte][bit] = (byte >> bit & 1) != 0 ? 'X' : '-';
    }
  }
  return patterns;
}
inline constexpr std::array<std::array<char, 8>, 256> kBitPatterns = MakeBitPatterns();

// "X" or "-" for each of eight flags, bit 0 first.
constexpr std::string_view FlagsText(std::uint8_t flags) { return {kBitPatterns[flags].data(), 8}; }
// The same for the seven days, Sunday first.
constexpr std::string_view DaysText(std::uint8_t days) { return {kBitPatterns[days].data(), 7}; }

// The word that a choice's stored byte stands for ("Local", "Ask",
// "Light Cyan"), or nothing when the byte stands for none of the choices.
// A colour's word is that of its low seven bits; the blink bit is apart.
std::optional<std::string_view> ChoiceWord(ValueKind kind, std::uint8_t code);

// The whole text of the choice in the text report ("Local    [ Netmail/
// Echomail ]"); empty for a byte that stands for no choice and for a
// blinking colour, whose text is composed.
std::string_view ChoiceText(ValueKind kind, std::uint8_t code);
// A colour's name as the text report aligns it, from its low four bits.
std::string_view AlignedColourName(std::uint8_t colour);

// The colour's blink bit.
constexpr bool IsBlinking(std::uint8_t attribute) { return attribute >= 128; }

}  // namespace quillmark
