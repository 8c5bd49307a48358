// A strict JSON reader for the fuzz checks, and the check that a JSON report
// says what the text report of the same run says on every labelled line.
// It shares nothing with the JSON renderer but the code page 437 table.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cp437_text.h"

namespace quillmark::fuzzing {

// Keeps a JSON document a test made, as one file in the directory that
// QUILLMARK_JSON_DOCUMENTS names (nothing when it is unset): the JSON checks
// run the test program so and validate every document with the schema.
inline void KeepJsonDocument(std::string_view document) {
  static const char* const directory = std::getenv("QUILLMARK_JSON_DOCUMENTS");
  if (directory == nullptr || *directory == '\0') {
    return;
  }
  static std::size_t kept = 0;
  std::ofstream(std::string(directory) + "/" + std::to_string(kept++) + ".json", std::ios::binary)
      .write(document.data(), static_cast<std::streamsize>(document.size()));
}

// One value of a read document. The values lie in document order in one
// list: a container's elements or members follow it, each taking `span`
// places with its own, so that a document of thousands of values is a
// single allocation and its members are found by stepping over spans.
// Keys, strings and numbers are views into the document's text (or into
// the document, for a string with escapes).
struct Json {
  enum class Type { Null, Boolean, Number, String, Array, Object };
  Json() = default;
  // A value with its key, its other members as below: made in place.
  Json(const char* key_data, std::size_t key_size) : key(key_data, key_size) {}

  Type type = Type::Null;
  bool boolean = false;
  std::string_view key;     // a member's key; empty for an element or the root
  std::string_view text;    // a number's literal or a string's UTF-8
  std::uint32_t span = 1;   // this value's places in the list, its own included
  std::uint32_t count = 0;  // how many elements or members it has

  // The i-th element or member.
  const Json& Item(std::size_t i) const {
    const Json* child = this + 1;
    for (; i > 0; --i) child += child->span;
    return *child;
  }
  const Json* Find(std::string_view key) const;
};

class JsonDocument {
 public:
  const Json& root() const { return nodes_.front(); }
  const Json* Find(std::string_view key) const { return root().Find(key); }
  // The i-th element or member of `container`, and a member's key.
  const Json& Item(const Json& container, std::size_t i) const { return container.Item(i); }
  std::string_view Key(const Json& container, std::size_t i) const { return container.Item(i).key; }
  // Frees the decoded strings but keeps the room for values: a document kept
  // from run to run then allocates no more in a run than it frees, and
  // libFuzzer runs again, for a leak check, every input that does.
  void ReleaseDecoded() { decoded_.clear(); }

 private:
  friend class StrictJsonReader;
  std::vector<Json> nodes_;
  std::deque<std::string> decoded_;  // strings that held escapes, decoded
};

inline const Json* Json::Find(std::string_view key) const {
  if (type != Type::Object) {
    return nullptr;
  }
  const Json* member = this + 1;
  for (std::uint32_t i = 0; i < count; ++i, member += member->span) {
    if (member->key.size() == key.size() && (key.empty() || member->key[0] == key[0]) &&
        member->key == key) {
      return member;
    }
  }
  return nullptr;
}

// A document as an owning tree, for tests that walk and compare whole
// documents freely; the fuzzer keeps to the flat document.
struct JsonTree {
  using Type = Json::Type;
  Type type = Type::Null;
  bool boolean = false;
  std::string text;  // a number's literal or a string's UTF-8
  // An array's elements, or an object's values.
  std::vector<JsonTree> items;
  // An object's keys, one per value.
  std::vector<std::string> keys;

  const JsonTree* Find(std::string_view key) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key) {
        return &items[i];
      }
    }
    return nullptr;
  }
};

// RFC 8259 JSON and nothing else: no NaN, no comments, no trailing commas,
// no raw control characters in strings, well-formed UTF-8, no duplicate key.
//
// It reads with a stack of open containers rather than by recursion, and
// each step takes the position and gives back the next one (null where the
// text is not JSON): under the sanitizers every read and write of memory is
// checked, and a position kept in the reader itself would be read and
// written back at every byte.
class StrictJsonReader {
 public:
  explicit StrictJsonReader(std::string_view text) : text_(text) {}

