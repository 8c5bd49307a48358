// UTF-8, as the terminal, the host's text and the JSON report speak it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// Appends the UTF-8 bytes of `point` (at most U+10FFFF). Inline: the
// terminal and the JSON report call it for every character.
inline void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The code point of the sequence at `at`, moving `at` past it; nullopt for
// a byte that starts no well-formed sequence (an overlong form, a
// surrogate, a point past U+10FFFF, a cut sequence), moving `at` past that
// one byte.
inline std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) {
    return lead;
  }
  std::size_t more = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    lowest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + more > text.size()) {
    return std::nullopt;
  }
  char32_t point = lead & (0x3F >> more);
  for (std::size_t i = 0; i < more; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      return std::nullopt;
    }
    point = (point << 6) | (next & 0x3F);
  }
  if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    return std::nullopt;
  }
  at += more;
  return point;
}

bool IsValidUtf8(std::string_view text);

}  // namespace quillmark
