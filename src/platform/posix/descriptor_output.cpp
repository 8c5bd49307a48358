#include "platform/posix/descriptor_output.h"

#include <poll.h>
#include <unistd.h>
#include <climits>

#include <algorithm>
#include <cerrno>

#include "platform/host.h"
#include "platform/posix/errno_codes.h"
#include "platform/posix/signals.h"

namespace quillmark {
namespace {

// How long a stopping run waits for a descriptor to take more bytes.
constexpr int kStoppingWaitMilliseconds = 200;

}  // namespace

int WriteAllToDescriptor(int descriptor, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    std::size_t count = bytes.size() - written;
    if (StopSignalArrived()) {
      // No more than a pipe or terminal that reports room is sure to take
      // without blocking.
      pollfd wait{descriptor, POLLOUT, 0};
      if (::poll(&wait, 1, kStoppingWaitMilliseconds) <= 0 || (wait.revents & POLLOUT) == 0) {
        if ((wait.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0) {
          return io_error::Interrupted;
        }
      }
      count = std::min<std::size_t>(count, PIPE_BUF);
    }
    const ssize_t put = ::write(descriptor, bytes.data() + written, count);
    if (put < 0) {
      if (errno == EINTR) {
        if (StopSignalArrived()) {
          return io_error::Interrupted;
        }
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd wait{descriptor, POLLOUT, 0};
        ::poll(&wait, 1, StopSignalArrived() ? kStoppingWaitMilliseconds : -1);
        continue;
      }
      return IoErrorFromErrno(errno);
    }
    if (put == 0) {
      // A write that takes nothing is a full device; errno says so too, so
      // the stop line does not repeat an older error's words.
      errno = ENOSPC;
      return io_error::DiskFull;
    }
    written += static_cast<std::size_t>(put);
  }
  return io_error::None;
}

}  // namespace quillmark
