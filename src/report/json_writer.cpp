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

// Texts are encoded in chunks of this many bytes, each at most 8 out: room
// for a chunk stays within a window's least size.
constexpr std::size_t kTextChunk = 120;

// A code page 437 byte as it goes into a JSON string: its character in
// UTF-8, escaped where JSON wants it. Eight bytes are always copied.
struct EncodedByte {
  std::array<char, 8> bytes{};
  std::size_t size = 0;
};

// The form of a byte that is neither a quote nor a backslash nor printable
// ASCII, made the first time the byte is met: a board's texts seldom hold
// more than a few such bytes, and converting all 256 would cost more than
// the rest of a small board's strings. (A cache of a fixed function; the
// program writes from one thread.)
const EncodedByte& EncodedFor(char c) {
  static std::array<EncodedByte, 256> table;
  EncodedByte& entry = table[static_cast<unsigned char>(c)];
  if (entry.size == 0) {
    std::string utf8;
    AppendCp437ByteAsUtf8(utf8, c);
    if (utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(utf8[0]));
      std::memcpy(entry.bytes.data(), hex, 6);
      entry.size = 6;
    } else if (utf8 == "\"" || utf8 == "\\") {
      entry.bytes[0] = '\\';
      entry.bytes[1] = utf8[0];
      entry.size = 2;
    } else {
      const std::size_t size = std::min(utf8.size(), entry.bytes.size());
      std::memcpy(entry.bytes.data(), utf8.data(), size);
      entry.size = size;
    }
  }
  return entry;
}

#if defined(__SSE2__)
// The bytes of `bytes` that JSON does not take as they are: below 0x20 as
// signed bytes (which takes in the bytes from 0x80 too), a quote, a
// backslash, 0x7F.
__m128i NotPlain(__m128i bytes) {
  const __m128i control = _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));
  const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
  const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
  const __m128i rubout = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F));
  return _mm_or_si128(_mm_or_si128(control, quote), _mm_or_si128(backslash, rubout));
}

// Not zero in each byte of `bytes` that JSON does not take as it is, in
// fewer steps than NotPlain where only "any?" is asked: a byte less 0x20
// is above 0x5E (unsigned) unless it was printable ASCII.
__m128i Unplain(__m128i bytes) {
  const __m128i outside =
      _mm_subs_epu8(_mm_sub_epi8(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8(0x5E));
  const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
  const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
  return _mm_or_si128(outside, _mm_or_si128(quote, backslash));
}

bool AllZero(__m128i bytes) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())) == 0xFFFF;
}
#endif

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

bool PlainByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\';
}

// Copies `text` to `out` when every byte of it goes into a JSON string as
// it is, in a few moves that may overlap; returns whether it did. Bytes
// are written past the text's end (at most 16) either way.
bool CopyIfPlain(char* out, std::string_view text) {
  const char* const in = text.data();
  const std::size_t size = text.size();
#if defined(__SSE2__)
  if (size >= 16) {
    __m128i bad = _mm_setzero_si128();
    for (std::size_t at = 0; at + 16 < size; at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
      bad = _mm_or_si128(bad, Unplain(bytes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), bytes);
    }
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + size - 16));
    bad = _mm_or_si128(bad, Unplain(last));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size - 16), last);
    return AllZero(bad);
  }
  if (size >= 4) {
    // The first and the last eight (or four) bytes, checked together.
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    const std::size_t part = size >= 8 ? 8 : 4;
    std::memcpy(&first, in, part);
    std::memcpy(&last, in + size - part, part);
    std::memcpy(out, &first, part);
    std::memcpy(out + size - part, &last, part);
    // The unused bytes of a four-byte part are zero, taken for plain here.
    const __m128i bytes =
        _mm_set_epi64x(static_cast<std::int64_t>(last), static_cast<std::int64_t>(first));
    const __m128i used = part == 8 ? _mm_set1_epi8(-1) : _mm_set_epi32(0, -1, 0, -1);
    return AllZero(_mm_and_si128(Unplain(bytes), used));
  }
