#include "driver/environment_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>

#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/utf8.h"

namespace quillmark {
namespace {

constexpr std::string_view kMask = "********";

constexpr std::array<std::string_view, 16> kSecretNameParts = {
    "API",    "TOKEN",   "KEY",     "SECRET",  "PASS",   "SIGNATURE", "CRED", "AUTH",
    "COOKIE", "SESSION", "PRIVATE", "WEBHOOK", "BEARER", "JWT",       "DSN",  "PSK"};

constexpr std::array<std::string_view, 3> kSecretNameWords = {"PW", "PWD", "PAT"};

constexpr std::array<std::string_view, 26> kTokenPrefixes = {
    "ghp_",   "gho_",     "ghu_",     "ghs_",     "ghr_",     "github_pat_", "glpat-",
    "glptt-", "xoxb-",    "xoxp-",    "xoxa-",    "xoxr-",    "xoxs-",       "xapp-",
    "sk-",    "sk_live_", "sk_test_", "rk_live_", "rk_test_", "npm_",        "pypi-",
    "AIza",   "hf_",      "AKIA",     "ASIA",     "eyJ"};

// Where a URL ends, besides the start of the next one.
constexpr std::string_view kUrlEnds = " \t\r\n\"'";
constexpr std::string_view kHostEnds = ":/?#";
constexpr std::string_view kAuthorityEnds = "/?#";
constexpr std::string_view kWordDelimiters = " \t\r\n\"',;&?=()[]{}<>|";
// Within a word, where a token may start too: after "key:", in a URL's path.
constexpr std::string_view kTokenDelimiters = ":/@";
constexpr std::string_view kPieceSeparators = ";&?, \t\r\n";

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), [](char c) { return AsciiUpper(c); });
  return upper;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
  return text.size() == upper.size() &&
         std::ranges::equal(text, upper, [](char a, char b) { return AsciiUpper(a) == b; });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view upper) {
  return text.size() >= upper.size() &&
         EqualsIgnoringCase(text.substr(text.size() - upper.size()), upper);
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

// From the first "-----BEGIN " to the end: a key or certificate whole.
void MaskPemBlock(std::string& value) {
  const std::size_t begin = value.find("-----BEGIN ");
  if (begin != std::string::npos) {
    value.resize(begin);
    value += kMask;
  }
}

// The userinfo of every URL, up to the URL's last "@" whatever it holds,
// and the path of a Slack or Discord webhook URL.
std::string MaskUrls(std::string_view value) {
  std::size_t scheme_end = value.find("://");
  if (scheme_end == std::string_view::npos) {
    return std::string(value);
  }
  std::string out;
  std::size_t copied = 0;
  while (scheme_end != std::string_view::npos) {
    const std::size_t start = scheme_end + 3;
    const std::size_t next = value.find("://", start);
    const std::size_t end = std::min({value.find_first_of(kUrlEnds, start), next, value.size()});
    const std::string_view url = value.substr(start, end - start);
    out.append(value.substr(copied, start - copied));
    const std::size_t at = url.rfind('@');
    std::size_t host_start = 0;
    if (at != std::string_view::npos) {
      if (at > 0) {
        out += kMask;
      }
      out += '@';
      host_start = at + 1;
    }
    const std::string_view rest = url.substr(host_start);
    const std::string_view host =
        rest.substr(0, std::min(rest.find_first_of(kHostEnds), rest.size()));
    const std::size_t authority_end = std::min(rest.find_first_of(kAuthorityEnds), rest.size());
    const std::string_view path = rest.substr(authority_end);
    if ((EndsWithIgnoringCase(host, "HOOKS.SLACK.COM") || path.starts_with("/api/webhooks/")) &&
        path.size() > 1 && path[0] == '/') {
      out.append(rest.substr(0, authority_end + 1));
      out += kMask;
    } else {
      out.append(rest);
    }
    copied = end;
    scheme_end = next;
  }
  out.append(value.substr(copied));
  return out;
}

// For each byte, the token prefixes that start with it, prefix i as bit i.
template <std::size_t Count>
constexpr std::array<std::uint32_t, 256> ByFirstByte(
    const std::array<std::string_view, Count>& texts) {
  static_assert(Count <= 32);
  std::array<std::uint32_t, 256> by_first_byte{};
  std::uint32_t bit = 1;
  for (const std::string_view text : texts) {
    by_first_byte[static_cast<unsigned char>(text[0])] |= bit;
    bit <<= 1;
  }
  return by_first_byte;
}
constexpr std::array<std::uint32_t, 256> kTokenPrefixesByFirstByte = ByFirstByte(kTokenPrefixes);

bool StartsLikeAToken(std::string_view word) {
  if (word.empty()) {
    return false;
  }
  // Only the prefixes that start with the word's first byte, and of those
  // only the ones its second byte goes on with: most words of a path start
  // like none.
  for (std::uint32_t prefixes = kTokenPrefixesByFirstByte[static_cast<unsigned char>(word[0])];
       prefixes != 0; prefixes &= prefixes - 1) {
    const std::string_view prefix = kTokenPrefixes[std::countr_zero(prefixes)];
    if (word.size() >= prefix.size() && word[1] == prefix[1] && word.starts_with(prefix)) {
      return true;
    }
  }
  return false;
}

// `word` with each of its parts between ":", "/" and "@" that starts like a
// token masked, appended to `out`.
void AppendWithTokensMasked(std::string& out, std::string_view word) {
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = std::min(word.find_first_of(kTokenDelimiters, at), word.size());
    const std::string_view part = word.substr(at, end - at);
    if (!part.empty() && StartsLikeAToken(part)) {
      out += kMask;
    } else {
      out.append(part);
    }
    if (end == word.size()) {
      return;
    }
    out += word[end];
    at = end + 1;
  }
}

