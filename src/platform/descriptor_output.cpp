/*
 * Pushes bytes to a descriptor in a loop that counts what each write accepted, until all are out
 * or an error cannot be waited out.
 */
#include "platform/descriptor_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errno_codes.h"
#include "platform/host.h"

namespace quillmark {

int WriteAllToDescriptor(int descriptor, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd wait{descriptor, POLLOUT, 0};
        ::poll(&wait, 1, -1);
        continue;
      }
      return IoErrorFromErrno(errno);
    }
    if (put == 0) {
      // Some bytes were still asked for, so retrying a write that takes none could loop forever.
      return io_error::DiskFull;
    }
    written += static_cast<std::size_t>(put);
  }
  return io_error::None;
}

}  // namespace quillmark
