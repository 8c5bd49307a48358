#include "report/json_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp437.h"
#include "report/decimal.h"

namespace quillmark {
namespace {

// The writer's own buffer, handed to the report writer whenever it fills.
constexpr std::size_t kBufferSize = 960;
// Texts are encoded in chunks of this many bytes, each at most 8 out.
constexpr std::size_t kTextChunk = 64;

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

void JsonWriter::Begin() {
  buffer_.assign(kBufferSize, '\0');
  levels_.reserve(16);
  EncodedBytes();
  begun_ = true;
  Put('{');
  levels_.push_back({Shape::Object, false});
}

void JsonWriter::Emit() {
  report_.Text(std::string_view(buffer_.data(), used_));
  used_ = 0;
  report_.FlushWhenFull();
}

void JsonWriter::PutLong(std::string_view text) {
  if (text.size() > kPieceRoom) {
    Emit();
    report_.Text(text);
    return;
  }
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void JsonWriter::Member(std::string_view key) {
  static_assert(kSpaces.size() >= kIndentCopy);
  Room(kPieceRoom + key.size());
  Level& level = levels_.back();
  char* out = buffer_.data() + used_;
  if (level.has_members) {
    *out++ = ',';
  }
  level.has_members = true;
  if (!compact_) {
    *out++ = '\n';
    std::memcpy(out, kSpaces.data(), kIndentCopy);
    out += std::min(kIndentCopy, 2 * levels_.size());
  }
  used_ = static_cast<std::size_t>(out - buffer_.data());
  if (level.shape != Shape::Object) {
    return;
  }
  Put('"');
  Put(key);
  // Four bytes copied, the closing quote, the colon and the space, where
  // the byte after them is written over next (Room above left space).
  std::memcpy(buffer_.data() + used_, "\": ", 4);
  used_ += compact_ ? 2 : 3;
}

void JsonWriter::PlainStringList(std::uint32_t bits, std::span<const std::string_view> names) {
  const std::size_t count = std::min<std::size_t>(names.size(), kMostNames);
  const std::size_t indent = std::min(kIndentCopy, 2 * (levels_.size() + 1));
  // Each name's piece (separator, line end, indent, the name in quotes) is
  // laid out once for a list of names at an indent, then copied whole, a
  // fixed size, for every name written: a full board writes thousands.
  if (pieces_.names != names.data() || pieces_.count != count || pieces_.depth != levels_.size()) {
    pieces_.names = names.data();
    pieces_.count = count;
    pieces_.depth = levels_.size();
    pieces_.list_ready = false;
    for (std::size_t bit = 0; bit < count; ++bit) {
      char* const start = pieces_.text[bit].data();
      char* out = start;
      *out++ = ',';
      if (!compact_) {
        *out++ = '\n';
        out = std::fill_n(out, indent, ' ');
      }
      *out++ = '"';
      const std::string_view name = names[bit].substr(0, kLongestName);
      out = std::copy(name.begin(), name.end(), out);
      *out++ = '"';
      pieces_.size[bit] = static_cast<std::uint8_t>(out - start);
    }
  }
  if (count < kMostNames) {
    bits &= (std::uint32_t{1} << count) - 1;
  }
  // The whole list as written, kept for the next list of the same names at
  // the same indent: the areas of a board mostly share their flags.
  if (!pieces_.list_ready || pieces_.list_bits != bits) {
    pieces_.list_bits = bits;
    pieces_.list_ready = true;
    char* const start = pieces_.list.data();
    char* out = start;
    *out++ = '[';
    // The first name goes without the separator.
    std::size_t skip = 1;
    while (bits != 0) {
      const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
      bits &= bits - 1;
      std::memcpy(out, pieces_.text[bit].data() + skip, kPieceWidth - 1);
      out += pieces_.size[bit] - skip;
      skip = 0;
    }
    if (skip == 0 && !compact_) {
      *out++ = '\n';
      out = std::fill_n(out, std::min(kSpaces.size(), 2 * levels_.size()), ' ');
    }
    *out++ = ']';
    pieces_.list_size = static_cast<std::size_t>(out - start);
  }
  const std::string_view list(pieces_.list.data(), pieces_.list_size);
  if (list.size() <= kPieceRoom) {
    Room(list.size());
  }
  PutLong(list);
}

void JsonWriter::Open(Shape shape) {
  Room(1);
  Put(shape == Shape::Object ? '{' : '[');
  levels_.push_back({shape, false});
}

void JsonWriter::Close() {
  const Level level = levels_.back();
  levels_.pop_back();
  Room(kPieceRoom);
  if (level.has_members && !compact_) {
    Put('\n');
    Put(kSpaces.substr(0, std::min(kSpaces.size(), 2 * levels_.size())));
  }
  Put(level.shape == Shape::Object ? '}' : ']');
}

void JsonWriter::Finish() {
  while (!levels_.empty()) {
    Close();
  }
  Room(1);
  Put('\n');
  Emit();
}

void JsonWriter::String(std::string_view cp437) {
  const auto& table = EncodedBytes();
  Room(1);
  Put('"');
  while (!cp437.empty()) {
    const std::string_view chunk = cp437.substr(0, kTextChunk);
    cp437.remove_prefix(chunk.size());
    Room(chunk.size() * sizeof(EncodedByte::bytes) + 1);
    char* out = buffer_.data() + used_;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes a time where the processor has the instructions for it:
    // a byte is plain when it is above 0x1F as a signed byte (which leaves
    // out the bytes from 0x80 too) and is not a quote, a backslash or 0x7F.
    for (; i + 16 <= chunk.size(); i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk.data() + i));
      const __m128i printable = _mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F));
      const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
      if (_mm_movemask_epi8(_mm_andnot_si128(special, printable)) != 0xFFFF) {
        break;
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
      out += 16;
    }
#endif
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

void JsonWriter::Number(std::int64_t number) {
  Room(kPieceRoom);
  const DecimalText digits = DecimalText::Signed(number);
  // A fixed size, a few moves; the bytes after the digits are written over
  // next.
  static_assert(kPieceRoom >= DecimalText::kReadable);
  std::memcpy(buffer_.data() + used_, digits.data(), DecimalText::kReadable);
  used_ += digits.view().size();
}

}  // namespace quillmark
