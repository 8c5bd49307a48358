#include "platform/posix_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/dos_path.h"

// POSIX leaves this declaration to the program; glibc also makes one.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace quillmark {
namespace {

volatile std::sig_atomic_t break_requested = 0;
volatile std::sig_atomic_t termination_signal = 0;

extern "C" void OnBreak(int /*signal_number*/) { break_requested = 1; }
extern "C" void OnTermination(int signal_number) { termination_signal = signal_number; }

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// Moves all `size` bytes with `transfer` (read or write), resuming after
// EINTR; `on_zero` is the error when the call moves nothing.
template <typename Transfer>
int TransferAll(Transfer transfer, std::size_t size, int on_zero) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t moved = transfer(done, size - done);
    if (moved < 0) {
      if (errno == EINTR) {
        continue;
      }
      return IoErrorFromErrno(errno);
    }
    if (moved == 0) {
      return on_zero;
    }
    done += static_cast<std::size_t>(moved);
  }
  return io_error::None;
}

// An open file descriptor, closed when it goes unless closed before.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return descriptor_; }
  int Close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0 ? io_error::None : IoErrorFromErrno(errno);
  }

 private:
  int descriptor_;
};

class PosixInputFile final : public InputFile {
 public:
  explicit PosixInputFile(int descriptor) : descriptor_(descriptor) {}

  int ReadRecord(std::span<std::uint8_t> record) override {
    return TransferAll(
        [&](std::size_t done, std::size_t left) {
          return ::read(descriptor_.get(), record.data() + done, left);
        },
        record.size(), io_error::ShortRead);
  }
  int Close() override { return descriptor_.Close(); }

 private:
  Descriptor descriptor_;
};

class PosixOutputFile final : public OutputFile {
 public:
  explicit PosixOutputFile(int descriptor) : descriptor_(descriptor) {}

  int Write(std::span<const std::uint8_t> bytes) override {
    return TransferAll(
        [&](std::size_t done, std::size_t left) {
          return ::write(descriptor_.get(), bytes.data() + done, left);
        },
        bytes.size(), io_error::DiskFull);
  }
  int Close() override { return descriptor_.Close(); }

 private:
  Descriptor descriptor_;
};

}  // namespace

PosixHost::PosixHost() {
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment_.emplace_back(*entry);
  }
}

HostDate PosixHost::Date() {
  const std::tm local = LocalNow();
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

HostTime PosixHost::Time() {
  const std::tm local = LocalNow();
  return {local.tm_hour, local.tm_min, local.tm_sec, 0};
}

OpenResult<InputFile> PosixHost::OpenInput(std::string_view dos_path) {
  const std::optional<std::string> path = ResolveDosPath(dos_path);
  if (!path) {
    return {nullptr, io_error::PathNotFound};
  }
  // Read-only and non-blocking, so a FIFO in place of a file can never stall
  // the run; anything but a regular file is refused.
  const int descriptor = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    return {nullptr, IoErrorFromErrno(errno)};
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return {nullptr, io_error::AccessDenied};
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) {
    ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  }
  return {std::make_unique<PosixInputFile>(descriptor), io_error::None};
}

OpenResult<OutputFile> PosixHost::CreateOutput(std::string_view name) {
  const std::string path(name);
  const int descriptor =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (descriptor < 0) {
    return {nullptr, IoErrorFromErrno(errno)};
  }
  return {std::make_unique<PosixOutputFile>(descriptor), io_error::None};
}

VersionNumber ParseReleaseVersion(std::string_view release) {
  VersionNumber version;
  unsigned* part = &version.major;
  for (const char c : release) {
    if (c >= '0' && c <= '9') {
      *part = *part * 10 + static_cast<unsigned>(c - '0');
      if (*part > 255) {
        *part = 255;
      }
    } else if (c == '.' && part == &version.major) {
      part = &version.minor;
    } else {
      break;
    }
  }
  return version;
}

VersionNumber PosixHost::SystemVersion() {
  struct utsname name {};
  if (uname(&name) != 0) {
    return {};
  }
  return ParseReleaseVersion(name.release);
}

bool PosixHost::TakeBreakRequest() {
  if (break_requested == 0) {
    return false;
  }
  break_requested = 0;
  return true;
}

int PosixHost::PendingTerminationSignal() { return termination_signal; }

void InstallRunSignalHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnBreak;
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = OnTermination;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
}

void RaiseWithDefaultAction(int signal_number) {
  std::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal_number);
  _exit(128 + signal_number);
}

}  // namespace quillmark
