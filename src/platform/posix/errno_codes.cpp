/*
 * Turns an errno value into an I/O error number or the system's words; both take it as an
 * argument, so callers save errno before another call changes it.
 */
#include "platform/posix/errno_codes.h"

#include <cerrno>
#include <cstring>

#include "platform/host.h"

namespace quillmark {

int IoErrorFromErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
      return io_error::FileNotFound;
    case ENOTDIR:
      return io_error::PathNotFound;
    case EMFILE:
    case ENFILE:
      return io_error::TooManyOpenFiles;
    case EACCES:
    case EPERM:
      return io_error::AccessDenied;
    case EBADF:
      return io_error::InvalidHandle;
    // A spent quota or a file past its size limit also counts as DiskFull.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return io_error::DiskFull;
    case EROFS:
      return io_error::WriteProtected;
    default:
      return io_error::GeneralFailure;
  }
}

std::string ErrnoText(int error_number) {
  // The run has one thread.
  return std::strerror(error_number);  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace quillmark
