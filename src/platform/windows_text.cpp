/*
 * Converts between the UTF-16 of Windows and the UTF-8 of the run, one code point at a time, and
 * builds error reasons and the environment list on top of that. Malformed input does not stop a
 * conversion: each bad unit or byte turns into U+FFFD and decoding goes on after it.
 */
#include "platform/windows_text.h"

namespace quillmark {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Each byte after the first carries six bits under the mark 0x80: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t point) {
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

void AppendUtf16(std::u16string& out, char32_t point) {
  if (point < 0x10000) {
    out += static_cast<char16_t>(point);
  } else {
    // The 20 bits left are split in two halves of ten: U+1F600 leaves 0xF600, which gives D83D and
    // DE00.
    point -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (point >> 10));
    out += static_cast<char16_t>(0xDC00 | (point & 0x3FF));
  }
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point at `at`, moving `at` past it; U+FFFD (one byte consumed)
// for anything that is not a well-formed sequence.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) {
    return lead;
  }
  // Counts the bytes that follow the lead. `lowest` is the smallest code point that needs that
  // many, used below to refuse overlong forms.
  std::size_t length = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 1;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 2;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 3;
    lowest = 0x10000;
  } else {
    return kReplacement;
  }
  if (at + length > text.size()) {
    return kReplacement;
  }
  // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or three
  // following bytes.
  char32_t point = lead & (0x3F >> length);
  for (std::size_t i = 0; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    // `at` has moved past the lead only, so the byte that broke the sequence is decoded afresh and
    // a plain letter there is not lost.
    if ((next & 0xC0) != 0x80) {
      return kReplacement;
    }
    point = (point << 6) | (next & 0x3F);
  }
  // Refuses what the lead byte alone cannot rule out: E0 80 AF would be an overlong "/", ED A0 80
  // a surrogate, F4 90 80 80 a point above 0x10FFFF.
  if (point < lowest || point > 0x10FFFF || IsHighSurrogate(point) || IsLowSurrogate(point)) {
    return kReplacement;
  }
  at += length;
  return point;
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char32_t unit = text[at];
    if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00));
      // The pair used two units; the loop itself steps over only one.
      ++at;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  // Enough for the whole result: no sequence gives more UTF-16 units than it has bytes.
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    AppendUtf16(out, DecodeUtf8(text, at));
  }
  return out;
}

std::string ReasonFromSystemMessage(std::u16string_view message) {
  const auto is_space = [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
  };
  while (!message.empty() && is_space(message.back())) {
    message.remove_suffix(1);
  }
  // Takes off one full stop at most, and the second trim then removes blanks that stood before it.
  if (!message.empty() && message.back() == u'.') {
    message.remove_suffix(1);
  }
  while (!message.empty() && is_space(message.back())) {
    message.remove_suffix(1);
  }
  return Utf8FromUtf16(message);
}

std::vector<std::string> EnvironmentFromBlock(const char16_t* block) {
  std::vector<std::string> strings;
  if (block == nullptr) {
    return strings;
  }
  // The block is a row of zero-terminated strings closed by an empty one, so a zero at the start
  // of an entry is the end. The step of size plus one passes the terminator: "A=1" moves four
  // units.
  while (*block != u'\0') {
    const std::u16string_view entry(block);
    strings.push_back(Utf8FromUtf16(entry));
    block += entry.size() + 1;
  }
  return strings;
}

}  // namespace quillmark
