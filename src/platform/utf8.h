// UTF-8, as the terminal, the host's text and the JSON report speak it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// Appends the UTF-8 bytes of `point` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t point);

// The code point of the sequence at `at`, moving `at` past it; nullopt for
// a byte that starts no well-formed sequence (an overlong form, a
// surrogate, a point past U+10FFFF, a cut sequence), moving `at` past that
// one byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at);

bool IsValidUtf8(std::string_view text);

}  // namespace quillmark