  // The document, or false with error() set.
  bool Read(JsonDocument& out) {
    document_ = &out;
    out.nodes_.clear();
    out.decoded_.clear();
    out.nodes_.reserve(text_.size() / 12 + 1);
    const char* const end = text_.data() + text_.size();
    const char* p = Values(text_.data(), end);
    if (p == nullptr) {
      return false;
    }
    p = SkipSpace(p, end);
    return p == end || Fail("text after the document", p);
  }
  // The same as a tree.
  bool Read(JsonTree& out) {
    JsonDocument document;
    if (!Read(document)) {
      return false;
    }
    out = TreeOf(document.root());
    return true;
  }
  const std::string& error() const { return error_; }

 private:
  static constexpr std::size_t kMaxDepth = 32;

  static JsonTree TreeOf(const Json& value) {
    JsonTree tree;
    tree.type = value.type;
    tree.boolean = value.boolean;
    tree.text = std::string(value.text);
    const Json* item = &value + 1;
    for (std::uint32_t i = 0; i < value.count; ++i, item += item->span) {
      tree.items.push_back(TreeOf(*item));
      if (value.type == Json::Type::Object) {
        tree.keys.emplace_back(item->key);
      }
    }
    return tree;
  }

  bool Fail(std::string_view what, const char* at) {
    if (error_.empty()) {
      error_ = std::string(what) + " at byte " + std::to_string(at - text_.data());
    }
    return false;
  }
  // Null, for a step that failed.
  const char* Failed(std::string_view what, const char* at) {
    Fail(what, at);
    return nullptr;
  }
  // Eight bytes at a time where eight are left: a report's indentation and
  // its strings are most of its bytes, and under the sanitizers each byte
  // read alone is a checked read.
  static constexpr std::uint64_t kOnes = 0x0101010101010101;
  static constexpr std::uint64_t kHighBits = 0x8080808080808080;
  static constexpr bool kEightAtATime = std::endian::native == std::endian::little;
  static std::uint64_t Load8(const char* p) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
  }
  // The high bit of each byte of `bytes` below `limit` (at most 0x80); any
  // bit above the lowest set one may be a false mark, so only the lowest
  // is to be trusted.
  static std::uint64_t Below(std::uint64_t bytes, std::uint8_t limit) {
    return (bytes - kOnes * limit) & ~bytes & kHighBits;
  }
  // How many of the eight bytes at `p` come before the first that a string
  // cannot hold as it is: a control character, a non-ASCII byte, a quote or
  // a backslash; 8 when none.
  static std::size_t PlainStringBytes(const char* p) {
    const std::uint64_t bytes = Load8(p);
    const std::uint64_t stops = Below(bytes, 0x20) | Below(bytes ^ (kOnes * '"'), 1) |
                                Below(bytes ^ (kOnes * '\\'), 1) | (bytes & kHighBits);
    return stops == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(stops)) / 8;
  }
  static const char* SkipSpace(const char* p, const char* const end) {
    while (p != end) {
      if (kEightAtATime && end - p >= 8) {
        const std::uint64_t other = Load8(p) ^ (kOnes * ' ');
        const std::size_t spaces =
            other == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(other)) / 8;
        if (spaces > 0) {
          p += spaces;
          continue;
        }
      }
      if (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') {
        ++p;
      } else {
        break;
      }
    }
    return p;
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  static const char* Digits(const char* p, const char* const end) {
    while (p != end && Digit(*p)) ++p;
    return p;
  }
  const char* Literal(const char* p, const char* end, std::string_view word) {
    if (static_cast<std::size_t>(end - p) < word.size() ||
        std::string_view(p, word.size()) != word) {
      return Failed("bad literal", p);
    }
    return p + word.size();
  }
  // A number's literal from `p`, kept in `node`.
  const char* Number(const char* p, const char* end, Json& node) {
    const char* const start = p;
    if (p != end && *p == '-') ++p;
    if (p == end || !Digit(*p)) return Failed("bad number", p);
    p = *p == '0' ? p + 1 : Digits(p, end);
    if (p != end && *p == '.') {
      ++p;
      if (p == end || !Digit(*p)) return Failed("bad fraction", p);
      p = Digits(p, end);
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p != end && (*p == '+' || *p == '-')) ++p;
      if (p == end || !Digit(*p)) return Failed("bad exponent", p);
      p = Digits(p, end);
    }
    node.type = Json::Type::Number;
    node.text = std::string_view(start, static_cast<std::size_t>(p - start));
    return p;
  }
  // The length of the well-formed UTF-8 sequence at `p`, or 0.
  std::size_t Utf8Length(const char* p, const char* end) {
    const auto lead = static_cast<unsigned char>(*p);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4;
    else
      return Fail("bad UTF-8", p), 0;
    if (static_cast<std::size_t>(end - p) < length) return Fail("cut UTF-8", p), 0;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80) return Fail("bad UTF-8", p), 0;
    }
    return length;
  }
  // A string from its opening quote at `p`: its UTF-8 is a view of the text
  // itself when it holds no escape, else its decoded copy in the document.
  // Given as a pointer and a size, not a view: a view copied from memory to
  // memory is a call to memcpy, which the sanitizers check as a range.
  const char* String(const char* p, const char* end, const char*& data, std::size_t& size) {
    ++p;
    const char* const start = p;
    std::string* decoded = nullptr;
    while (true) {
      // The run of plain ASCII up to the next byte that needs a look.
      const char* const run = p;
      while (kEightAtATime && end - p >= 8) {
        const std::size_t plain = PlainStringBytes(p);
        p += plain;
        if (plain < 8) break;
      }
      while (p != end) {
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
        ++p;
      }
      if (decoded != nullptr) decoded->append(run, p);
      if (p == end) return Failed("unterminated string", p);
      const auto c = static_cast<unsigned char>(*p);
      if (c == '"') {
        data = decoded != nullptr ? decoded->data() : start;
        size = decoded != nullptr ? decoded->size() : static_cast<std::size_t>(p - start);
        return p + 1;
      }
      if (c < 0x20) return Failed("raw control character in a string", p);
      if (c >= 0x80) {
        const std::size_t length = Utf8Length(p, end);
        if (length == 0) return nullptr;
        if (decoded != nullptr) decoded->append(p, length);
        p += length;
        continue;
      }
      if (decoded == nullptr) {
        decoded = &document_->decoded_.emplace_back(start, p);
      }
      if (end - p < 2) return Failed("cut escape", p);
      const char e = p[1];
      p += 2;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          *decoded += e;
          break;
        case 'b':
          *decoded += '\b';
          break;
        case 'f':
          *decoded += '\f';
          break;
        case 'n':
          *decoded += '\n';
          break;
        case 'r':
          *decoded += '\r';
          break;
        case 't':
          *decoded += '\t';
          break;
        case 'u': {
          if (end - p < 4) return Failed("cut \\u escape", p);
          unsigned point = 0;
          for (std::size_t k = 0; k < 4; ++k) {
            const char h = p[k];
            point <<= 4;
            if (Digit(h))
              point |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
              point |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
              point |= static_cast<unsigned>(h - 'A' + 10);
            else
              return Failed("bad \\u escape", p);
          }
          p += 4;
          if (point >= 0x80) return Failed("\\u escape where UTF-8 would do", p);
          *decoded += static_cast<char>(point);
          break;
        }
        default:
          return Failed("bad escape", p);
      }
    }
  }
  // A member's key and its colon, from where the key should start; a key
  // that an earlier member of `object` has is refused.
  const char* Key(const char* p, const char* end, const Json& object, const char*& data,
                  std::size_t& size) {
    p = SkipSpace(p, end);
    if (p == end || *p != '"') return Failed("expected a key", p);
    p = String(p, end, data, size);
    if (p == nullptr) return nullptr;
    const std::string_view key(data, size);
    const Json* member = &object + 1;
    for (std::uint32_t i = 0; i < object.count; ++i, member += member->span) {
      if (member->key.size() == size && (size == 0 || member->key[0] == key[0]) &&
          member->key == key) {
        return Failed("duplicate key " + std::string(key), p);
      }
    }
    p = SkipSpace(p, end);
    if (p == end || *p != ':') return Failed("expected :", p);
    return p + 1;
  }
  // The whole document's values, from `p`.
  const char* Values(const char* p, const char* const end) {
    std::vector<Json>& nodes = document_->nodes_;
    // The containers not yet ended, outermost first.
    std::array<std::uint32_t, kMaxDepth + 2> open{};
    std::size_t depth = 0;
    const char* key_data = nullptr;  // the next value's key, inside an object
    std::size_t key_size = 0;
    while (true) {
      // One value.
      if (depth > kMaxDepth) return Failed("nested too deep", p);
      p = SkipSpace(p, end);
      if (p == end) return Failed("no value", p);
      const auto index = static_cast<std::uint32_t>(nodes.size());
      if (depth > 0) ++nodes[open[depth - 1]].count;
      Json& node = nodes.emplace_back(key_data, key_size);
      bool complete = true;
      switch (*p) {
        case 'n':
          p = Literal(p, end, "null");
          break;
        case 't':
          node.type = Json::Type::Boolean;
          node.boolean = true;
          p = Literal(p, end, "true");
          break;
        case 'f':
          node.type = Json::Type::Boolean;
          p = Literal(p, end, "false");
          break;
        case '"': {
          node.type = Json::Type::String;
          const char* data = nullptr;
          std::size_t size = 0;
          p = String(p, end, data, size);
          node.text = std::string_view(data, size);
          break;
        }
        case '[':
        case '{': {
          const bool object = *p == '{';
          node.type = object ? Json::Type::Object : Json::Type::Array;
          p = SkipSpace(p + 1, end);
          if (p != end && *p == (object ? '}' : ']')) {
            ++p;
            break;
          }
          open[depth++] = index;
          complete = false;
          key_size = 0;
          if (object) p = Key(p, end, nodes[index], key_data, key_size);
          break;
        }
        default:
          p = Number(p, end, node);
      }
      if (p == nullptr) return nullptr;
      if (!complete) continue;
      // After a whole value: its container goes on, or ends.
      while (true) {
        if (depth == 0) return p;
        const std::uint32_t container = open[depth - 1];
        const bool object = nodes[container].type == Json::Type::Object;
        p = SkipSpace(p, end);
        if (p != end && *p == ',') {
          key_size = 0;
          p = object ? Key(p + 1, end, nodes[container], key_data, key_size) : p + 1;
          if (p == nullptr) return nullptr;
          break;
        }
        if (p != end && *p == (object ? '}' : ']')) {
          ++p;
          nodes[container].span = static_cast<std::uint32_t>(nodes.size() - container);
          --depth;
          continue;
        }
        return Failed(object ? "expected , or }" : "expected , or ]", p);
      }
    }
  }

  std::string_view text_;
  std::string error_;
  JsonDocument* document_ = nullptr;
};

