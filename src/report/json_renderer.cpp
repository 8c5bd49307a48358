#include "report/json_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "report/decimal.h"
#include "report/formatters.h"
#include "report/rows.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

// The renderer's own buffer, handed to the report writer whenever it fills.
constexpr std::size_t kBufferSize = 960;
// Longest piece written after one check for room: a member's separator,
// indent and key, or a number.
constexpr std::size_t kPieceRoom = 256;
// Texts are encoded in chunks of this many bytes, each at most 8 out.
constexpr std::size_t kTextChunk = 64;
constexpr std::size_t kKeyCacheSize = 512;

constexpr std::string_view kGenerator = "Quillmark 1.00";
constexpr int kFormat = 1;
constexpr std::string_view kSpaces =
    "                                                                                ";

// A code page 437 byte as it goes into a JSON string: its character in
// UTF-8, escaped where JSON wants it. Eight bytes are always copied.
struct EncodedByte {
  std::array<char, 8> bytes{};
  std::size_t size = 0;
};

std::array<EncodedByte, 256> MakeEncodedBytes() {
  std::array<EncodedByte, 256> table{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    std::string utf8;
    AppendCp437AsUtf8(utf8, std::string_view(&c, 1));
    std::string escaped;
    if (utf8 == "\"" || utf8 == "\\") {
      escaped = "\\" + utf8;
    } else if (utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(utf8[0]));
      escaped = hex;
    } else {
      escaped = utf8;
    }
    EncodedByte& entry = table[byte];
    std::memcpy(entry.bytes.data(), escaped.data(), escaped.size());
    entry.size = escaped.size();
  }
  return table;
}

const std::array<EncodedByte, 256>& EncodedBytes() {
  static const std::array<EncodedByte, 256> table = MakeEncodedBytes();
  return table;
}

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Writes `words` in snake case at `out`, which has room for words.size()
// bytes; returns the end.
char* WriteSnakeCase(char* out, std::string_view words) {
  bool gap = false;
  bool any = false;
  for (const char c : words) {
    if (!IsKeyCharacter(c)) {
      gap = true;
      continue;
    }
    if (gap && any) {
      *out++ = '_';
    }
    *out++ = Lower(c);
    gap = false;
    any = true;
  }
  return out;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return text;
}

bool ShowsUnknown(const ShortText& text, std::uint8_t code) {
  return text.view().starts_with("Unknown (") && text.view() == UnknownValueText(code).view();
}

}  // namespace

std::string SnakeCaseKey(std::string_view words) {
  std::string key(words.size(), '\0');
  key.resize(static_cast<std::size_t>(WriteSnakeCase(key.data(), words) - key.data()));
  return key;
}

std::string_view ChosenWord(std::string_view choice_text) {
  return TrimRight(choice_text.substr(0, choice_text.find('[')));
}

std::string IsoLocalTime(const HostDate& date, const HostTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day,
                time.hour, time.minute, time.second);
  return text;
}

JsonRenderer::JsonRenderer(ReportWriter& report) : report_(report) {}

void JsonRenderer::Emit() {
  report_.Text(std::string_view(buffer_.data(), used_));
  used_ = 0;
  report_.FlushWhenFull();
}

