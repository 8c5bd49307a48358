#include "report/run_stop.h"

#include <cstdio>

namespace quillmark {

RuntimeErrorText::RuntimeErrorText(const RunStop& stop) {
  const int written = std::snprintf(text_.data(), text_.size(), "Runtime error %03d at %04X:%04X.",
                                    stop.exit_code & 0xFF, stop.location_segment & 0xFFFFu,
                                    stop.location_offset & 0xFFFFu);
  size_ = written > 0 ? static_cast<std::size_t>(written) : 0;
}

}  // namespace quillmark
