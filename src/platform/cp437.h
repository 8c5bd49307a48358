// Code page 437, the character set of the screen and the report, mapped to
// Unicode for the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

// One byte's glyph, from a table.
void AppendCp437ByteAsUtf8(std::string& out, char byte);
// The same written at `out`, which has room for three bytes; returns the end
// of the one to three bytes written.
char* PutCp437ByteAsUtf8(char* out, std::uint8_t byte);
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);
// The code page 437 bytes of UTF-8 text; a character the code page lacks
// (or a malformed sequence) becomes "?".
std::string Cp437FromUtf8(std::string_view utf8);
// Text from the host (an environment string) for the report: valid UTF-8 is
// converted, a character that has no printable code page 437 byte becoming
// "?", and ASCII bytes staying as they are; anything that is not valid UTF-8
// is returned as stored, since it is then most likely code page 437 already.
std::string Cp437FromHostText(std::string_view text);
// Text from the host as UTF-8: valid UTF-8 as it is; otherwise, taken as
// code page 437 for the same reason, each byte from 0x80 up as its glyph.
std::string Utf8FromHostText(std::string_view text);

}  // namespace quillmark
