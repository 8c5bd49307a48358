/*
 * Checks text by decoding it to the end; empty text is valid.
 */
#include "platform/utf8.h"

namespace quillmark {

bool IsValidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (!DecodeUtf8(text, at)) {
      return false;
    }
  }
  return true;
}

}  // namespace quillmark
