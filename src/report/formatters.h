// The value formatters: one stored byte to the text a report line shows.
// Each returns a short text held by value, so formatting allocates nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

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
// text, N the byte in unsigned decimal.
ShortText UnknownValueText(std::uint8_t value);

ShortText FlagsText(std::uint8_t flags);
ShortText DaysText(std::uint8_t days);
ShortText MailTypeText(std::uint8_t code);
ShortText MsgStatusText(std::uint8_t code);
ShortText YesNoAskText(std::uint8_t code);
ShortText MultitaskerText(std::uint8_t code);
ShortText EventStatusText(std::uint8_t code);
ShortText ProtocolStatusText(std::uint8_t code);
ShortText ColourText(std::uint8_t attribute);
// "Opus" for 0, "FrontDoor" for anything else.
ShortText LogStyleText(std::uint8_t code);
// Yes only for 1.
ShortText YesNoText(std::uint8_t value);
// Yes for anything but 0.
ShortText BoolText(std::uint8_t value);

// A boolean byte as the sections print it: YesNoText for 0 and 1, and
// "Unknown (N)" for anything else, so a damaged byte is shown, not guessed.
ShortText BooleanByteText(std::uint8_t value);

}  // namespace quillmark
