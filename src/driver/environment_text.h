// Environment strings as the report shows them: code page 437, secrets
// masked, cut to 255 characters, one line each.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// The characters a report's environment text is written in: code page 437,
// as the text report and the board are, or the host's own UTF-8 text, for
// a report in Unicode (the page, the UTF-8 text report).
enum class EnvironmentEncoding { Cp437, Utf8 };

// An environment value or string in `encoding`: converted (code page 437)
// or kept (UTF-8), then masked, cut and kept on one line.
std::string EnvironmentTextFor(std::string_view text, EnvironmentEncoding encoding,
                               bool whole_string);

// True when a name, with ASCII letters upper-cased, contains a secret word
// (API, TOKEN, KEY, PASS, CRED, ...), has PW, PWD or PAT as one of its words
// (split at every byte that is not an ASCII letter or digit), or ends with
// PW or PWD. A variable named PWD or OLDPWD is a directory; inside a value,
// as in a connection string's "Pwd=", such a name is a password.
bool NameLooksSecret(std::string_view name, bool is_variable_name);

// `value` with the shapes of secrets in it replaced by "********", in this
// order: a PEM block to the end, the userinfo of every URL (and the path of
// a webhook URL), words that start like a token, the "user:password" before
// an "@", the word after "Bearer" or "Basic", and the values of secret
// NAME=VALUE pieces.
std::string MaskSecretsInValue(std::string_view value);
// The same steps on any value, without the quick look that passes over a
// value with nothing to mask: what the tests hold that look to.
std::string MaskSecretsInValueWholly(std::string_view value);

// A whole environment string (converted, not yet cut) with its secrets
// masked: " NAME=********" for a secret name, "********" for a secret
// string without a value, otherwise the value's secrets.
std::string MaskEnvironmentSecrets(std::string_view text);

// Whether the listing shows `entry` (an environment string as stored) as it
// is: ASCII without CR or LF, at most 255 bytes, nothing to mask. False
// says only that the listing must look closer.
bool ListedAsStored(std::string_view entry);

// Cut to 255 characters, CR and LF made spaces: the last steps before a
// string is listed.
void CutForReport(std::string& text);

// The same for UTF-8 text in a Unicode report: cut to 255 characters, CR
// and LF made spaces, and every other control character shown as its code
// page 437 glyph, as the report shows the board's control bytes (a C1
// character, which the code page lacks, as "?").
void CutForUnicodeReport(std::string& text);

// CR and LF become spaces, so that a string cannot start a line of its own.
void KeepOnOneLine(std::string& text);

}  // namespace quillmark