#else
  if (size >= 8) {
    std::uint64_t bytes = 0;
    bool plain = true;
    for (std::size_t at = 0; at + 8 < size; at += 8) {
      std::memcpy(&bytes, in + at, 8);
      plain = plain && AllPlain(bytes);
      std::memcpy(out + at, &bytes, 8);
    }
    std::memcpy(&bytes, in + size - 8, 8);
    std::memcpy(out + size - 8, &bytes, 8);
    return plain && AllPlain(bytes);
  }
#endif
  bool plain = true;
  for (std::size_t at = 0; at < size; ++at) {
    plain = plain && PlainByte(in[at]);
    out[at] = in[at];
  }
  return plain;
}

// A byte that is not copied as it is: a quote or a backslash escaped, any
// other in its UTF-8 form. Eight bytes are written.
char* PutEncoded(char* out, char c) {
  if (c == '"' || c == '\\') {
    out[0] = '\\';
    out[1] = c;
    return out + 2;
  }
  const EncodedByte& encoded = EncodedFor(c);
  std::memcpy(out, encoded.bytes.data(), sizeof(encoded.bytes));
  return out + encoded.size;
}

constexpr std::array<std::uint64_t, 20> MakePowersOfTen() {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}
constexpr std::array<std::uint64_t, 20> kPowersOfTen = MakePowersOfTen();

}  // namespace

char* JsonWriter::Digits(char* out, std::uint64_t value) {
  if (value < 100) {
    if (value < 10) {
      *out = static_cast<char>('0' + value);
      return out + 1;
    }
    std::memcpy(out, &kDecimalDigitPairs[2 * value], 2);
    return out + 2;
  }
  // Up to five digits, the words and bytes of a record: the number as a
  // fraction of 100 or 10,000 in 32.32 fixed point (the reciprocal rounded
  // up, exact for every number below 100,000), whose whole part is the
  // first digit or two, then each two digits more a multiplication by 100.
  if (value < 100000) {
    constexpr std::uint64_t kHundredth = (std::uint64_t{1} << 32) / 100 + 1;
    constexpr std::uint64_t kTenThousandth = (std::uint64_t{1} << 32) / 10000 + 1;
    const auto next_pair = [](std::uint64_t fraction) { return (fraction & 0xFFFFFFFFu) * 100; };
    std::uint64_t fraction = 0;
    char* at = out;
    if (value < 10000) {
      fraction = value * kHundredth;
      if (value < 1000) {
        *at++ = static_cast<char>('0' + (fraction >> 32));
      } else {
        std::memcpy(at, &kDecimalDigitPairs[2 * (fraction >> 32)], 2);
        at += 2;
      }
    } else {
      fraction = value * kTenThousandth;
      *at++ = static_cast<char>('0' + (fraction >> 32));
      fraction = next_pair(fraction);
      std::memcpy(at, &kDecimalDigitPairs[2 * (fraction >> 32)], 2);
      at += 2;
    }
    fraction = next_pair(fraction);
    std::memcpy(at, &kDecimalDigitPairs[2 * (fraction >> 32)], 2);
    return at + 2;
  }
  // The number of digits from the number of bits (1233 / 4096 is just over
  // log10 2), less one where the value is below that power of ten. Setting
  // bit 0 changes no count and keeps zero at one digit.
  const std::uint64_t odd = value | 1;
  const auto estimate = static_cast<std::size_t>((64 - std::countl_zero(odd)) * 1233 >> 12);
  const std::size_t count = estimate + (odd >= kPowersOfTen[estimate] ? 1 : 0);
  char* const end = out + count;
  char* at = end;
  while (value > 0xFFFFFFFFu) {
    const auto pair = static_cast<std::size_t>(value % 100);
    value /= 100;
    at -= 2;
    std::memcpy(at, &kDecimalDigitPairs[std::size_t{2} * pair], 2);
  }
  // The rest in 32 bits, where a division by 100 costs less.
  auto rest = static_cast<std::uint32_t>(value);
  while (rest >= 100) {
    const std::uint32_t pair = rest % 100;
    rest /= 100;
    at -= 2;
    std::memcpy(at, &kDecimalDigitPairs[std::size_t{2} * pair], 2);
  }
  if (rest >= 10) {
    std::memcpy(at - 2, &kDecimalDigitPairs[std::size_t{2} * rest], 2);
  } else {
    at[-1] = static_cast<char>('0' + rest);
  }
  return end;
}

