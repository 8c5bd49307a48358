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
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace quillmark::fuzzing {

class JsonDocument;

// One value of a read document. Strings, keys and numbers are views into
// the document's text (or into the document, for a string with escapes);
// an array's elements and an object's values are the document's nodes.
struct Json {
  enum class Type { Null, Boolean, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  std::string_view text;  // a number's literal or a string's UTF-8
  const JsonDocument* document = nullptr;
  std::uint32_t first = 0;  // where its elements or members start among the document's
  std::uint32_t count = 0;  // how many elements or members it has

  const Json* Find(std::string_view key) const;
};

// A document as the strict reader leaves it: every value in one list, the
// elements of each container side by side in another, so that reading a
// report makes a few allocations rather than one or more per value.
class JsonDocument {
 public:
  const Json& root() const { return nodes_.front(); }
  const Json* Find(std::string_view key) const { return root().Find(key); }
  // The i-th element or member of `container`, and a member's key.
  const Json& Item(const Json& container, std::size_t i) const {
    return nodes_[children_[container.first + i]];
  }
  std::string_view Key(const Json& container, std::size_t i) const {
    return keys_[container.first + i];
  }

 private:
  friend class StrictJsonReader;
  std::vector<Json> nodes_;
  std::vector<std::uint32_t> children_;
  std::vector<std::string_view> keys_;  // beside children_; empty views for array elements
  std::deque<std::string> decoded_;     // strings that held escapes, decoded
};

inline const Json* Json::Find(std::string_view key) const {
  if (type != Type::Object) {
    return nullptr;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    if (document->Key(*this, i) == key) {
      return &document->Item(*this, i);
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
class StrictJsonReader {
 public:
  explicit StrictJsonReader(std::string_view text) : text_(text) {}

  // The document, or false with error() set.
  bool Read(JsonDocument& out) {
    document_ = &out;
    out.nodes_.clear();
    out.children_.clear();
    out.keys_.clear();
    out.decoded_.clear();
    out.nodes_.reserve(text_.size() / 16 + 1);
    out.nodes_.emplace_back();
    SkipSpace();
    if (!Value(0, 0)) {
      return false;
    }
    SkipSpace();
    for (Json& node : out.nodes_) {
      node.document = &out;
    }
    return at_ == text_.size() || Fail("text after the document");
  }
  // The same as a tree.
  bool Read(JsonTree& out) {
    JsonDocument document;
    if (!Read(document)) {
      return false;
    }
    out = TreeOf(document, document.root());
    return true;
  }
  const std::string& error() const { return error_; }

 private:
  static JsonTree TreeOf(const JsonDocument& document, const Json& value) {
    JsonTree tree;
    tree.type = value.type;
    tree.boolean = value.boolean;
    tree.text = std::string(value.text);
    for (std::uint32_t i = 0; i < value.count; ++i) {
      tree.items.push_back(TreeOf(document, document.Item(value, i)));
      if (value.type == Json::Type::Object) {
        tree.keys.emplace_back(document.Key(value, i));
      }
    }
    return tree;
  }

  bool Fail(const std::string& what) {
    if (error_.empty()) {
      error_ = what + " at byte " + std::to_string(at_);
    }
    return false;
  }
  Json& Node(std::uint32_t index) { return document_->nodes_[index]; }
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
  bool Number(std::uint32_t node) {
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
    Node(node).type = Json::Type::Number;
    Node(node).text = text_.substr(start, at_ - start);
    return true;
  }
  // The length of the well-formed UTF-8 sequence at `at_`, or 0.
  std::size_t Utf8Length() {
    const auto lead = static_cast<unsigned char>(text_[at_]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4;
    else
      return Fail("bad UTF-8"), 0;
    if (at_ + length > text_.size()) return Fail("cut UTF-8"), 0;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text_[at_ + k]) & 0xC0) != 0x80) return Fail("bad UTF-8"), 0;
    }
    return length;
  }
  // A string's UTF-8: a view of the text itself when it holds no escape,
  // else its decoded copy in the document.
  bool String(std::string_view& out) {
    ++at_;  // the opening quote
    const std::size_t start = at_;
    std::string* decoded = nullptr;
    while (true) {
      if (at_ >= text_.size()) return Fail("unterminated string");
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        out = decoded != nullptr ? std::string_view(*decoded) : text_.substr(start, at_ - start);
        ++at_;
        return true;
      }
      if (c < 0x20) return Fail("raw control character in a string");
      if (c >= 0x80) {
        const std::size_t length = Utf8Length();
        if (length == 0) return false;
        if (decoded != nullptr) decoded->append(text_.substr(at_, length));
        at_ += length;
        continue;
      }
      if (c != '\\') {
        if (decoded != nullptr) *decoded += static_cast<char>(c);
        ++at_;
        continue;
      }
      if (decoded == nullptr) {
        decoded = &document_->decoded_.emplace_back(text_.substr(start, at_ - start));
      }
      if (at_ + 1 >= text_.size()) return Fail("cut escape");
      const char e = text_[at_ + 1];
      at_ += 2;
      switch (e) {
        case '"':
          *decoded += '"';
          break;
        case '\\':
          *decoded += '\\';
          break;
        case '/':
          *decoded += '/';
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
          *decoded += static_cast<char>(point);
          break;
        }
        default:
          return Fail("bad escape");
      }
    }
  }
  // The elements or members read so far at each depth: a container's list
  // goes into the document side by side once it is complete.
  struct Pending {
    std::vector<std::uint32_t> children;
    std::vector<std::string_view> keys;
  };
  Pending& PendingAt(int depth) {
    if (pending_.size() <= static_cast<std::size_t>(depth)) {
      pending_.resize(static_cast<std::size_t>(depth) + 1);
    }
    Pending& pending = pending_[static_cast<std::size_t>(depth)];
    pending.children.clear();
    pending.keys.clear();
    return pending;
  }
  void Complete(std::uint32_t node, const Pending& pending) {
    Json& container = Node(node);
    container.first = static_cast<std::uint32_t>(document_->children_.size());
    container.count = static_cast<std::uint32_t>(pending.children.size());
    document_->children_.insert(document_->children_.end(), pending.children.begin(),
                                pending.children.end());
    if (pending.keys.empty()) {
      document_->keys_.resize(document_->children_.size());
    } else {
      document_->keys_.insert(document_->keys_.end(), pending.keys.begin(), pending.keys.end());
    }
  }
  std::uint32_t NewNode() {
    document_->nodes_.emplace_back();
    return static_cast<std::uint32_t>(document_->nodes_.size() - 1);
  }
  bool Value(std::uint32_t node, int depth) {
    if (depth > 32) return Fail("nested too deep");
    if (at_ >= text_.size()) return Fail("no value");
    switch (text_[at_]) {
      case 'n':
        Node(node).type = Json::Type::Null;
        return Literal("null");
      case 't':
        Node(node).type = Json::Type::Boolean;
        Node(node).boolean = true;
        return Literal("true");
      case 'f':
        Node(node).type = Json::Type::Boolean;
        return Literal("false");
      case '"': {
        Node(node).type = Json::Type::String;
        std::string_view text;
        if (!String(text)) return false;
        Node(node).text = text;
        return true;
      }
      case '[': {
        Node(node).type = Json::Type::Array;
        ++at_;
        SkipSpace();
        Pending& pending = PendingAt(depth);
        if (at_ < text_.size() && text_[at_] == ']') {
          ++at_;
          Complete(node, pending);
          return true;
        }
        while (true) {
          const std::uint32_t item = NewNode();
          pending.children.push_back(item);
          SkipSpace();
          if (!Value(item, depth + 1)) return false;
          SkipSpace();
          if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            continue;
          }
          if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            Complete(node, pending);
            return true;
          }
          return Fail("expected , or ]");
        }
      }
      case '{': {
        Node(node).type = Json::Type::Object;
        ++at_;
        SkipSpace();
        Pending& pending = PendingAt(depth);
        if (at_ < text_.size() && text_[at_] == '}') {
          ++at_;
          Complete(node, pending);
          return true;
        }
        while (true) {
          SkipSpace();
          if (at_ >= text_.size() || text_[at_] != '"') return Fail("expected a key");
          std::string_view key;
          if (!String(key)) return false;
          if (std::find(pending.keys.begin(), pending.keys.end(), key) != pending.keys.end()) {
            return Fail("duplicate key " + std::string(key));
          }
          SkipSpace();
          if (at_ >= text_.size() || text_[at_] != ':') return Fail("expected :");
          ++at_;
          SkipSpace();
          const std::uint32_t member = NewNode();
          pending.keys.push_back(key);
          pending.children.push_back(member);
          if (!Value(member, depth + 1)) return false;
          SkipSpace();
          if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            continue;
          }
          if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            Complete(node, pending);
            return true;
          }
          return Fail("expected , or }");
        }
      }
      default:
        return Number(node);
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
  JsonDocument* document_ = nullptr;
  // A deque: a deeper level added while a shallower one is read leaves the
  // shallower one's list where it is.
  std::deque<Pending> pending_;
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

