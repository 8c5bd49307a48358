// Raw output to a POSIX file descriptor: the report, standard output and
// the terminal all go through this one loop.
#pragma once

#include <string_view>

namespace quillmark {

// Writes all of `bytes` to `descriptor`, resuming after EINTR, short writes
// and a full non-blocking terminal; returns 0 or an I/O error number.
int WriteAllToDescriptor(int descriptor, std::string_view bytes);

}  // namespace quillmark