// The snake case of `words` in `key`, written over: kept from line to line,
// so that a long key costs no allocation of its own.
inline void SnakeCaseInto(std::string_view words, std::string& key) {
  key.clear();
  bool gap = false;
  for (const char c : words) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter) {
      gap = true;
      continue;
    }
    if (gap && !key.empty()) key += '_';
    key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    gap = false;
  }
}

// The JSON key of a labelled line: the snake case of its label, but for the
// keys chosen otherwise (a key never begins with a digit, and a few labels
// are written out). `buffer` holds the snake case.
inline std::string_view LineKey(std::string_view label, std::string& buffer) {
  static constexpr std::pair<std::string_view, std::string_view> kChosen[] = {
      {"days_to_keep_rcv_d_msgs", "days_to_keep_received_msgs"},
      {"z_modem", "zmodem"},
      {"300bps_exit", "exit_300bps"},
      {"1200bps_exit", "exit_1200bps"},
      {"2400bps_exit", "exit_2400bps"},
      {"4800bps_exit", "exit_4800bps"},
      {"9600bps_exit", "exit_9600bps"},
      {"19kbps_exit", "exit_19kbps"},
      {"38kbps_exit", "exit_38kbps"},
      {"environment", "multitasker"},
      {"connect_300", "connect_300bps"},
      {"connect_1200", "connect_1200bps"},
      {"connect_2400", "connect_2400bps"},
      {"connect_4800", "connect_4800bps"},
      {"connect_9600", "connect_9600bps"},
      {"connect_19k", "connect_19kbps"},
      {"connect_38k", "connect_38kbps"},
      {"window_border_fore", "window_border_foreground"},
      {"window_border_back", "window_border_background"},
      {"hilite_prompt_fore", "hilite_prompt_foreground"},
      {"hilite_prompt_back", "hilite_prompt_background"},
      {"cr_prompt_fore", "cr_prompt_foreground"},
      {"cr_prompt_back", "cr_prompt_background"},
      {"sysops_name", "sysop_name"},
  };
  SnakeCaseInto(label, buffer);
  for (const auto& [made, chosen] : kChosen) {
    if (buffer == made) {
      return chosen;
    }
  }
  return buffer;
}