// The JSON key of a labelled line: the snake case of its label, but for the
// keys chosen otherwise (a key never begins with a digit, and a few labels
// are written out).
inline std::string LineKey(std::string_view label) {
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
  };
  std::string key = SnakeCase(label);
  for (const auto& [made, chosen] : kChosen) {
    if (key == made) {
      return std::string(chosen);
    }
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
        return value.count == 1 && utf8 == "Unknown (" + std::string(unknown->text) + ")";
      }
      static constexpr std::string_view kColours[] = {
          "Black",     "Blue",          "Green",     "Cyan",       "Red",         "Magenta",
          "Brown",     "Light Gray",    "Dark Gray", "Light Blue", "Light Green", "Light Cyan",
          "Light Red", "Light Magenta", "Yellow",    "White"};
      const Json* colour = value.Find("colour");
      const Json* code = value.Find("code");
      const Json* blinking = value.Find("blinking");
      if (colour == nullptr || code == nullptr || blinking == nullptr || value.count != 3) {
        return false;
      }
      constexpr std::string_view kBlink = " * Blinking * ";
      const bool blinks = utf8.ends_with(kBlink);
      std::string name = blinks ? utf8.substr(0, utf8.size() - kBlink.size()) : utf8;
      while (!name.empty() && name.back() == ' ') name.pop_back();
      bool code_is_name = false;
      for (std::size_t i = 0; i < std::size(kColours); ++i) {
        code_is_name = code_is_name || (kColours[i] == name && code->text == std::to_string(i));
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
    // The new-user defaults' security: the level's line and the four flag
    // lines are one {"level", "flags"} member.
    if (const Json* security = section->Find("security");
        security != nullptr && section_key == "other_new_user_defaults") {
      const std::string key = SnakeCase(line.substr(0, line.find(": ")));
      const std::size_t colon = line.find(": ");
      const Json* level = security->Find("level");
      const Json* flags = security->Find("flags");
      if (key == "security" && level != nullptr) {
        if (!ShowsJson(*level, line.substr(colon + 2))) {
          problems += section_key + ": the JSON disagrees with \"" + Cp437ToUtf8(line) + "\"\n";
        }
        continue;
      }
      if (key.size() == 6 && key.ends_with("_flag") && flags != nullptr) {
        const char set = static_cast<char>(key[0] - 'a' + 'A');
        std::string shown;
        for (int position = 1; position <= 8; ++position) {
          bool set_here = false;
          for (std::uint32_t i = 0; i < flags->count; ++i) {
            set_here = set_here || flags->document->Item(*flags, i).text ==
                                       std::string{set} + std::to_string(position);
          }
          shown += set_here ? 'X' : '-';
        }
        if (Cp437ToUtf8(line.substr(colon + 2)) != shown) {
          problems += section_key + ": the JSON disagrees with \"" + Cp437ToUtf8(line) + "\"\n";
        }
        continue;
      }
    }
    bool found = false;
    for (std::size_t colon = line.find(": "); colon != std::string_view::npos;
         colon = line.find(": ", colon + 1)) {
      if (const Json* value = section->Find(LineKey(line.substr(0, colon)))) {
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