void JsonWriter::Begin() {
  // Every string is converted from code page 437, whose NUL is a space;
  // keys, literals and plain strings are the program's own ASCII.
  report_.HoldsNoNul();
  depth_ = 0;
  if (levels_size_ == 0) {
    GrowLevels();
  }
  begun_ = true;
  start_ = out_ = end_ = nullptr;
  line_.fill(' ');
  line_[0] = compact_ ? '"' : '\n';
  quote_at_ = 1;
  Room(1);
  *out_++ = '{';
  // The outside of the document, then its object.
  levels_[depth_++] = {false, false};
  in_object_ = true;
  has_members_ = false;
  LayOutLine();
}

void JsonWriter::GrowLevels() {
  const std::size_t size = std::max<std::size_t>(16, 2 * levels_size_);
  auto grown = std::make_unique<Level[]>(size);
  std::copy_n(levels_.get(), depth_, grown.get());
  levels_ = std::move(grown);
  levels_size_ = size;
}

void JsonWriter::DropUnwrittenMember() {
  const char key_end = compact_ ? (in_object_ ? ':' : ',') : ' ';
  if (out_ == nullptr || out_ == start_ || out_[-1] != key_end) {
    return;
  }
  char* at = out_;
  if (in_object_) {
    // The colon (and its space), the key's closing quote, the key, its
    // opening quote.
    for (int quotes = 0; quotes < 2 && at > start_; --at) {
      quotes += at[-1] == '"' ? 1 : 0;
    }
  }
  while (at > start_ && (at[-1] == ' ' || at[-1] == '\n')) {
    --at;
  }
  if (at > start_ && at[-1] == ',') {
    --at;
  } else {
    has_members_ = false;
  }
  out_ = at;
}

void JsonWriter::NewWindow(std::size_t size) {
  Emit();
  start_ = report_.Reserve(std::max(size, kWindow));
  out_ = start_;
  end_ = start_ + report_.Reserved();
}

void JsonWriter::PutLongInWindows(std::string_view text) {
  if (text.size() <= kWindow) {
    NewWindow(text.size());
  }
  while (text.size() > static_cast<std::size_t>(end_ - out_)) {
    const std::string_view piece = text.substr(0, kWindow / 2);
    text.remove_prefix(piece.size());
    Room(piece.size());
    std::memcpy(out_, piece.data(), piece.size());
    out_ += piece.size();
  }
  std::memcpy(out_, text.data(), text.size());
  out_ += text.size();
}

void JsonWriter::PlainStringList(std::uint32_t bits, std::span<const std::string_view> names) {
  const std::size_t count = std::min<std::size_t>(names.size(), kMostNames);
  if (pieces_.names != names.data() || pieces_.count != count || pieces_.depth != depth()) {
    LayOutNamePieces(names.first(count));
  }
  if (count < kMostNames) {
    bits &= (std::uint32_t{1} << count) - 1;
  }
  // The whole list as written, kept for the next list of the same names at
  // the same indent: the areas of a board mostly share their flags.
  if (!pieces_.list_ready || pieces_.list_bits != bits) {
    LayOutNameList(bits);
  }
  PutLong(std::string_view(pieces_.list.data(), pieces_.list_size));
}

