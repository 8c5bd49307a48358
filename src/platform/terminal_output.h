// Raw output to a file descriptor.
#pragma once

#include <string_view>

namespace quillmark {

// Writes all of `bytes` to `descriptor`, resuming after EINTR, short writes
// and a full non-blocking terminal; returns 0 or an I/O error number.
int WriteAllToDescriptor(int descriptor, std::string_view bytes);

// Writes all of `bytes` to standard output; returns 0 or an I/O error number.
int WriteToStandardOutput(std::string_view bytes);

}  // namespace quillmark
