#include "report/json_renderer.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "console/cp437.h"
#include "report/decimal.h"
#include "report/formatters.h"
#include "report/rows.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

constexpr std::size_t kScratchSize = 4096;
// Room kept free in the scratch buffer for one piece of a member.
constexpr std::size_t kPieceRoom = 512;
constexpr std::string_view kGenerator = "Quillmark 1.00";
constexpr int kFormat = 1;

// A code page 437 byte as it goes into a JSON string: its character in
// UTF-8, escaped where JSON wants it. Eight bytes are always copied.
struct EncodedByte {
  std::array<char, 8> bytes{};
  std::uint8_t size = 0;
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
    entry.size = static_cast<std::uint8_t>(escaped.size());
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

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return text;
}

// Writes into a buffer that the caller keeps large enough.
class Cursor {
 public:
  explicit Cursor(char* at) : at_(at) {}
  char* at() const { return at_; }
  void Put(char c) { *at_++ = c; }
  void Put(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void SnakeCase(std::string_view words) {
    bool gap = false;
    bool any = false;
    for (const char c : words) {
      if (!IsKeyCharacter(c)) {
        gap = true;
        continue;
      }
      if (gap && any) {
        *at_++ = '_';
      }
      *at_++ = Lower(c);
      gap = false;
      any = true;
    }
  }

 private:
  char* at_;
};

}  // namespace

std::string SnakeCaseKey(std::string_view words) {
  std::string key(words.size(), '\0');
  Cursor cursor(key.data());
  cursor.SnakeCase(words);
  key.resize(static_cast<std::size_t>(cursor.at() - key.data()));
  return key;
}

std::string_view ChosenWord(std::string_view choice_text) {
  const std::size_t bracket = choice_text.find('[');
  return TrimRight(choice_text.substr(0, bracket));
}

std::string IsoLocalTime(const HostDate& date, const HostTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month,
                date.day, time.hour, time.minute, time.second);
  return text;
}

JsonRenderer::JsonRenderer(ReportWriter& report) : report_(report), scratch_(kScratchSize, '\0') {
  levels_.reserve(16);
  EncodedBytes();
}

// A member is assembled in the scratch buffer and handed to the report
// writer whole; the buffer is flushed in blocks like the text report.
namespace {

class MemberWriter {
 public:
  MemberWriter(std::string& scratch, ReportWriter& report)
      : scratch_(scratch), report_(report), cursor_(scratch.data()) {}
  MemberWriter(const MemberWriter&) = delete;
  MemberWriter& operator=(const MemberWriter&) = delete;
  ~MemberWriter() { Emit(); }

  Cursor& cursor() {
    if (Used() > kScratchSize - kPieceRoom) {
      Emit();
    }
    return cursor_;
  }
  void Emit() {
    report_.Text(std::string_view(scratch_.data(), Used()));
    cursor_ = Cursor(scratch_.data());
  }

 private:
  std::size_t Used() const { return static_cast<std::size_t>(cursor_.at() - scratch_.data()); }

  std::string& scratch_;
  ReportWriter& report_;
  Cursor cursor_;
};

}  // namespace

void JsonRenderer::Member(std::string_view key, bool snake) {
  static constexpr std::string_view kSpaces =
      "                                                                                ";
  Level& level = levels_.back();
  MemberWriter writer(scratch_, report_);
  Cursor& out = writer.cursor();
  out.Put(level.has_members ? std::string_view(",\n") : std::string_view("\n"));
  level.has_members = true;
  out.Put(kSpaces.substr(0, std::min(kSpaces.size(), 2 * levels_.size())));
  if (level.shape == Shape::Object) {
    out.Put('"');
    if (snake) {
      out.SnakeCase(key);
    } else {
      out.Put(key);
    }
    out.Put("\": ");
  }
}

void JsonRenderer::Open(Shape shape) {
  report_.Char(shape == Shape::Object ? '{' : '[');
  levels_.push_back({shape, false});
}

