#include "platform/shown_name.h"

#include <optional>

#include "platform/utf8.h"

namespace quillmark {
namespace {

ShownPiece Piece(std::string_view bytes) {
  ShownPiece piece;
  piece.size = bytes.size();
  bytes.copy(piece.bytes.data(), bytes.size());
  return piece;
}

ShownPiece HexEscape(unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  const char text[4] = {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
  return Piece({text, 4});
}

// The C escapes for the control bytes that have one.
std::optional<char> NamedEscape(unsigned char byte) {
  switch (byte) {
    case 0x07:
      return 'a';
    case 0x08:
      return 'b';
    case 0x09:
      return 't';
    case 0x0A:
      return 'n';
    case 0x0B:
      return 'v';
    case 0x0C:
      return 'f';
    case 0x0D:
      return 'r';
    case 0x1B:
      return 'e';
    default:
      return std::nullopt;
  }
}

}  // namespace

ShownPiece NextShownPiece(std::string_view name, std::size_t& at, PathStyle style) {
  const auto lead = static_cast<unsigned char>(name[at]);
  if (lead >= 0x20 && lead < 0x7F) {
    ++at;
    if (lead == '\\' && style != PathStyle::Windows) {
      return Piece("\\\\");
    }
    return Piece(name.substr(at - 1, 1));
  }
  if (lead < 0x80) {
    ++at;
    if (const std::optional<char> letter = NamedEscape(lead)) {
      const char text[2] = {'\\', *letter};
      return Piece({text, 2});
    }
    return HexEscape(lead);
  }
  const std::size_t start = at;
  const std::optional<char32_t> point = DecodeUtf8(name, at);
  if (!point) {
    return HexEscape(lead);  // `at` is past this one byte
  }
  if (*point < 0xA0) {
    // A C1 control, encoded: each of its bytes, so that none reaches the
    // terminal whole. Two escapes do not fit one piece, so its second byte
    // is the next piece.
    at = start + 1;
    return HexEscape(lead);
  }
  return Piece(name.substr(start, at - start));
}

std::string ShownName(std::string_view name, PathStyle style) {
  std::string shown;
  shown.reserve(name.size());
  PutShownName(name, style, [&shown](std::string_view piece) { shown += piece; });
  return shown;
}

}  // namespace quillmark
