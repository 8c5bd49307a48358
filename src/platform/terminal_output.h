// Raw output to the process's standard output.
#pragma once

#include <string_view>

namespace quillmark {

// Writes all of `bytes` to standard output; returns 0 or an I/O error number.
int WriteToStandardOutput(std::string_view bytes);

}  // namespace quillmark
