// A strict JSON reader for the fuzz checks, and the check that a JSON report
// says what the text report of the same run says on every labelled line.
// It shares nothing with the JSON renderer but the code page 437 table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace quillmark::fuzzing {

struct Json {
  enum class Type { Null, Boolean, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  std::string text;  // a number's literal or a string's UTF-8
  // An array's elements, or an object's values.
  std::vector<Json> items;
  // An object's keys, one per value.
  std::vector<std::string> keys;

  const Json* Find(std::string_view key) const {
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
class StrictJsonReader {
 public:
  explicit StrictJsonReader(std::string_view text) : text_(text) {}

  // The document, or an empty optional with error() set.
  bool Read(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) {
      return false;
    }
    SkipSpace();
    return at_ == text_.size() || Fail("text after the document");
  }
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& what) {
    if (error_.empty()) {
      error_ = what + " at byte " + std::to_string(at_);
    }
    return false;
  }
  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) {
      return Fail("bad literal");
    }
    at_ += word.size();
    return true;
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  bool Number(Json& out) {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ >= text_.size() || !Digit(text_[at_])) return Fail("bad number");
    if (text_[at_] == '0') {
      ++at_;
    } else {
      while (at_ < text_.size() && Digit(text_[at_])) ++at_;
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (at_ >= text_.size() || !Digit(text_[at_])) return Fail("bad fraction");
      while (at_ < text_.size() && Digit(text_[at_])) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (at_ >= text_.size() || !Digit(text_[at_])) return Fail("bad exponent");
      while (at_ < text_.size() && Digit(text_[at_])) ++at_;
    }
    out.type = Json::Type::Number;
    out.text = std::string(text_.substr(start, at_ - start));
    return true;
  }
  bool Utf8(std::string& out) {
    const auto lead = static_cast<unsigned char>(text_[at_]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4;
    else
      return Fail("bad UTF-8");
    if (at_ + length > text_.size()) return Fail("cut UTF-8");
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text_[at_ + k]) & 0xC0) != 0x80) return Fail("bad UTF-8");
    }
    out.append(text_.substr(at_, length));
    at_ += length;
    return true;
  }
  bool String(std::string& out) {
    ++at_;  // the opening quote
    while (true) {
      if (at_ >= text_.size()) return Fail("unterminated string");
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return Fail("raw control character in a string");
      if (c >= 0x80) {
        if (!Utf8(out)) return false;
        continue;
      }
      if (c != '\\') {
        out += static_cast<char>(c);
        ++at_;
        continue;
      }
      if (at_ + 1 >= text_.size()) return Fail("cut escape");
      const char e = text_[at_ + 1];
      at_ += 2;
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          if (at_ + 4 > text_.size()) return Fail("cut \\u escape");
          unsigned point = 0;
          for (std::size_t k = 0; k < 4; ++k) {
            const char h = text_[at_ + k];
            point <<= 4;
            if (Digit(h))
              point |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
              point |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
              point |= static_cast<unsigned>(h - 'A' + 10);
            else
              return Fail("bad \\u escape");
          }
          at_ += 4;
          if (point >= 0x80) return Fail("\\u escape where UTF-8 would do");
          out += static_cast<char>(point);
          break;
        }
        default:
          return Fail("bad escape");
      }
    }
  }
  bool Value(Json& out, int depth) {
    if (depth > 32) return Fail("nested too deep");
    if (at_ >= text_.size()) return Fail("no value");
    switch (text_[at_]) {
      case 'n':
        out.type = Json::Type::Null;
        return Literal("null");
      case 't':
        out.type = Json::Type::Boolean;
        out.boolean = true;
        return Literal("true");
      case 'f':
        out.type = Json::Type::Boolean;
        return Literal("false");
      case '"':
        out.type = Json::Type::String;
        return String(out.text);
      case '[': {
        out.type = Json::Type::Array;
        ++at_;
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == ']') {
          ++at_;
          return true;
        }
        // The elements gather in this depth's scratch list and move into
        // the array once, at its exact size.
        std::vector<Json>& items = Scratch(depth).items;
        while (true) {
          items.emplace_back();
          SkipSpace();
          if (!Value(items.back(), depth + 1)) return false;
          SkipSpace();
          if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            continue;
          }
          if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            TakeScratch(depth, out);
            return true;
          }
          return Fail("expected , or ]");
        }
      }
      case '{': {
        out.type = Json::Type::Object;
        ++at_;
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == '}') {
          ++at_;
          return true;
        }
        Json& members = Scratch(depth);
        while (true) {
          SkipSpace();
          if (at_ >= text_.size() || text_[at_] != '"') return Fail("expected a key");
          std::string key;
          if (!String(key)) return false;
          if (members.Find(key) != nullptr) return Fail("duplicate key " + key);
          SkipSpace();
          if (at_ >= text_.size() || text_[at_] != ':') return Fail("expected :");
          ++at_;
          SkipSpace();
          members.keys.push_back(std::move(key));
          members.items.emplace_back();
          if (!Value(members.items.back(), depth + 1)) return false;
          SkipSpace();
          if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            continue;
          }
          if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            TakeScratch(depth, out);
            return true;
          }
          return Fail("expected , or }");
        }
      }
      default:
        return Number(out);
    }
  }

  // The list being read at `depth`, kept from one container to the next so
  // that its room is made once per document rather than per container.
  Json& Scratch(int depth) {
    if (scratch_.size() <= static_cast<std::size_t>(depth)) {
      scratch_.resize(static_cast<std::size_t>(depth) + 1);
    }
    return scratch_[static_cast<std::size_t>(depth)];
  }
  void TakeScratch(int depth, Json& out) {
    Json& scratch = scratch_[static_cast<std::size_t>(depth)];
    out.items.reserve(scratch.items.size());
    std::move(scratch.items.begin(), scratch.items.end(), std::back_inserter(out.items));
    out.keys.reserve(scratch.keys.size());
    std::move(scratch.keys.begin(), scratch.keys.end(), std::back_inserter(out.keys));
    scratch.items.clear();
    scratch.keys.clear();
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
  // A deque: a deeper level added while a shallower one is read leaves the
  // shallower one's list where it is.
  std::deque<Json> scratch_;
};