void JsonRenderer::Close() {
  static constexpr std::string_view kSpaces =
      "                                                                                ";
  const Level level = levels_.back();
  levels_.pop_back();
  if (level.has_members) {
    report_.Char('\n');
    report_.Text(kSpaces.substr(0, std::min(kSpaces.size(), 2 * levels_.size())));
  }
  report_.Char(level.shape == Shape::Object ? '}' : ']');
  report_.FlushWhenFull();
}

void JsonRenderer::WriteString(std::string_view cp437) {
  const auto& table = EncodedBytes();
  MemberWriter writer(scratch_, report_);
  writer.cursor().Put('"');
  for (const char c : cp437) {
    Cursor& out = writer.cursor();
    const EncodedByte& encoded = table[static_cast<unsigned char>(c)];
    char* at = out.at();
    std::memcpy(at, encoded.bytes.data(), encoded.bytes.size());
    out = Cursor(at + encoded.size);
  }
  writer.cursor().Put('"');
}

void JsonRenderer::WriteUnknown(std::int64_t stored) {
  Open(Shape::Object);
  Member("unknown", false);
  report_.Text(DecimalText::Signed(stored).view());
  Close();
}

void JsonRenderer::WriteValue(const Value& value) {
  const auto code = static_cast<std::uint8_t>(value.number);
  switch (value.kind) {
    case ValueKind::Blank:
      report_.Text("null");
      return;
    case ValueKind::Unsigned:
    case ValueKind::Signed:
      report_.Text(DecimalText::Signed(value.number).view());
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
      } else {
        report_.Text(code == 1 ? "true" : "false");
      }
      return;
    case ValueKind::NonZeroYes:
      report_.Text(code != 0 ? "true" : "false");
      return;
    case ValueKind::Colour:
      if (ColourText(code).view() == UnknownValueText(code).view()) {
        WriteUnknown(code);
        return;
      }
      Open(Shape::Object);
      Member("colour", false);
      WriteString(TrimRight(ColourText(code & 0x7F).view()));
      Member("blinking", false);
      report_.Text(code >= 128 ? "true" : "false");
      Close();
      return;
    case ValueKind::Address: {
      char text[32];
      const int size = std::snprintf(text, sizeof text, "%u:%u/%u.%u", value.parts[0],
                                     value.parts[1], value.parts[2], value.parts[3]);
      WriteString(std::string_view(text, static_cast<std::size_t>(size)));
      return;
    }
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
      if (text.view() == UnknownValueText(code).view()) {
        WriteUnknown(code);
      } else {
        WriteString(ChosenWord(text.view()));
      }
      return;
    }
  }
}

void JsonRenderer::Started(const HostDate& date, const HostTime& time) {
  report_.Char('{');
  levels_.push_back({Shape::Object, false});
  started_ = true;
  Member("generator", false);
  WriteString(kGenerator);
  Member("format", false);
  report_.Text(DecimalText(kFormat).view());
  Member("started", false);
  WriteString(IsoLocalTime(date, time));
}

void JsonRenderer::HeadLine(std::string_view /*line*/, std::string_view key,
                            std::optional<std::string_view> value) {
  Member(key, false);
  if (value) {
    WriteString(*value);
  } else {
    report_.Text("null");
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
    report_.Text(DecimalText(record[column.level]).view());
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
  while (levels_.size() > 1) {
    Close();
  }
  Close();
  report_.Char('\n');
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
  const bool report_failed = stop.kind == StopKind::IoError && stop.location_segment == io_site::Report;
  if (started_ && !report_failed && stop.kind != StopKind::OutOfMemory) {
    try {
      section_pending_ = false;
      while (levels_.size() > 2) {
        Close();
      }
      OpenSectionsObject();
      Close();
      Member("stopped", false);
      Open(Shape::Object);
      Member("exit_code", false);
      report_.Text(DecimalText::Signed(stop.exit_code).view());
      Member("runtime_error", false);
      if (stop.kind == StopKind::IoError) {
        WriteString(RuntimeErrorLine(stop).view());
      } else {
        report_.Text("null");
      }
      Close();
      Member("completed", false);
      report_.Text("null");
      CloseDocument();
    } catch (...) {
      // What is buffered is saved all the same.
    }
  }
  report_.SaveAfterStop();
}

}  // namespace quillmark
