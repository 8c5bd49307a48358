// Text between Windows' wide-character calls and the program, which keeps
// every host string in UTF-8. Pure, so that it is tested on every system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD, which the report
// shows as "?" like any character code page 437 lacks.
std::string Utf8FromUtf16(std::u16string_view text);
// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

// A system message (FormatMessageW's "Access is denied.\r\n") as the
// program quotes a reason: UTF-8, without the line end and the final period.
std::string ReasonFromSystemMessage(std::u16string_view message);

// The strings of an environment block ("NAME=value\0...\0\0"), in block
// order, as UTF-8. Entries such as "=C:=C:\RA" are strings like any other.
std::vector<std::string> EnvironmentFromBlock(const char16_t* block);

}  // namespace quillmark
