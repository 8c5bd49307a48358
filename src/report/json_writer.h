// A JSON document written piece by piece straight into the report writer's
// buffer: members and their separators, indentation by two spaces per
// level, strings from code page 437 to escaped UTF-8, numbers. It knows
// nothing of the report.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "report/report_writer.h"
#include "report/section.h"

namespace quillmark {

// How a document is laid out: indented by two spaces per level, or on one
// line with no whitespace outside strings, as a line of JSON Lines.
enum class JsonLayout : std::uint8_t { Indented, Compact };

class JsonWriter {
 public:
  explicit JsonWriter(ReportWriter& report, JsonLayout layout = JsonLayout::Indented)
      : report_(report),
        compact_(layout == JsonLayout::Compact),
        colon_size_(layout == JsonLayout::Compact ? 2 : 3) {}

  // Makes the buffers ready and opens the document's object.
  void Begin();
  bool begun() const { return begun_; }
  // Open containers, the document's own object included.
  std::size_t depth() const { return depth_; }

  // Starts the next member of the innermost container: separator, line
  // break, indent and, in an object, `"key": `. The key is plain ASCII.
  // A full board writes thousands: the line end, the indent and the
  // opening quote come in one fixed-size copy of the line laid out when the
  // container was opened, the key and the colon after it.
  void Member(std::string_view key) {
    Room(kMemberRoom + key.size());
    char* out = out_;
    *out = ',';
    out += has_members_ ? 1 : 0;
    has_members_ = true;
    std::memcpy(out, line_.data(), kLineCopy);
    if (line_size_ > kLineCopy) [[unlikely]] {
      std::memcpy(out + kLineCopy, line_.data() + kLineCopy, line_.size() - kLineCopy);
    }
    out += line_size_;
    if (in_object_) {
      out = CopyText(out, key);
      // Four bytes copied, the closing quote, the colon and the space, where
      // the byte after them is written over next (Room above left space).
      std::memcpy(out, "\": ", 4);
      out += colon_size_;
    }
    out_ = out;
  }
  // Opens an object or an array as the value of the member just started.
  void Open(Shape shape) {
    // The levels first: memory running out there leaves no bracket unknown
    // to the close.
    if (depth_ == levels_size_) {
      GrowLevels();
    }
    Room(1);
    *out_++ = shape == Shape::Object ? '{' : '[';
    levels_[depth_++] = {in_object_, has_members_};
    in_object_ = shape == Shape::Object;
    has_members_ = false;
    LayOutLine();
  }
  void Close() {
    const Level outer = levels_[--depth_];
    Room(kPieceRoom);
    char* out = out_;
    if (has_members_ && !compact_) {
      // The line end and the indent of the container's own line.
      *out++ = '\n';
      std::memcpy(out, kSpaces.data(), kSpaces.size());
      out += std::min(kSpaces.size(), 2 * depth_);
    }
    *out++ = in_object_ ? '}' : ']';
    out_ = out;
    in_object_ = outer.in_object;
    has_members_ = outer.has_members;
    if (depth_ != 0) {
      LayOutLine();
    }
  }
  // Closes every open container and ends the document with a line end.
  void Finish();
  // Takes back the member just started whose value was never written
  // (memory ran out between the two), so that the document can be closed
  // without it: its separator, line and key went into this window in one
  // piece, and no value ends in the byte they end in.
  void DropUnwrittenMember();

  void String(std::string_view cp437);
  // A string already in UTF-8 (a name from the host, an environment
  // string), escaped as JSON needs and nothing more.
  void Utf8String(std::string_view utf8);
  // A list of the names whose bit is set in `bits`, bit 0 first: short
  // strings of printable ASCII that need no escape ("A1", "Sun"). At most 32
  // names of at most 8 characters.
  void PlainStringList(std::uint32_t bits, std::span<const std::string_view> names);
  // An object of two members, a number and a list of names as above:
  // {"number_key": number, "names_key": [...]}, written as Open, Member,
  // Number, Member, PlainStringList and Close would write it, from pieces
  // laid out once for the keys at a depth (a full board has one for each
  // of thousands of security levels). Keys of plain ASCII.
  void NumberAndNames(std::string_view number_key, std::int64_t number, std::string_view names_key,
                      std::uint32_t bits, std::span<const std::string_view> names);
  // The next member of the innermost container (`key` in an object), an
  // object of two members, a number and a literal (true, false or null):
  // {"number_key": number, "literal_key": literal}, written as Member, Open,
  // Member, Number, Member, Literal and Close would write it, from pieces
  // laid out once for the keys, the literal and the depth (most areas of a
  // board are their number and "not in use"). Keys of plain ASCII.
  void MemberNumberAndLiteral(std::string_view key, std::string_view number_key,
                              std::int64_t number, std::string_view literal_key,
                              std::string_view literal) {
    const PairPieces& pieces = pair_pieces_;
    if (pieces.number_key == number_key.data() && pieces.number_key_size == number_key.size() &&
        pieces.literal_key == literal_key.data() && pieces.literal_key_size == literal_key.size() &&
        pieces.literal == literal.data() && pieces.literal_size == literal.size() &&
        pieces.depth == depth_ && !in_object_) [[likely]] {
      PutPairEntry(number);
      return;
    }
    LayOutAndPutPair(key, number_key, number, literal_key, literal);
  }
  // A short string of printable ASCII that needs no escape ("A1", "Sun"),
  // copied as it is.
  void PlainString(std::string_view ascii) {
    Room(kPieceRoom);
    *out_++ = '"';
    Put(ascii);
    *out_++ = '"';
  }
  void Number(std::int64_t number) {
    Room(kPieceRoom);
    char* out = out_;
    auto magnitude = static_cast<std::uint64_t>(number);
    if (number < 0) {
      *out++ = '-';
      magnitude = 0 - magnitude;
    }
    out_ = Digits(out, magnitude);
  }
  // A literal: true, false or null.
  void Literal(std::string_view literal) {
    Room(kPieceRoom);
    Put(literal);
  }
  // Hands what is written to the report writer.
  void Emit() {
    const auto used = static_cast<std::size_t>(out_ - start_);
    // Cleared first: a failing write throws from Commit, and a later
    // Room then asks for a new window.
    start_ = out_ = end_ = nullptr;
    report_.Commit(used);
  }

