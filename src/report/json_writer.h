// A JSON document written piece by piece through the report writer: members
// and their separators, indentation by two spaces per level, strings from
// code page 437 to escaped UTF-8, numbers. It knows nothing of the report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "report/report_writer.h"
#include "report/section.h"

namespace quillmark {

// How a document is laid out: indented by two spaces per level, or on one
// line with no whitespace outside strings, as a line of JSON Lines.
enum class JsonLayout : std::uint8_t { Indented, Compact };

class JsonWriter {
 public:
  explicit JsonWriter(ReportWriter& report, JsonLayout layout = JsonLayout::Indented)
      : report_(report), compact_(layout == JsonLayout::Compact) {}

  // Makes the buffers ready and opens the document's object.
  void Begin();
  bool begun() const { return begun_; }
  // Open containers, the document's own object included.
  std::size_t depth() const { return levels_.size(); }

  // Starts the next member of the innermost container: separator, line
  // break, indent and, in an object, `"key": `. The key is plain ASCII.
  void Member(std::string_view key);
  void Open(Shape shape);
  void Close();
  // Closes every open container and ends the document with a line end.
  void Finish();

  void String(std::string_view cp437);
  // A list of the names whose bit is set in `bits`, bit 0 first: short
  // strings of printable ASCII that need no escape ("A1", "Sun"). At most 32
  // names of at most 8 characters.
  void PlainStringList(std::uint32_t bits, std::span<const std::string_view> names);
  // A short string of printable ASCII that needs no escape ("A1", "Sun"),
  // copied as it is.
  void PlainString(std::string_view ascii) {
    Room(kPieceRoom);
    Put('"');
    Put(ascii);
    Put('"');
  }
  void Number(std::int64_t number);
  // A literal: true, false or null.
  void Literal(std::string_view literal) {
    Room(kPieceRoom);
    Put(literal);
  }
  // Hands what is buffered to the report writer.
  void Emit();

 private:
  struct Level {
    Shape shape;
    bool has_members;
  };
  // Longest piece written after one check for room: a member's separator,
  // indent and key, or a number.
  static constexpr std::size_t kPieceRoom = 256;

  // The buffer in front of the report writer: room for `size` more bytes.
  void Room(std::size_t size) {
    if (used_ + size > buffer_.size()) {
      Emit();
    }
  }
  void Put(char c) { buffer_[used_++] = c; }
  // Short texts go through the report writer's copy in eight-byte moves.
  void Put(std::string_view text) {
    if (text.size() > 32) {
      PutLong(text);
      return;
    }
    used_ = static_cast<std::size_t>(CopyText(buffer_.data() + used_, text) - buffer_.data());
  }
  void PutLong(std::string_view text);

  static constexpr std::size_t kMostNames = 32;
  static constexpr std::size_t kLongestName = 8;
  static constexpr std::size_t kIndentCopy = 64;
  // A set name as written: separator, line end, indent, quotes and name.
  static constexpr std::size_t kPieceWidth = 80;
  static_assert(kPieceWidth >= 4 + kIndentCopy + kLongestName);
  // The pieces of the last list of names written, at its depth.
  struct NamePieces {
    const std::string_view* names = nullptr;
    std::size_t count = 0;
    // The depth they were laid out at.
    std::size_t depth = 0;
    std::array<std::array<char, kPieceWidth>, kMostNames> text;
    std::array<std::uint8_t, kMostNames> size;
    // The last list written of them, brackets and all.
    bool list_ready = false;
    std::uint32_t list_bits = 0;
    std::size_t list_size = 0;
    std::array<char, kMostNames * kPieceWidth + 96> list;
  };

  ReportWriter& report_;
  NamePieces pieces_;
  std::vector<Level> levels_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool begun_ = false;
  bool compact_ = false;
};

}  // namespace quillmark