// Words that start like a token (also after ":", "/" or "@" in a word),
// "user:password@" before a host, and the word after "Bearer" or "Basic"
// and any run of spaces and tabs. A word masked whole needs no look for a
// password in it.
std::string MaskWords(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  std::size_t at = 0;
  bool after_scheme_word = false;  // the last word was Bearer or Basic, then blanks
  for (;;) {
    const std::size_t end = std::min(value.find_first_of(kWordDelimiters, at), value.size());
    const std::string_view word = value.substr(at, end - at);
    if (!word.empty() && (after_scheme_word || StartsLikeAToken(word))) {
      out += kMask;
    } else {
      const std::size_t at_sign = word.find('@');
      const std::size_t colon = word.substr(0, at_sign).find(':');
      if (at_sign != std::string_view::npos && colon != std::string_view::npos && colon > 0 &&
          colon + 1 < at_sign && word.find("://") == std::string_view::npos) {
        out += kMask;
        AppendWithTokensMasked(out, word.substr(at_sign));
      } else {
        AppendWithTokensMasked(out, word);
      }
    }
    if (end == value.size()) {
      break;
    }
    const bool blank = value[end] == ' ' || value[end] == '\t';
    if (word.empty()) {
      after_scheme_word = after_scheme_word && blank;
    } else {
      after_scheme_word =
          blank && (EqualsIgnoringCase(word, "BEARER") || EqualsIgnoringCase(word, "BASIC"));
    }
    out += value[end];
    at = end + 1;
  }
  return out;
}

