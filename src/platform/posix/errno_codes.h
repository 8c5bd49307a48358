// The I/O error numbers that POSIX errno values map to.
#pragma once

#include <string>

namespace quillmark {

// The exit code for an errno value of a failed file operation.
int IoErrorFromErrno(int error_number);
// The system's message for an errno value ("No space left on device").
std::string ErrnoText(int error_number);

}  // namespace quillmark
