// Environment strings as the report shows them: code page 437, cut to 255
// characters, secrets masked, one line each.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// Converted to code page 437 when it is UTF-8, then cut to 255 characters.
std::string EnvironmentReportText(std::string_view host_text);

// True when a name, with ASCII letters upper-cased, contains a secret word
// (API, TOKEN, KEY, PASS, ...) or has PW, PWD or PAT as one of its words
// (split at every byte that is not an ASCII letter or digit). A variable
// named PWD alone is the working directory; inside a value, as in a
// connection string's "Pwd=", it is a password.
bool NameLooksSecret(std::string_view name, bool is_variable_name);

// `text` (an environment string after the cut) with its secrets replaced by
// "********": the value of a secret name, or the whole string when it has no
// value; otherwise a value that starts like a token, the userinfo of every
// URL, and the values of secret NAME=VALUE pieces. `uncut` is the string
// before the cut, so that a URL cut before its "@" still has its userinfo
// masked.
std::string MaskEnvironmentSecrets(std::string_view text, std::string_view uncut);

// CR and LF become spaces, so that a string cannot start a line of its own.
void KeepOnOneLine(std::string& text);

}  // namespace quillmark
