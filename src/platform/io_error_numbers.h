// The I/O error numbers that Windows error codes map to. Pure, so that it
// is tested on every system.
#pragma once

#include <cstdint>

namespace quillmark {

// The exit code for a GetLastError() value of a failed file operation.
// Windows' own codes 2 to 6 are the DOS numbers and pass through.
int IoErrorFromWindowsError(std::uint32_t error_code);

}  // namespace quillmark
