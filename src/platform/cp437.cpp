#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>

#include "platform/utf8.h"

namespace quillmark {
namespace {

// Unicode code point of every code page 437 byte. Bytes below 0x20 and 0x7F
// are shown by their glyphs, so no control byte ever reaches a terminal; 0x00
// shows as a space.
constexpr std::array<char16_t, 256> kCodePoints = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Every byte from 1 up by its code point, for the way back from Unicode.
// Byte 0 shares its glyph (a space) with byte 0x20.
struct PointByte {
  char16_t point;
  std::uint8_t byte;
};

constexpr std::array<PointByte, 255> MakeBytesByPoint() {
  std::array<PointByte, 255> table{};
  for (std::size_t b = 1; b < kCodePoints.size(); ++b) {
    table[b - 1].point = kCodePoints[b];
    table[b - 1].byte = static_cast<std::uint8_t>(b);
  }
  std::sort(table.begin(), table.end(), [](const PointByte& a, const PointByte& b) {
    return a.point != b.point ? a.point < b.point : a.byte < b.byte;
  });
  return table;
}

constexpr std::array<PointByte, 255> kBytesByPoint = MakeBytesByPoint();

// The lowest byte from `lowest` up whose glyph is `point`, or "?".
char ByteOfPoint(char32_t point, std::uint8_t lowest) {
  if (point > 0xFFFF) {
    return '?';
  }
  const PointByte* at = std::lower_bound(
      kBytesByPoint.begin(), kBytesByPoint.end(), point,
      [](const PointByte& entry, char32_t wanted) { return entry.point < wanted; });
  for (; at != kBytesByPoint.end() && at->point == point; ++at) {
    if (at->byte >= lowest) {
      return static_cast<char>(at->byte);
    }
  }
  return '?';
}

// Only the bytes from 0x80 up: the glyphs of the control bytes would bring
// line breaks and other control codes into the report's text.
char PrintableCp437Byte(char32_t point) { return ByteOfPoint(point, 0x80); }

// The UTF-8 bytes of every code page 437 byte, made at compile time.
struct EncodedGlyph {
  std::array<char, 3> bytes;
  std::uint8_t size;
};

constexpr std::array<EncodedGlyph, 256> MakeGlyphs() {
  std::array<EncodedGlyph, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) {
    const char32_t point = kCodePoints[b];
    EncodedGlyph& glyph = table[b];
    if (point < 0x80) {
      glyph = {{static_cast<char>(point), 0, 0}, 1};
    } else if (point < 0x800) {
      glyph = {
          {static_cast<char>(0xC0 | (point >> 6)), static_cast<char>(0x80 | (point & 0x3F)), 0}, 2};
    } else {
      glyph = {
          {static_cast<char>(0xE0 | (point >> 12)), static_cast<char>(0x80 | ((point >> 6) & 0x3F)),
           static_cast<char>(0x80 | (point & 0x3F))},
          3};
    }
  }
  return table;
}

constexpr std::array<EncodedGlyph, 256> kGlyphs = MakeGlyphs();

// The printable ASCII bytes are their own code points.
constexpr bool PrintableAsciiIsItself() {
  for (std::size_t b = 0x20; b < 0x7F; ++b) {
    if (kCodePoints[b] != b) {
      return false;
    }
  }
  return true;
}
static_assert(PrintableAsciiIsItself());

bool IsPrintableAscii(char c) { return c >= 0x20 && c < 0x7F; }

// Whether each of the eight bytes is printable ASCII: none below 0x20
// and none above 0x7E.
constexpr bool AllPrintableAscii(std::uint64_t eight) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const std::uint64_t below_space = (eight - kOnes * 0x20) & ~eight & kHighBits;
  const std::uint64_t above_tilde = ((eight + kOnes * (0x7F - 0x7E)) | eight) & kHighBits;
  return (below_space | above_tilde) == 0;
}
static_assert(AllPrintableAscii(0x7E7E202061614141) && !AllPrintableAscii(0x7F41414141414141) &&
              !AllPrintableAscii(0x414141414141411F) && !AllPrintableAscii(0x41414141FE414141) &&
              !AllPrintableAscii(0x4141414141414100));

}  // namespace

void AppendCp437ByteAsUtf8(std::string& out, char byte) {
  const EncodedGlyph& glyph = kGlyphs[static_cast<unsigned char>(byte)];
  out.append(glyph.bytes.data(), glyph.size);
}

char* PutCp437ByteAsUtf8(char* out, std::uint8_t byte) {
  const EncodedGlyph& glyph = kGlyphs[byte];
  std::memcpy(out, glyph.bytes.data(), glyph.bytes.size());
  return out + glyph.size;
}

void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
  // Converted a piece at a time into a buffer of its own, then appended
  // whole.
  constexpr std::size_t kPiece = 256;
  std::array<char, kPiece * std::tuple_size_v<decltype(EncodedGlyph::bytes)>> buffer;
  for (std::size_t at = 0; at < cp437.size(); at += kPiece) {
    const std::string_view piece = cp437.substr(at, kPiece);
    char* put = buffer.data();
    const auto put_byte = [&put](char byte) {
      if (IsPrintableAscii(byte)) {
        *put++ = byte;
      } else {
        put = PutCp437ByteAsUtf8(put, static_cast<std::uint8_t>(byte));
      }
    };
    std::size_t in = 0;
    // Eight bytes at a time while they are all printable ASCII.
    while (in + 8 <= piece.size()) {
      std::uint64_t eight;
      std::memcpy(&eight, piece.data() + in, 8);
      if (AllPrintableAscii(eight)) {
        std::memcpy(put, &eight, 8);
        put += 8;
        in += 8;
      } else {
        put_byte(piece[in++]);
      }
    }
    for (; in < piece.size(); ++in) {
      put_byte(piece[in]);
    }
    out.append(buffer.data(), static_cast<std::size_t>(put - buffer.data()));
  }
}

std::string Cp437FromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> point = DecodeUtf8(utf8, at);
    out += !point                            ? '?'
           : *point >= 0x20 && *point < 0x7F ? static_cast<char>(*point)
                                             : ByteOfPoint(*point, 1);
  }
  return out;
}

std::string Cp437FromHostText(std::string_view text) {
  // Plain ASCII, most of an environment, is the same in both.
  if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(text);
  }
  if (!IsValidUtf8(text)) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t point = *DecodeUtf8(text, at);
    out += point < 0x80 ? static_cast<char>(point) : PrintableCp437Byte(point);
  }
  return out;
}

std::string Utf8FromHostText(std::string_view text) {
  if (IsValidUtf8(text)) {
    return std::string(text);
  }
  std::string utf8;
  utf8.reserve(text.size() * 2);
  for (const char byte : text) {
    if (static_cast<unsigned char>(byte) < 0x80) {
      utf8 += byte;
    } else {
      AppendCp437ByteAsUtf8(utf8, byte);
    }
  }
  return utf8;
}

}  // namespace quillmark