// Each NAME=VALUE piece between ";", "&", "?", ",", spaces, tabs, CR and LF
// whose name looks secret has its value masked.
std::string MaskSecretPieces(std::string_view value) {
  std::string out;
  out.reserve(value.size());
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

// The first letters of the token prefixes, and of Bearer and Basic in
// either case.
constexpr std::string_view kTokenStarts = "gxsrnpAheBb";
static_assert(std::ranges::all_of(kTokenPrefixes, [](std::string_view prefix) {
  return kTokenStarts.find(prefix[0]) != std::string_view::npos;
}));

// Each byte's part in the quick looks below: a word delimiter; a byte that
// may start one of the masked shapes other than a token ("@", "=", "://",
// "-----BEGIN "); a byte the listing does not show as stored (not ASCII,
// CR, LF); the first letter of a token prefix (or of Bearer or Basic); a
// letter that starts a secret name's part or word; ":" and "/", after which
// a token may start within a word.
enum ByteClass : std::uint8_t {
  kDelimiter = 1,
  kShapeStart = 2,
  kNotAsStored = 4,
  kTokenStart = 8,
  kSecretLetter = 16,
  kInWordDelimiter = 32,
};

// Every secret part and word starts with one of these letters, so a name
// with none of them (most of an environment) needs no closer look.
constexpr std::string_view kSecretLetters = "ATKSPCWBJDatkspcwbjd";
static_assert(std::ranges::all_of(kSecretNameParts, [](std::string_view part) {
  return kSecretLetters.find(part[0]) != std::string_view::npos;
}));
static_assert(std::ranges::all_of(kSecretNameWords, [](std::string_view word) {
  return kSecretLetters.find(word[0]) != std::string_view::npos;
}));

constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (const char c : kWordDelimiters) {
    classes[static_cast<unsigned char>(c)] |= kDelimiter;
  }
  for (const char c : std::string_view("@=:-")) {
    classes[static_cast<unsigned char>(c)] |= kShapeStart;
  }
  for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
    classes[byte] |= kNotAsStored;
  }
  classes['\r'] |= kNotAsStored;
  classes['\n'] |= kNotAsStored;
  for (const char c : kTokenStarts) {
    classes[static_cast<unsigned char>(c)] |= kTokenStart;
  }
  for (const char c : kSecretLetters) {
    classes[static_cast<unsigned char>(c)] |= kSecretLetter;
  }
  classes[':'] |= kInWordDelimiter;
  classes['/'] |= kInWordDelimiter;
  return classes;
}();

std::uint8_t ClassOf(char c) { return kByteClasses[static_cast<unsigned char>(c)]; }

// The classes of all of `text`'s bytes together, for the common text that
// has nothing to look at (the large environment of bench/README.md). A byte
// counted twice changes nothing, so the last bytes are the last eight (or
// four) read again, not a loop of their own.
inline std::uint8_t ClassesIn(std::string_view text) {
  const char* at = text.data();
  const std::size_t size = text.size();
  if (size < 4) {
    std::uint8_t classes = 0;
    for (std::size_t i = 0; i < size; ++i) {
      classes |= ClassOf(at[i]);
    }
    return classes;
  }
  if (size < 8) {
    const char* const last = at + size - 4;
    return ClassOf(at[0]) | ClassOf(at[1]) | ClassOf(at[2]) | ClassOf(at[3]) | ClassOf(last[0]) |
           ClassOf(last[1]) | ClassOf(last[2]) | ClassOf(last[3]);
  }
  const char* const last = at + size - 8;
  // Eight bytes a step, the even and the odd ones gathered apart.
  std::uint8_t even = 0;
  std::uint8_t odd = 0;
  for (;; at += 8) {
    if (at > last) {
      at = last;
    }
    even |= ClassOf(at[0]) | ClassOf(at[2]) | ClassOf(at[4]) | ClassOf(at[6]);
    odd |= ClassOf(at[1]) | ClassOf(at[3]) | ClassOf(at[5]) | ClassOf(at[7]);
    if (at == last) {
      return even | odd;
    }
  }
}

