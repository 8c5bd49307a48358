// Report text (code page 437) as the terminal and JSON show it, for tests
// that compare the two.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace quillmark::testing {

inline std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  AppendCp437AsUtf8(out, cp437);
  return out;
}

}  // namespace quillmark::testing
