// Code page 437, the character set of the screen and the report, mapped to
// Unicode for the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

void AppendCp437AsUtf8(std::string& out, std::string_view cp437);
std::string Cp437ToUtf8(std::string_view cp437);
// The code page 437 bytes of UTF-8 text; a character the code page lacks
// (or a malformed sequence) becomes "?".
std::string Cp437FromUtf8(std::string_view utf8);

}  // namespace quillmark