  // `value` in decimal at `out`; returns the end. Writes at most 20 bytes.
  static char* Digits(char* out, std::uint64_t value);

 private:
  // The state of an enclosing container while an inner one is open.
  struct Level {
    bool in_object;
    bool has_members;
  };
  // Longest piece written after one check for room: a literal, a number,
  // a short plain string.
  static constexpr std::size_t kPieceRoom = 256;
  // A member's separator, its line copied whole and the colon's four bytes;
  // the key comes on top.
  static constexpr std::size_t kMemberRoom = 96;
  // The writer writes straight into the report writer's buffer, in windows
  // of all the room the buffer has, at least this many bytes: the report
  // writer always has that much room after handing on a block, so a window
  // never makes it grow.
  static constexpr std::size_t kWindow = 1024;

  // Room for `size` more bytes in the window.
  void Room(std::size_t size) {
    if (static_cast<std::size_t>(end_ - out_) < size) {
      NewWindow(size);
    }
  }
  // Out of line: the callers stay small.
  [[gnu::noinline]] void NewWindow(std::size_t size);
  [[gnu::noinline]] void GrowLevels();
  // A string that is long or needs escapes, in chunks.
  [[gnu::noinline]] void EscapedString(std::string_view cp437);
  // Short texts go through the report writer's copy in eight-byte moves.
  void Put(std::string_view text) {
    if (text.size() > 32) {
      PutLong(text);
      return;
    }
    out_ = CopyText(out_, text);
  }
  // A text of any length: whole when the window has room (the common case,
  // a list of names), in the library's copy, which moves more bytes an
  // instruction than an inlined one; else in pieces that fit a window.
  void PutLong(std::string_view text) {
    if (text.size() <= static_cast<std::size_t>(end_ - out_)) {
      std::memcpy(out_, text.data(), text.size());
      out_ += text.size();
      return;
    }
    PutLongInWindows(text);
  }
  [[gnu::noinline]] void PutLongInWindows(std::string_view text);
  // The pieces and the whole list of PlainStringList, when they change.
  [[gnu::noinline]] void LayOutNamePieces(std::span<const std::string_view> names);
  [[gnu::noinline]] void LayOutNameList(std::uint32_t bits);
  // A piece's start as Member lays it out after `first` ("{" or ","): the
  // member's line at `indent`, its key, the colon; and a closing brace's
  // line at `indent`. Each returns the end of what it put at `out`.
  char* PutMemberStart(char* out, char first, std::string_view key, std::size_t indent) const;
  char* PutCloseBrace(char* out, std::size_t indent) const;
  // The pieces of NumberAndNames' object and what follows its number.
  [[gnu::noinline]] void LayOutObjectPieces(std::string_view number_key,
                                            std::string_view names_key);
  [[gnu::noinline]] void LayOutObjectTail(std::uint32_t bits,
                                          std::span<const std::string_view> names);
  [[gnu::noinline]] void LayOutPairPieces(std::string_view number_key, std::string_view literal_key,
                                          std::string_view literal);
  // An entry of an array from the pieces laid out for it. One look for
  // room, for all of it: nothing after it can stop the writing half-way, so
  // the object needs no level of its own. The head starts with the
  // separator, which the first entry has not.
  void PutPairEntry(std::int64_t number) {
    const PairPieces& pieces = pair_pieces_;
    Room(pieces.head.size() + 24 + pieces.tail.size());
    const std::size_t separator = has_members_ ? 0 : 1;
    has_members_ = true;
    char* out = CopyText(
        out_, std::string_view(pieces.head.data() + separator, pieces.head_size - separator));
    auto magnitude = static_cast<std::uint64_t>(number);
    if (number < 0) {
      *out++ = '-';
      magnitude = 0 - magnitude;
    }
    out = Digits(out, magnitude);
    out_ = CopyText(out, std::string_view(pieces.tail.data(), pieces.tail_size));
  }
  [[gnu::noinline]] void LayOutAndPutPair(std::string_view key, std::string_view number_key,
                                          std::int64_t number, std::string_view literal_key,
                                          std::string_view literal);
  [[gnu::noinline]] void NumberAndLiteralInPieces(std::string_view number_key, std::int64_t number,
                                                  std::string_view literal_key,
                                                  std::string_view literal);
  // The member line of the innermost container, after it was opened or an
  // inner one closed: the quote moved to the end of the indent.
  void LayOutLine() {
    if (compact_) {
      line_size_ = in_object_ ? 1 : 0;
      return;
    }
    const std::size_t indent = std::min(kIndentCopy, 2 * depth_);
    line_[quote_at_] = ' ';
    quote_at_ = 1 + indent;
    line_[quote_at_] = '"';
    line_size_ = 1 + indent + (in_object_ ? 1 : 0);
  }