void JsonRenderer::PutLong(std::string_view text) {
  if (text.size() > kPieceRoom) {
    Emit();
    report_.Text(text);
    return;
  }
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

// Labels and titles are few and come again for every area, so their keys
// are kept: found by the text's address and checked by its bytes.
char* JsonRenderer::QuotedSnakeCaseKey(char* out, std::string_view words) {
  constexpr std::size_t kLongestCached = CachedKey{}.quoted_key.size() - 4;
  if (words.size() > kLongestCached) {
    *out++ = '"';
    out = WriteSnakeCase(out, words);
    *out++ = '"';
    *out++ = ':';
    *out++ = ' ';
    return out;
  }
  const std::size_t slot =
      (reinterpret_cast<std::uintptr_t>(words.data()) / 8 + words.size()) % kKeyCacheSize;
  CachedKey& cached = keys_[slot];
  if (cached.words.data() != words.data() || cached.words != words) {
    char* key = cached.quoted_key.data();
    *key++ = '"';
    key = WriteSnakeCase(key, words);
    *key++ = '"';
    *key++ = ':';
    *key++ = ' ';
    cached.words = words;
    cached.size = static_cast<std::size_t>(key - cached.quoted_key.data());
  }
  std::memcpy(out, cached.quoted_key.data(), cached.quoted_key.size());
  return out + cached.size;
}

void JsonRenderer::Member(std::string_view words, bool snake) {
  constexpr std::size_t kIndentCopy = 64;
  static_assert(kSpaces.size() >= kIndentCopy);
  Room(kPieceRoom + words.size());
  Level& level = levels_.back();
  char* out = buffer_.data() + used_;
  if (level.has_members) {
    *out++ = ',';
  }
  *out++ = '\n';
  level.has_members = true;
  std::memcpy(out, kSpaces.data(), kIndentCopy);
  out += std::min(kIndentCopy, 2 * levels_.size());
  used_ = static_cast<std::size_t>(out - buffer_.data());
  if (level.shape != Shape::Object) {
    return;
  }
  if (snake) {
    used_ = static_cast<std::size_t>(QuotedSnakeCaseKey(out, words) - buffer_.data());
    return;
  }
  Put('"');
  Put(words);
  Put("\": ");
}

void JsonRenderer::Open(Shape shape) {
  Room(1);
  Put(shape == Shape::Object ? '{' : '[');
  levels_.push_back({shape, false});
}

void JsonRenderer::Close() {
  const Level level = levels_.back();
  levels_.pop_back();
  Room(kPieceRoom);
  if (level.has_members) {
    Put('\n');
    Put(kSpaces.substr(0, std::min(kSpaces.size(), 2 * levels_.size())));
  }
  Put(level.shape == Shape::Object ? '}' : ']');
}

namespace {

// Eight bytes that JSON takes as they are: printable ASCII, no quote and no
// backslash. Tested all at once, so plain text is copied eight bytes a time.
bool AllPlain(std::uint64_t bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const auto has_zero_byte = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  const bool high = (bytes & kHighs) != 0;
  const bool control = ((bytes - 0x20 * kOnes) & ~bytes & kHighs) != 0;
  return !high && !control && !has_zero_byte(bytes ^ ('"' * kOnes)) &&
         !has_zero_byte(bytes ^ ('\\' * kOnes)) && !has_zero_byte(bytes ^ (0x7F * kOnes));
}

}  // namespace

void JsonRenderer::WriteString(std::string_view cp437) {
  const auto& table = EncodedBytes();
  Room(1);
  Put('"');
  while (!cp437.empty()) {
    const std::string_view chunk = cp437.substr(0, kTextChunk);
    cp437.remove_prefix(chunk.size());
    Room(chunk.size() * sizeof(EncodedByte::bytes) + 1);
    char* out = buffer_.data() + used_;
    std::size_t i = 0;
    for (; i + 8 <= chunk.size(); i += 8) {
      std::uint64_t bytes = 0;
      std::memcpy(&bytes, chunk.data() + i, 8);
      if (!AllPlain(bytes)) {
        break;
      }
      std::memcpy(out, &bytes, 8);
      out += 8;
    }
    for (; i < chunk.size(); ++i) {
      const EncodedByte& encoded = table[static_cast<unsigned char>(chunk[i])];
      std::memcpy(out, encoded.bytes.data(), sizeof(encoded.bytes));
      out += encoded.size;
    }
    used_ = static_cast<std::size_t>(out - buffer_.data());
  }
  Room(1);
  Put('"');
}

void JsonRenderer::WriteNumber(std::int64_t number) {
  Room(kPieceRoom);
  const DecimalText digits = DecimalText::Signed(number);
  char* out = buffer_.data() + used_;
  for (const char c : digits.view()) {
    *out++ = c;
  }
  used_ = static_cast<std::size_t>(out - buffer_.data());
}

void JsonRenderer::WriteUnknown(std::int64_t stored) {
  Open(Shape::Object);
  Member("unknown", false);
  WriteNumber(stored);
  Close();
}

void JsonRenderer::WriteValue(const Value& value) {
  const auto code = static_cast<std::uint8_t>(value.number);
  switch (value.kind) {
    case ValueKind::Blank:
      Room(kPieceRoom);
      Put("null");
      return;
    case ValueKind::Unsigned:
    case ValueKind::Signed:
      WriteNumber(value.number);
      return;
    case ValueKind::Text:
      WriteString(value.text);
      return;
    case ValueKind::Character: {
      const char c = static_cast<char>(code);
      WriteString(std::string_view(&c, 1));
      return;
    }
    case ValueKind::Choice:
      WriteString(ChosenWord(value.text));
      return;
    case ValueKind::YesNo:
      if (code > 1) {
        WriteUnknown(code);
        return;
      }
      Room(kPieceRoom);
      Put(code == 1 ? "true" : "false");
      return;
    case ValueKind::NonZeroYes:
      Room(kPieceRoom);
      Put(code != 0 ? "true" : "false");
      return;
    case ValueKind::Colour: {
      const ShortText text = ColourText(code);
      if (ShowsUnknown(text, code)) {
        WriteUnknown(code);
        return;
      }
      Open(Shape::Object);
      Member("colour", false);
      WriteString(TrimRight(ColourText(code & 0x7F).view()));
      Member("blinking", false);
      Put(code >= 128 ? "true" : "false");
      Close();
      return;
    }
    case ValueKind::Address:
      Room(kPieceRoom);
      Put('"');
      WriteNumber(value.parts[0]);
      Put(':');
      WriteNumber(value.parts[1]);
      Put('/');
      WriteNumber(value.parts[2]);
      Put('.');
      WriteNumber(value.parts[3]);
      Put('"');
      return;
    case ValueKind::Version: {
      char text[32];
      const int size = std::snprintf(text, sizeof text, "%u.%u", value.parts[0], value.parts[1]);
      WriteString(std::string_view(text, static_cast<std::size_t>(size)));
      return;
    }
    case ValueKind::Unknown:
      WriteUnknown(code);
      return;
    default: {
      const ShortText text = CodedText(value.kind, code);
      if (ShowsUnknown(text, code)) {
        WriteUnknown(code);
      } else {
        WriteString(ChosenWord(text.view()));
      }
      return;
    }
  }
}

void JsonRenderer::Started(const HostDate& date, const HostTime& time) {
  buffer_.assign(kBufferSize, '\0');
  keys_.assign(kKeyCacheSize, CachedKey{});
  levels_.reserve(16);
  EncodedBytes();
  started_ = true;
  Put('{');
  levels_.push_back({Shape::Object, false});
  Member("generator", false);
  WriteString(kGenerator);
  Member("format", false);
  WriteNumber(kFormat);
  Member("started", false);
  WriteString(IsoLocalTime(date, time));
}

void JsonRenderer::HeadLine(std::string_view /*line*/, std::string_view key,
                            std::optional<std::string_view> value) {
  Member(key, false);
  if (value) {
    WriteString(*value);
  } else {
    Put("null");
  }
}

void JsonRenderer::OpenSectionsObject() {
  if (!sections_open_) {
    Member("sections", false);
    Open(Shape::Object);
    sections_open_ = true;
  }
}

void JsonRenderer::BeginSection(std::string_view title, Shape shape) {
  OpenSectionsObject();
  section_pending_ = true;
  pending_title_ = title;
  pending_shape_ = shape;
}

void JsonRenderer::OpenPendingSection() {
  if (section_pending_) {
    section_pending_ = false;
    Member(pending_title_, true);
    Open(pending_shape_);
  }
}

void JsonRenderer::EndSection() {
  OpenPendingSection();
  Close();
}

void JsonRenderer::BeginGroup(std::string_view key, Shape shape) {
  OpenPendingSection();
  Member(key, false);
  Open(shape);
}

void JsonRenderer::EndGroup() { Close(); }

void JsonRenderer::Labelled(std::string_view label, const Value& value) {
  OpenPendingSection();
  Member(label, true);
  WriteValue(value);
}

void JsonRenderer::Put(std::string_view key, const Value& value) {
  OpenPendingSection();
  Member(key, false);
  WriteValue(value);
}

void JsonRenderer::Access(std::span<const AccessColumn> columns, RecordView record) {
  OpenPendingSection();
  constexpr std::string_view kLetters[] = {"a", "b", "c", "d"};
  for (const AccessColumn& column : columns) {
    Member(column.level_label, true);
    Open(Shape::Object);
    Member("level", false);
    WriteNumber(record[column.level]);
    Member("flags", false);
    Open(Shape::Object);
    for (std::size_t set = 0; set < 4; ++set) {
      Member(kLetters[set], false);
      WriteString(FlagsText(record[column.flags[set]]).view());
    }
    Close();
    Close();
  }
}

void JsonRenderer::CloseDocument() {
  while (!levels_.empty()) {
    Close();
  }
  Room(1);
  Put('\n');
  Emit();
}

void JsonRenderer::Completed(std::string_view /*line*/, const HostDate& date,
                             const HostTime& time) {
  OpenSectionsObject();
  while (levels_.size() > 1) {
    Close();
  }
  Member("completed", false);
  WriteString(IsoLocalTime(date, time));
  CloseDocument();
  report_.Close();
}

void JsonRenderer::SaveAfterStop(const RunStop& stop) noexcept {
  // A report that cannot be written, or memory that ran out in the middle of
  // a member, leaves nothing to close: the bytes are saved as they are.
  const bool report_failed =
      stop.kind == StopKind::IoError && stop.location_segment == io_site::Report;
  try {
    if (started_ && !report_failed && stop.kind != StopKind::OutOfMemory) {
      section_pending_ = false;
      while (levels_.size() > 2) {
        Close();
      }
      OpenSectionsObject();
      Close();
      Member("stopped", false);
      Open(Shape::Object);
      Member("exit_code", false);
      WriteNumber(stop.exit_code);
      Member("runtime_error", false);
      if (stop.kind == StopKind::IoError) {
        WriteString(RuntimeErrorLine(stop).view());
      } else {
        Put("null");
      }
      Close();
      Member("completed", false);
      Put("null");
      CloseDocument();
    } else if (started_ && !report_failed) {
      Emit();
    }
  } catch (...) {
    // What reached the report writer is saved all the same.
  }
  report_.SaveAfterStop();
}

}  // namespace quillmark