inline std::string SnakeCase(std::string_view words) {
  std::string key;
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
  return key;
}

// Whether the text report's value bytes `shown` say what `value` says.
inline bool ShowsJson(const Json& value, std::string_view shown) {
  const std::string utf8 = Cp437ToUtf8(shown);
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
    case Json::Type::Object: {
      if (const Json* unknown = value.Find("unknown"); unknown != nullptr) {
        return value.keys.size() == 1 && utf8 == "Unknown (" + unknown->text + ")";
      }
      const Json* colour = value.Find("colour");
      const Json* blinking = value.Find("blinking");
      if (colour == nullptr || blinking == nullptr || value.keys.size() != 2) return false;
      constexpr std::string_view kBlink = " * Blinking * ";
      const bool blinks = utf8.ends_with(kBlink);
      std::string name = blinks ? utf8.substr(0, utf8.size() - kBlink.size()) : utf8;
      while (!name.empty() && name.back() == ' ') name.pop_back();
      return name == colour->text && blinks == blinking->boolean;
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
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(
        text.substr(start, end == std::string_view::npos ? text.size() - start : end - start));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  std::string problems;
  const Json* section = nullptr;
  std::string section_key;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string_view next = lines[i + 1];
    const bool heading = line.size() > 1 && next.size() == line.size() && next[0] == ' ' &&
                         next.find_first_not_of('=', 1) == std::string_view::npos &&
                         line.find("RemoteAccess 1.0x") == std::string_view::npos;
    if (heading) {
      section_key = SnakeCase(line);
      section = sections->Find(section_key);
      if (section == nullptr) {
        problems += "no section " + section_key + "\n";
      } else if (section->type != Json::Type::Object ||
                 section_key == "environment_system_settings") {
        section = nullptr;
      }
      ++i;
      continue;
    }
    if (section == nullptr || line.empty()) continue;
    bool found = false;
    for (std::size_t colon = line.find(": "); colon != std::string_view::npos;
         colon = line.find(": ", colon + 1)) {
      if (const Json* value = section->Find(SnakeCase(line.substr(0, colon)))) {
        found = true;
        if (!ShowsJson(*value, line.substr(colon + 2))) {
          problems += section_key + ": the JSON disagrees with \"" + Cp437ToUtf8(line) + "\"\n";
        }
        break;
      }
    }
    if (!found) {
      problems += section_key + ": no key for \"" + Cp437ToUtf8(line) + "\"\n";
    }
  }
  return problems;
}

}  // namespace quillmark::fuzzing