void JsonWriter::LayOutNamePieces(std::span<const std::string_view> names) {
  // Each name's piece (separator, line end, indent, the name in quotes) is
  // laid out once for a list of names at an indent, then copied whole, a
  // fixed size, for every name written: a full board writes thousands.
  const std::size_t indent = std::min(kIndentCopy, 2 * (depth() + 1));
  pieces_.names = names.data();
  pieces_.count = names.size();
  pieces_.depth = depth();
  pieces_.list_ready = false;
  for (std::size_t bit = 0; bit < names.size(); ++bit) {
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

void JsonWriter::LayOutNameList(std::uint32_t bits) {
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
    out = std::fill_n(out, std::min(kSpaces.size(), 2 * depth()), ' ');
  }
  *out++ = ']';
  pieces_.list_size = static_cast<std::size_t>(out - start);
}

void JsonWriter::NumberAndNames(std::string_view number_key, std::int64_t number,
                                std::string_view names_key, std::uint32_t bits,
                                std::span<const std::string_view> names) {
  ObjectPieces& pieces = object_pieces_;
  if (number_key.size() > kLongestPieceKey || names_key.size() > kLongestPieceKey) {
    Open(Shape::Object);
    Member(number_key);
    Number(number);
    Member(names_key);
    PlainStringList(bits, names);
    Close();
    return;
  }
  if (pieces.number_key != number_key.data() || pieces.number_key_size != number_key.size() ||
      pieces.names_key != names_key.data() || pieces.names_key_size != names_key.size() ||
      pieces.depth != depth_) {
    LayOutObjectPieces(number_key, names_key);
  }
  // Fixed-size moves: Room leaves space for the whole of the piece.
  static_assert(kPieceRoom >= kObjectPiece + 24);
  Room(kPieceRoom);
  std::memcpy(out_, pieces.text[0].data(), kLineCopy);
  if (pieces.size[0] > kLineCopy) {
    std::memcpy(out_ + kLineCopy, pieces.text[0].data() + kLineCopy, kObjectPiece - kLineCopy);
  }
  out_ += pieces.size[0];
  // The object open from here on, as Open and Member leave it, so that a
  // stop in the middle closes it as it would any other; its member line is
  // not needed.
  if (depth_ == levels_size_) {
    GrowLevels();
  }
  levels_[depth_++] = {in_object_, has_members_};
  in_object_ = true;
  has_members_ = true;
  Number(number);
  const std::size_t count = std::min<std::size_t>(names.size(), kMostNames);
  if (count < kMostNames) {
    bits &= (std::uint32_t{1} << count) - 1;
  }
  if (!pieces.tail_ready || pieces.tail_bits != bits || pieces.tail_names != names.data() ||
      pieces.tail_count != count) {
    LayOutObjectTail(bits, names.first(count));
  }
  // The rest in one copy. A window never makes the report's buffer grow, so
  // only a failing write stops it half-way, and that saves the bytes as
  // they are.
  PutLong(std::string_view(pieces.tail.data(), pieces.tail_size));
  const Level outer = levels_[--depth_];
  in_object_ = outer.in_object;
  has_members_ = outer.has_members;
}

void JsonWriter::LayOutAndPutPair(std::string_view key, std::string_view number_key,
                                  std::int64_t number, std::string_view literal_key,
                                  std::string_view literal) {
  constexpr std::size_t kLongestLiteral = 5;
  if (in_object_ || number_key.size() > kLongestPieceKey || literal_key.size() > kLongestPieceKey ||
      literal.size() > kLongestLiteral) {
    Member(key);
    NumberAndLiteralInPieces(number_key, number, literal_key, literal);
    return;
  }
  LayOutPairPieces(number_key, literal_key, literal);
  PutPairEntry(number);
}

// The object alone, after its member's key.
void JsonWriter::NumberAndLiteralInPieces(std::string_view number_key, std::int64_t number,
                                          std::string_view literal_key, std::string_view literal) {
  Open(Shape::Object);
  Member(number_key);
  Number(number);
  Member(literal_key);
  Literal(literal);
  Close();
}

void JsonWriter::LayOutPairPieces(std::string_view number_key, std::string_view literal_key,
                                  std::string_view literal) {
  // Called in an array, as an entry starts.
  PairPieces& pieces = pair_pieces_;
  pieces.number_key = number_key.data();
  pieces.number_key_size = number_key.size();
  pieces.literal_key = literal_key.data();
  pieces.literal_key_size = literal_key.size();
  pieces.literal = literal.data();
  pieces.literal_size = literal.size();
  pieces.depth = depth_;
  // As Member, Open, Member and Close lay them out: the entry's separator
  // and member line, the members' indent one level in, the closing brace's
  // at this level.
  const std::size_t member_indent = std::min(kIndentCopy, 2 * (depth_ + 1));
  const std::size_t close_indent = std::min(kSpaces.size(), 2 * depth_);
  char* head = pieces.head.data();
  *head++ = ',';
  head = std::copy_n(line_.data(), line_size_, head);
  pieces.head_size = static_cast<std::size_t>(PutMemberStart(head, '{', number_key, member_indent) -
                                              pieces.head.data());
  char* out = PutMemberStart(pieces.tail.data(), ',', literal_key, member_indent);
  out = std::copy(literal.begin(), literal.end(), out);
  pieces.tail_size =
      static_cast<std::size_t>(PutCloseBrace(out, close_indent) - pieces.tail.data());
}

char* JsonWriter::PutMemberStart(char* out, char first, std::string_view key,
                                 std::size_t indent) const {
  *out++ = first;
  if (!compact_) {
    *out++ = '\n';
    out = std::fill_n(out, indent, ' ');
  }
  *out++ = '"';
  out = std::copy(key.begin(), key.end(), out);
  *out++ = '"';
  *out++ = ':';
  if (!compact_) {
    *out++ = ' ';
  }
  return out;
}

char* JsonWriter::PutCloseBrace(char* out, std::size_t indent) const {
  if (!compact_) {
    *out++ = '\n';
    out = std::fill_n(out, indent, ' ');
  }
  *out++ = '}';
  return out;
}

void JsonWriter::LayOutObjectPieces(std::string_view number_key, std::string_view names_key) {
  ObjectPieces& pieces = object_pieces_;
  pieces.number_key = number_key.data();
  pieces.number_key_size = number_key.size();
  pieces.names_key = names_key.data();
  pieces.names_key_size = names_key.size();
  pieces.depth = depth_;
  pieces.tail_ready = false;
  // As Open, Member and Close lay them out: the members' indent one level
  // in, the closing brace's at this level.
  const std::size_t member_indent = std::min(kIndentCopy, 2 * (depth_ + 1));
  const std::size_t close_indent = std::min(kSpaces.size(), 2 * depth_);
  const auto lay_out = [&](std::size_t piece, char first, std::string_view key) {
    char* const start = pieces.text[piece].data();
    pieces.size[piece] =
        static_cast<std::size_t>(PutMemberStart(start, first, key, member_indent) - start);
  };
  lay_out(0, '{', number_key);
  lay_out(1, ',', names_key);
  char* const start = pieces.text[2].data();
  pieces.size[2] = static_cast<std::size_t>(PutCloseBrace(start, close_indent) - start);
}

void JsonWriter::LayOutObjectTail(std::uint32_t bits, std::span<const std::string_view> names) {
  // Called with the object open, at the list's depth.
  ObjectPieces& pieces = object_pieces_;
  if (pieces_.names != names.data() || pieces_.count != names.size() || pieces_.depth != depth()) {
    LayOutNamePieces(names);
  }
  if (!pieces_.list_ready || pieces_.list_bits != bits) {
    LayOutNameList(bits);
  }
  char* out = pieces.tail.data();
  out = std::copy_n(pieces.text[1].data(), pieces.size[1], out);
  out = std::copy_n(pieces_.list.data(), pieces_.list_size, out);
  out = std::copy_n(pieces.text[2].data(), pieces.size[2], out);
  pieces.tail_size = static_cast<std::size_t>(out - pieces.tail.data());
  pieces.tail_names = names.data();
  pieces.tail_count = names.size();
  pieces.tail_bits = bits;
  pieces.tail_ready = true;
}

void JsonWriter::Finish() {
  while (depth_ != 0) {
    Close();
  }
  Room(1);
  *out_++ = '\n';
  Emit();
}

void JsonWriter::String(std::string_view cp437) {
  // Most strings are short and plain: copied whole after one check.
  constexpr std::size_t kShortText = 128;
  if (cp437.size() <= kShortText) {
    Room(kShortText + 18);
    if (CopyIfPlain(out_ + 1, cp437)) {
      out_[0] = '"';
      out_[cp437.size() + 1] = '"';
      out_ += cp437.size() + 2;
      return;
    }
  }
  EscapedString(cp437);
}

void JsonWriter::Utf8String(std::string_view utf8) {
  constexpr char kHex[] = "0123456789abcdef";
  Room(1);
  *out_++ = '"';
  while (!utf8.empty()) {
    const std::string_view chunk = utf8.substr(0, kTextChunk);
    utf8.remove_prefix(chunk.size());
    // Each byte at most six out: "\u001b".
    Room(chunk.size() * 6);
    char* out = out_;
    for (const char c : chunk) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        *out++ = '\\';
        *out++ = c;
      } else if (byte >= 0x20) {
        *out++ = c;
      } else {
        // The short escapes where JSON has them, else \u00XX.
        constexpr std::string_view kShort = "\b\t\n\f\r";
        constexpr std::string_view kShortLetters = "btnfr";
        const std::size_t at = kShort.find(c);
        *out++ = '\\';
        if (at != std::string_view::npos) {
          *out++ = kShortLetters[at];
        } else {
          *out++ = 'u';
          *out++ = '0';
          *out++ = '0';
          *out++ = kHex[byte >> 4];
          *out++ = kHex[byte & 0xF];
        }
      }
    }
    out_ = out;
  }
  Room(1);
  *out_++ = '"';
}

