// Names (boards, reports, paths) as the terminal and standard error show
// them: a name may hold any byte, and a control byte would reach the
// terminal as a command (a title, a cleared screen, a forged line).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/board_path.h"

namespace quillmark {

// One character of a name as shown, held by value: built where memory may
// have run out.
struct ShownPiece {
  std::array<char, 4> bytes{};
  std::size_t size = 0;
  std::string_view view() const { return {bytes.data(), size}; }
  // The terminal columns it takes: one for a printable character, one a
  // byte for an escape.
  std::size_t columns() const { return size > 1 && bytes[0] == '\\' ? size : 1; }
};

// The next character of `name` from `at` as shown, moving `at` past it.
// Printable UTF-8 is kept; C0 bytes, DEL and C1 characters are written as
// \a \b \t \n \v \f \r \e or \xHH (lower-case hex, a byte each), a byte
// that starts no UTF-8 character as \xHH, and a backslash as \\ except
// where it separates a path's parts (Windows paths), since there it is no
// part of a name.
ShownPiece NextShownPiece(std::string_view name, std::size_t& at, PathStyle style);

// All of `name` as shown.
std::string ShownName(std::string_view name, PathStyle style);

// Calls `put` with each piece of `name` as shown, allocating nothing.
template <typename Put>
void PutShownName(std::string_view name, PathStyle style, Put&& put) {
  std::size_t at = 0;
  while (at < name.size()) {
    put(NextShownPiece(name, at, style).view());
  }
}

}  // namespace quillmark