// Whether the text report's value bytes `shown` say what `value` says;
// `unknown` is the stored byte that the holding object's "unknown" gives a
// null value, or null.
inline bool ShowsJson(const Json& value, std::string_view shown, const Json* unknown = nullptr) {
  // Printable ASCII is its own UTF-8; only other bytes need converting.
  const bool ascii =
      std::all_of(shown.begin(), shown.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  const std::string converted = ascii ? std::string() : testing::Cp437ToUtf8(shown);
  const std::string_view utf8 = ascii ? shown : std::string_view(converted);
  switch (value.type) {
    case Json::Type::Boolean:
      return utf8 == (value.boolean ? "Yes [ No ]" : "No [ Yes ]");
    case Json::Type::Number:
      return utf8 == value.text;
    case Json::Type::String: {
      if (utf8 == value.text) return true;
      if (value.text.empty() || !utf8.starts_with(value.text)) return false;
      const std::size_t rest = utf8.find_first_not_of(' ', value.text.size());
      return rest == std::string::npos || utf8[rest] == '[';
    }
    case Json::Type::Null:
      return unknown != nullptr && unknown->type == Json::Type::Number &&
             utf8 == "Unknown (" + std::string(unknown->text) + ")";
    case Json::Type::Object: {
      static constexpr std::string_view kColours[] = {
          "Black",     "Blue",          "Green",     "Cyan",       "Red",         "Magenta",
          "Brown",     "Light Gray",    "Dark Gray", "Light Blue", "Light Green", "Light Cyan",
          "Light Red", "Light Magenta", "Yellow",    "White"};
      const Json* colour = value.Find("colour");
      const Json* code = value.Find("code");
      const Json* rgb = value.Find("rgb");
      const Json* blinking = value.Find("blinking");
      if (colour == nullptr || code == nullptr || rgb == nullptr || blinking == nullptr ||
          value.count != 4) {
        return false;
      }
      // The standard VGA palette.
      static constexpr std::string_view kRgb[] = {
          "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
          "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
      constexpr std::string_view kBlink = " * Blinking * ";
      const bool blinks = utf8.ends_with(kBlink);
      std::string_view name = blinks ? utf8.substr(0, utf8.size() - kBlink.size()) : utf8;
      while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
      bool code_is_name = false;
      for (std::size_t i = 0; i < std::size(kColours); ++i) {
        code_is_name = code_is_name || (kColours[i] == name && code->text == std::to_string(i) &&
                                        rgb->text == kRgb[i]);
      }
      return name == colour->text && blinks == blinking->boolean && code_is_name;
    }
    default:
      return false;
  }
}

// Empty when every labelled line of the text report's labelled sections
// has its key and its value in the JSON report; else what differs. The
// lists (areas, protocols, events, addresses, keys, environment) are left to
// the end-to-end check.
inline std::string CompareLabelledSections(std::string_view text, const Json& document) {
  const Json* sections = document.Find("sections");
  if (sections == nullptr || sections->type != Json::Type::Object) {
    return "no sections object\n";
  }
  // The lines one at a time, each with the one after it.
  std::size_t next_start = 0;
  const auto next_line = [&]() {
    const std::size_t end = text.find("\r\n", next_start);
    const std::string_view line = text.substr(
        next_start, end == std::string_view::npos ? text.size() - next_start : end - next_start);
    next_start = end == std::string_view::npos ? text.size() + 1 : end + 2;
    return line;
  };
  std::string problems;
  const Json* section = nullptr;
  std::string section_key;
  std::string key_buffer;
  std::string_view next = next_line();
  while (next_start <= text.size()) {
    const std::string_view line = next;
    next = next_line();
    const bool heading = line.size() > 1 && next.size() == line.size() && next[0] == ' ' &&
                         next.find_first_not_of('=', 1) == std::string_view::npos &&
                         line.find("RemoteAccess 1.0x") == std::string_view::npos;
    if (heading) {
      SnakeCaseInto(line, section_key);
      section = sections->Find(section_key);
      if (section == nullptr) {
        problems += "no section " + section_key + "\n";
      } else if (section->type != Json::Type::Object) {
        section = nullptr;
      }
      // The environment listing comes last, its lines the strings as they
      // are: two strings such as "*" and "=" would look like a heading.
      if (section_key == "environment_system_settings") {
        break;
      }
      if (next_start > text.size()) break;
      next = next_line();
      continue;
    }
    if (section == nullptr || line.empty()) continue;
    // The new-user defaults' security: the level's line and the four flag
    // lines are one {"level", "flags"} member.
    if (const Json* security =
            section_key == "other_new_user_defaults" ? section->Find("security") : nullptr;
        security != nullptr) {
      SnakeCaseInto(line.substr(0, line.find(": ")), key_buffer);
      const std::string_view key = key_buffer;
      const std::size_t colon = line.find(": ");
      const Json* level = security->Find("level");
      const Json* flags = security->Find("flags");
      if (key == "security" && level != nullptr) {
        if (!ShowsJson(*level, line.substr(colon + 2))) {
          problems +=
              section_key + ": the JSON disagrees with \"" + testing::Cp437ToUtf8(line) + "\"\n";
        }
        continue;
      }
      if (key.size() == 6 && key.ends_with("_flag") && flags != nullptr) {
        const char set = static_cast<char>(key[0] - 'a' + 'A');
        std::string shown;
        for (int position = 1; position <= 8; ++position) {
          bool set_here = false;
          for (std::uint32_t i = 0; i < flags->count; ++i) {
            set_here =
                set_here || flags->Item(i).text == std::string{set} + std::to_string(position);
          }
          shown += set_here ? 'X' : '-';
        }
        if (testing::Cp437ToUtf8(line.substr(colon + 2)) != shown) {
          problems +=
              section_key + ": the JSON disagrees with \"" + testing::Cp437ToUtf8(line) + "\"\n";
        }
        continue;
      }
    }
    bool found = false;
    for (std::size_t colon = line.find(": "); colon != std::string_view::npos;
         colon = line.find(": ", colon + 1)) {
      const std::string_view key = LineKey(line.substr(0, colon), key_buffer);
      if (const Json* value = section->Find(key)) {
        found = true;
        const Json* unknown = section->Find("unknown");
        if (!ShowsJson(*value, line.substr(colon + 2),
                       unknown != nullptr ? unknown->Find(key) : nullptr)) {
          problems +=
              section_key + ": the JSON disagrees with \"" + testing::Cp437ToUtf8(line) + "\"\n";
        }
        break;
      }
    }
    if (!found) {
      problems += section_key + ": no key for \"" + testing::Cp437ToUtf8(line) + "\"\n";
    }
  }
  return problems;
}

}  // namespace quillmark::fuzzing
