/*
 * Converts text between UTF-16 and UTF-8 and builds two Windows helpers on that: one trims system
 * messages, the other splits environment blocks. Malformed input never stops a conversion; it
 * turns into U+FFFD and the loop moves on.
 */
#include "platform/utf16.h"

#include "platform/utf8.h"

namespace quillmark {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t point) {
  if (point < 0x10000) {
    out += static_cast<char16_t>(point);
  } else {
    // Above U+FFFF the point is split into two 10-bit halves: U+1F600 leaves 0xF600, giving 0xD83D
    // and 0xDE00.
    point -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (point >> 10));
    out += static_cast<char16_t>(0xDC00 | (point & 0x3FF));
  }
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char32_t unit = text[at];
    // The bounds test comes before the look at the next unit, so a high surrogate at the end
    // counts as unpaired.
    if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00));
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
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    // DecodeUtf8 moves `at` by at least one byte even on failure, so the loop ends.
    AppendUtf16(out, DecodeUtf8(text, at).value_or(kReplacement));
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
  if (!message.empty() && message.back() == u'.') {
    message.remove_suffix(1);
  }
  // Space that stood before the period is now at the end and goes too.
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
  while (*block != u'\0') {
    // The view ends at the entry's own null; stepping one past it reaches the next entry, or the
    // empty one that ends the block.
    const std::u16string_view entry(block);
    strings.push_back(Utf8FromUtf16(entry));
    block += entry.size() + 1;
  }
  return strings;
}

}  // namespace quillmark