  static constexpr std::string_view kSpaces =
      "                                                                                ";
  static constexpr std::size_t kMostNames = 32;
  static constexpr std::size_t kLongestName = 8;
  static constexpr std::size_t kIndentCopy = 64;
  // A set name as written: separator, line end, indent, quotes and name.
  static constexpr std::size_t kPieceWidth = 80;
  static_assert(kPieceWidth >= 4 + kIndentCopy + kLongestName);
  // The member line: line end, indent and the key's opening quote; copied
  // in a first move of kLineCopy bytes and, for a deep indent, a second.
  static constexpr std::size_t kLineCopy = 32;
  static_assert(kMemberRoom >= 1 + 80 + 4);
  // The fixed pieces of the last NumberAndNames object written: its opening
  // with the first key, the separator with the second, and its closing.
  static constexpr std::size_t kLongestPieceKey = 32;
  static constexpr std::size_t kObjectPiece = 112;
  static_assert(kObjectPiece >= 2 + kIndentCopy + 1 + kLongestPieceKey + 3);
  struct ObjectPieces {
    const char* number_key = nullptr;
    std::size_t number_key_size = 0;
    const char* names_key = nullptr;
    std::size_t names_key_size = 0;
    std::size_t depth = 0;
    std::array<std::array<char, kObjectPiece>, 3> text;
    std::array<std::size_t, 3> size{};
    // All that follows the number, as written last: the second key, the
    // list and the closing, for the same names and bits (a board's areas
    // mostly share their security).
    bool tail_ready = false;
    const std::string_view* tail_names = nullptr;
    std::size_t tail_count = 0;
    std::uint32_t tail_bits = 0;
    std::size_t tail_size = 0;
    std::array<char, 2 * kObjectPiece + kMostNames * kPieceWidth + 96> tail;
  };
  // The pieces of the last MemberNumberAndLiteral object written: its
  // opening with the first key (in an array, after the separator and the
  // member line), and all that follows the number.
  struct PairPieces {
    const char* number_key = nullptr;
    std::size_t number_key_size = 0;
    const char* literal_key = nullptr;
    std::size_t literal_key_size = 0;
    const char* literal = nullptr;
    std::size_t literal_size = 0;
    std::size_t depth = 0;
    std::size_t head_size = 0;
    std::array<char, 2 * kObjectPiece> head;
    std::size_t tail_size = 0;
    std::array<char, 2 * kObjectPiece> tail;
  };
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
  // The window: from start_ (not yet handed on) to end_, written up to out_.
  char* start_ = nullptr;
  char* out_ = nullptr;
  char* end_ = nullptr;
  // The innermost container.
  bool in_object_ = false;
  bool has_members_ = false;
  // Its member line: "\n", the indent and the key's quote (in an object),
  // or only the quote in the compact layout; line_size_ bytes of it count.
  std::size_t line_size_ = 0;
  std::size_t quote_at_ = 0;
  std::array<char, 80> line_{};
  bool begun_ = false;
  bool compact_ = false;
  // A key's closing quote and colon, and in the indented layout a space.
  std::size_t colon_size_ = 3;
  // The enclosing containers, outermost first, depth_ of them; the first
  // stands for the document's outside.
  std::unique_ptr<Level[]> levels_;
  std::size_t levels_size_ = 0;
  std::size_t depth_ = 0;
  NamePieces pieces_;
  ObjectPieces object_pieces_;
  PairPieces pair_pieces_;
};

}  // namespace quillmark
