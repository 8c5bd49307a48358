#include "driver/environment_text.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"
#include "platform/host.h"

namespace quillmark {
namespace {

constexpr std::string_view kMask = "********";

constexpr std::array<std::string_view, 16> kSecretNameParts = {
    "API",    "TOKEN",   "KEY",     "SECRET",  "PASS",   "SIGNATURE", "CREDENTIAL", "AUTH",
    "COOKIE", "SESSION", "PRIVATE", "WEBHOOK", "BEARER", "JWT",       "DSN",        "PSK"};

constexpr std::array<std::string_view, 3> kSecretNameWords = {"PW", "PWD", "PAT"};

constexpr std::array<std::string_view, 16> kTokenPrefixes = {
    "ghp_",  "gho_",  "ghu_",  "ghs_",  "ghr_", "github_pat_", "glpat-", "xoxb-",
    "xoxp-", "xoxa-", "xoxr-", "xoxs-", "sk-",  "AKIA",        "ASIA",   "eyJ"};

constexpr std::string_view kPieceSeparators = ";&?";
constexpr std::string_view kAuthorityEnds = "/?#";

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

bool HasSecretWord(std::string_view upper) {
  std::size_t start = 0;
  for (std::size_t at = 0; at <= upper.size(); ++at) {
    if (at == upper.size() || !IsAsciiLetterOrDigit(upper[at])) {
      if (std::ranges::find(kSecretNameWords, upper.substr(start, at - start)) !=
          kSecretNameWords.end()) {
        return true;
      }
      start = at + 1;
    }
  }
  return false;
}

// Where the name ends: the first "=" that is not the first byte (a string
// such as "=C:=C:\RA" is named "=C:"); npos when the text is all name.
std::size_t NameEnd(std::string_view text) { return text.find('=', 1); }

bool StartsLikeAToken(std::string_view value) {
  return std::ranges::any_of(
      kTokenPrefixes, [value](std::string_view prefix) { return value.starts_with(prefix); });
}

// `value` with the userinfo of every URL masked. The authority is read from
// `uncut`, of which `value` is the start.
std::string MaskUrlUserinfo(std::string_view value, std::string_view uncut) {
  std::string out;
  std::size_t copied = 0;
  std::size_t search = 0;
  for (;;) {
    const std::size_t scheme_end = uncut.find("://", search);
    if (scheme_end == std::string_view::npos || scheme_end + 3 >= value.size()) {
      break;
    }
    const std::size_t start = scheme_end + 3;
    const std::size_t end = std::min(uncut.find_first_of(kAuthorityEnds, start), uncut.size());
    const std::size_t at = uncut.substr(start, end - start).rfind('@');
    if (at != std::string_view::npos) {
      out.append(value.substr(copied, start - copied));
      out += kMask;
      copied = std::min(start + at, value.size());
    }
    search = end;
  }
  out.append(value.substr(copied));
  return out;
}

// Each NAME=VALUE piece between ";", "&" and "?" whose name looks secret has
// its value masked.
std::string MaskSecretPieces(std::string_view value) {
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = std::min(value.find_first_of(kPieceSeparators, at), value.size());
    const std::string_view piece = value.substr(at, end - at);
    const std::size_t name_end = NameEnd(piece);
    if (name_end != std::string_view::npos && NameLooksSecret(piece.substr(0, name_end), false)) {
      out.append(piece.substr(0, name_end + 1));
      out += kMask;
    } else {
      out.append(piece);
    }
    if (end == value.size()) {
      break;
    }
    out += value[end];
    at = end + 1;
  }
  return out;
}

}  // namespace

std::string EnvironmentReportText(std::string_view host_text) {
  std::string text = Cp437FromHostText(host_text);
  if (text.size() > MaxEnvironmentText) {
    text.resize(MaxEnvironmentText);
  }
  return text;
}

bool NameLooksSecret(std::string_view name, bool is_variable_name) {
  const std::string upper = AsciiUpper(name);
  if (is_variable_name && upper == "PWD") {
    return false;
  }
  return std::ranges::any_of(
             kSecretNameParts,
             [&upper](std::string_view part) { return upper.find(part) != std::string::npos; }) ||
         HasSecretWord(upper);
}

std::string MaskEnvironmentSecrets(std::string_view text, std::string_view uncut) {
  const std::size_t name_end = NameEnd(text);
  if (name_end == std::string_view::npos) {
    return NameLooksSecret(text, true) ? std::string(kMask) : std::string(text);
  }
  std::string masked(text.substr(0, name_end + 1));
  const std::string_view value = text.substr(name_end + 1);
  const std::string_view uncut_value = uncut.substr(name_end + 1);
  if (NameLooksSecret(text.substr(0, name_end), true) || StartsLikeAToken(uncut_value)) {
    masked += kMask;
  } else {
    masked += MaskSecretPieces(MaskUrlUserinfo(value, uncut_value));
  }
  return masked;
}

void KeepOnOneLine(std::string& text) {
  std::ranges::replace_if(
      text, [](char c) { return c == '\r' || c == '\n'; }, ' ');
}

}  // namespace quillmark