// Whether masking could change `value` at all, or (with `not_as_stored`)
// the value holds a byte that the listing does not show as stored: only a
// "://", a "-----BEGIN ", an "@", an "=", or a word that starts as a token
// prefix or as "Bearer" or "Basic" can be masked. Most values of an
// environment are paths and words with none of these, and are kept as they
// are without the copies and the searches of the masking proper. Most of
// their bytes are of no class, and only those that are get a closer look; a
// word's first byte is looked at where its delimiter is.
constexpr std::uint8_t kLooked = kDelimiter | kShapeStart | kInWordDelimiter;

// ValueNeedsLook's look at each byte of a class that matters, for a value
// whose first byte starts no token. The bytes of no such class, most of a
// path's, are passed over in a loop of their own.
bool ValueNeedsCloserLook(std::string_view value, std::uint8_t not_as_stored) {
  const std::uint8_t looked = kLooked | not_as_stored;
  const char* const bytes = value.data();
  const char* const end = bytes + value.size();
  for (const char* next = bytes;; ++next) {
    while (next != end && (ClassOf(*next) & looked) == 0) {
      ++next;
    }
    if (next == end) {
      return false;
    }
    const std::uint8_t byte_class = ClassOf(*next);
    if ((byte_class & not_as_stored) != 0) {
      return true;
    }
    const auto at = static_cast<std::size_t>(next - bytes);
    const char c = *next;
    if ((byte_class & kShapeStart) != 0 &&
        (c == '@' || c == '=' || (c == ':' && value.substr(at + 1, 2) == "//") ||
         (c == '-' && value.substr(at, 11) == "-----BEGIN "))) {
      return true;
    }
    if (next + 1 != end && (ClassOf(next[1]) & kTokenStart) != 0) {
      if ((byte_class & kDelimiter) != 0) {
        return true;
      }
      // Paths are full of "/" and ":": after them only a whole token
      // prefix counts, so that a path is not masked in vain.
      if ((byte_class & kInWordDelimiter) != 0 && StartsLikeAToken(value.substr(at + 1))) {
        return true;
      }
    }
  }
}

bool ValueNeedsLook(std::string_view value, std::uint8_t not_as_stored) {
  if (value.empty()) {
    return false;
  }
  if ((ClassOf(value[0]) & kTokenStart) != 0) {
    return true;
  }
  if ((ClassesIn(value) & (kLooked | not_as_stored)) == 0) {
    return false;
  }
  return ValueNeedsCloserLook(value, not_as_stored);
}

bool MayHoldSecret(std::string_view value) { return ValueNeedsLook(value, 0); }

}  // namespace

// For each capital letter, the secret name parts that start with it, part
// i as bit i.
constexpr std::array<std::uint32_t, 256> kSecretPartsByFirstLetter = ByFirstByte(kSecretNameParts);

bool NameLooksSecret(std::string_view name, bool is_variable_name) {
  if (std::ranges::none_of(name, [](char c) { return (ClassOf(c) & kSecretLetter) != 0; })) {
    return false;
  }
  // Most names are short: their capitals are made in place.
  std::array<char, 64> short_upper;
  std::string long_upper;
  std::string_view upper;
  if (name.size() <= short_upper.size()) {
    std::ranges::transform(name, short_upper.begin(), [](char c) { return AsciiUpper(c); });
    upper = std::string_view(short_upper.data(), name.size());
  } else {
    long_upper = AsciiUpper(name);
    upper = long_upper;
  }
  if (is_variable_name && (upper == "PWD" || upper == "OLDPWD")) {
    return false;
  }
  // At each letter, only the parts that start with it are looked for.
  for (std::size_t at = 0; at < upper.size(); ++at) {
    for (std::uint32_t parts = kSecretPartsByFirstLetter[static_cast<unsigned char>(upper[at])];
         parts != 0; parts &= parts - 1) {
      if (upper.substr(at).starts_with(kSecretNameParts[std::countr_zero(parts)])) {
        return true;
      }
    }
  }
  return HasSecretWord(upper) || upper.ends_with("PW") || upper.ends_with("PWD");
}

