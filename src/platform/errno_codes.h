// The I/O error numbers that POSIX errno values map to.
#pragma once

namespace quillmark {

// The exit code for an errno value of a failed file operation.
int IoErrorFromErrno(int error_number);

}  // namespace quillmark
