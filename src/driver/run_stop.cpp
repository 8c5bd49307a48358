/*
 * Formats a stop as a runtime-error line.
 */
#include "driver/run_stop.h"

#include <cstdio>

namespace quillmark {

std::string RuntimeErrorLine(const RunStop& stop) {
  char line[64];
  // The masks limit the field widths, so the text fits in 64 bytes.
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.", stop.exit_code & 0xFF,
                stop.location_segment & 0xFFFFu, stop.location_offset & 0xFFFFu);
  return line;
}

}  // namespace quillmark