std::string MaskSecretsInValue(std::string_view value) {
  if (!MayHoldSecret(value)) {
    return std::string(value);
  }
  return MaskSecretsInValueWholly(value);
}

std::string MaskSecretsInValueWholly(std::string_view value) {
  std::string text(value);
  MaskPemBlock(text);
  return MaskSecretPieces(MaskWords(MaskUrls(text)));
}

std::string MaskEnvironmentSecrets(std::string_view text) {
  const std::size_t name_end = NameEnd(text);
  if (name_end == std::string_view::npos) {
    // No value of its own: the whole string is looked at as one.
    return NameLooksSecret(text, true) ? std::string(kMask) : MaskSecretsInValue(text);
  }
  std::string masked(text.substr(0, name_end + 1));
  if (NameLooksSecret(text.substr(0, name_end), true)) {
    masked += kMask;
  } else {
    masked += MaskSecretsInValue(text.substr(name_end + 1));
  }
  return masked;
}

bool ListedAsStored(std::string_view entry) {
  const std::size_t size = entry.size();
  if (size > MaxEnvironmentText) {
    return false;
  }
  const std::size_t name_end = std::min(NameEnd(entry), size);
  const std::string_view name(entry.data(), name_end);
  const std::uint8_t name_classes = ClassesIn(name);
  if ((name_classes & kNotAsStored) != 0) {
    return false;
  }
  // A name with a letter that may start a secret word is looked at closely.
  if ((name_classes & kSecretLetter) != 0 && NameLooksSecret(name, true)) {
    return false;
  }
  // A string with no "=" but a first one is its own value.
  const std::size_t value_start = name_end < size ? name_end + 1 : entry.starts_with('=') ? 1 : 0;
  if (value_start >= size) {
    return true;
  }
  const std::string_view value(entry.data() + value_start, size - value_start);
  // Most values: no byte of any class that matters, and no token at the
  // start; the rest are looked at byte by byte.
  if ((ClassOf(value[0]) & kTokenStart) != 0) {
    return false;
  }
  if ((ClassesIn(value) & (kLooked | kNotAsStored)) == 0) {
    return true;
  }
  return !ValueNeedsCloserLook(value, kNotAsStored);
}

void CutForReport(std::string& text) {
  if (text.size() > MaxEnvironmentText) {
    text.resize(MaxEnvironmentText);
  }
  KeepOnOneLine(text);
}

std::string EnvironmentTextFor(std::string_view text, EnvironmentEncoding encoding,
                               bool whole_string) {
  const bool utf8 = encoding == EnvironmentEncoding::Utf8;
  const std::string converted = utf8 ? Utf8FromHostText(text) : Cp437FromHostText(text);
  // Masked whole, before the cut, so that no cut splits a secret's shape.
  std::string shown =
      whole_string ? MaskEnvironmentSecrets(converted) : MaskSecretsInValue(converted);
  if (utf8) {
    CutForUnicodeReport(shown);
  } else {
    CutForReport(shown);
  }
  return shown;
}

void CutForUnicodeReport(std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size() && characters < MaxEnvironmentText; ++characters) {
    const std::size_t start = at;
    const std::optional<char32_t> point = DecodeUtf8(text, at);
    if (!point || (*point >= 0x80 && *point < 0xA0)) {
      shown += '?';
    } else if (*point == '\r' || *point == '\n') {
      shown += ' ';
    } else if (*point < 0x20 || *point == 0x7F) {
      AppendCp437ByteAsUtf8(shown, static_cast<char>(*point));
    } else {
      shown.append(text, start, at - start);
    }
  }
  text = std::move(shown);
}

void KeepOnOneLine(std::string& text) {
  if (text.find('\r') == std::string::npos && text.find('\n') == std::string::npos) {
    return;
  }
  std::ranges::replace_if(
      text, [](char c) { return c == '\r' || c == '\n'; }, ' ');
}

}  // namespace quillmark
