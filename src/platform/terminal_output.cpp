/*
 * Writes a whole byte string to standard output, going on after short writes until all is out or
 * one fails.
 */
#include "platform/terminal_output.h"

#include <unistd.h>

#include <cerrno>

#include "platform/host.h"

namespace quillmark {

int WriteToStandardOutput(std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      return IoErrorFromErrno(errno);
    }
    // No progress is reported as a full disk; retrying could loop forever.
    if (put == 0) {
      return io_error::DiskFull;
    }
    written += static_cast<std::size_t>(put);
  }
  return io_error::None;
}

}  // namespace quillmark