void JsonWriter::EscapedString(std::string_view cp437) {
  Room(1);
  *out_++ = '"';
  while (!cp437.empty()) {
    const std::string_view chunk = cp437.substr(0, kTextChunk);
    cp437.remove_prefix(chunk.size());
    // Each byte at most eight out, and a sixteen-byte move past the end.
    Room(chunk.size() * sizeof(EncodedByte::bytes) + 16);
    char* out = out_;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes a time where the processor has the instructions for it:
    // moved whole, then kept up to the first byte that needs its own form,
    // which comes from the table; then on from the byte after it.
    while (i + 16 <= chunk.size()) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk.data() + i));
      const auto special = static_cast<unsigned>(_mm_movemask_epi8(NotPlain(bytes)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
      if (special == 0) {
        i += 16;
        out += 16;
        continue;
      }
      const auto plain = static_cast<std::size_t>(std::countr_zero(special));
      out += plain;
      i += plain;
      out = PutEncoded(out, chunk[i]);
      ++i;
    }
    // The last bytes, fewer than sixteen, in one move of the sixteen that
    // end the chunk when all of those are plain: the ones before the last
    // bytes were then copied as they are and are written over with
    // themselves.
    if (i < chunk.size() && chunk.size() >= 16) {
      const std::size_t rest = chunk.size() - i;
      const __m128i last =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk.data() + chunk.size() - 16));
      if (_mm_movemask_epi8(NotPlain(last)) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + rest - 16), last);
        out += rest;
        i = chunk.size();
      }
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
      if (PlainByte(chunk[i])) {
        *out++ = chunk[i];
      } else {
        out = PutEncoded(out, chunk[i]);
      }
    }
    out_ = out;
  }
  Room(1);
  *out_++ = '"';
}

}  // namespace quillmark
