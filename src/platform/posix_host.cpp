/*
 * Serves the program's needs on a POSIX system: environment, local date and time, input and output
 * files, the system's version, and the signals that stop a run. Opened files come back as objects
 * that own their descriptor, with failures given as io_error codes. The signal handlers only set
 * two flags, which the run polls through TakeBreakRequest and PendingTerminationSignal, so
 * InstallRunSignalHandlers has to come first. RaiseWithDefaultAction is the last step, ending the
 * process by the signal itself.
 */
#include "platform/posix_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/dos_path.h"
#include "platform/terminal_output.h"

// POSIX leaves this declaration to the program; glibc also makes one.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace quillmark {
namespace {

// Shared between the handlers and the run; volatile sig_atomic_t is what a handler may store to
// while other code reads it.
volatile std::sig_atomic_t break_requested = 0;
volatile std::sig_atomic_t termination_signal = 0;

// The handlers do nothing but store, since almost no library call is allowed inside one.
extern "C" void OnBreak(int /*signal_number*/) { break_requested = 1; }
extern "C" void OnTermination(int signal_number) { termination_signal = signal_number; }

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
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
    // The number is forgotten before closing, even if that fails, so the destructor cannot close
    // it again after the system has given it to another file.
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0 ? io_error::None : IoErrorFromErrno(errno);
  }

 private:
  int descriptor_;
};

// Reads the file in large chunks and hands out records from them: a board
// file of a few hundred records costs a few system calls, not one a record.
class PosixInputFile final : public InputFile {
 public:
  static constexpr std::size_t kChunkSize = std::size_t{32} * 1024;

  explicit PosixInputFile(int descriptor) : descriptor_(descriptor) {}

  // Fills the whole record or reports an error, across chunks if needed: with 100-byte records,
  // the 328th takes 68 bytes from the first 32768 and 32 from the next. After a ShortRead the
  // bytes already copied stay in `record`.
  int ReadRecord(std::span<std::uint8_t> record) override {
    std::size_t filled = 0;
    while (filled < record.size()) {
      if (next_ == end_) {
        if (at_end_) {
          return io_error::ShortRead;
        }
        if (const int error = Refill(); error != io_error::None) {
          return error;
        }
        // Goes round again because the refill may have met the end of the file, which the test
        // above then reports.
        continue;
      }
      const std::size_t count = std::min(end_ - next_, record.size() - filled);
      std::memcpy(record.data() + filled, chunk_.data() + next_, count);
      next_ += count;
      filled += count;
    }
    return io_error::None;
  }
  int Close() override { return descriptor_.Close(); }

 private:
  int Refill() {
    // Emptied before reading, so a failed read cannot hand out the previous chunk's bytes a second
    // time.
    next_ = 0;
    end_ = 0;
    for (;;) {
      const ssize_t got = ::read(descriptor_.get(), chunk_.data(), chunk_.size());
      if (got < 0) {
        if (errno == EINTR) {
          continue;
        }
        return IoErrorFromErrno(errno);
      }
      // Only a read of zero bytes marks the end; a chunk that is merely not full does not.
      at_end_ = got == 0;
      end_ = static_cast<std::size_t>(got);
      return io_error::None;
    }
  }

  Descriptor descriptor_;
  std::array<std::uint8_t, kChunkSize> chunk_{};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
};

class PosixOutputFile final : public OutputFile {
 public:
  explicit PosixOutputFile(int descriptor) : descriptor_(descriptor) {}

  int Write(std::span<const std::uint8_t> bytes) override {
    return WriteAllToDescriptor(
        descriptor_.get(),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  int Close() override { return descriptor_.Close(); }

 private:
  Descriptor descriptor_;
};

}  // namespace

PosixHost::PosixHost() {
  // The array ends with a null pointer, and `environ` itself can be null once the environment has
  // been cleared.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment_.emplace_back(*entry);
  }
}

HostDate PosixHost::Date() {
  const std::tm local = LocalNow();
  // The C library counts years from 1900 and months from 0.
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
  // Asks about the open descriptor rather than the path, so the file checked is the file read.
  // Opening a directory read-only succeeds, and it is turned away here.
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return {nullptr, io_error::AccessDenied};
  }
  // Non-blocking mode was wanted only for the open; the other flags are kept.
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) {
    ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  }
  return {std::make_unique<PosixInputFile>(descriptor), io_error::None};
}

OpenResult<OutputFile> PosixHost::CreateOutput(std::string_view name) {
  const std::string path(name);
  // An existing file is emptied at once, and the umask narrows the mode 0666. Unlike input, the
  // target need not be a regular file.
  const int descriptor =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (descriptor < 0) {
    // A FIFO without a reader gives ENXIO here instead of stalling the run.
    return {nullptr, IoErrorFromErrno(errno)};
  }
  // Back to blocking writes, so a full pipe makes the run wait instead of failing with EAGAIN.
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) {
    ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  }
  return {std::make_unique<PosixOutputFile>(descriptor), io_error::None};
}

// Reads major and minor and stops at the first other character or second dot: "6.12.3-generic"
// gives 6 and 12.
VersionNumber ParseReleaseVersion(std::string_view release) {
  VersionNumber version;
  unsigned* part = &version.major;
  for (const char c : release) {
    if (c >= '0' && c <= '9') {
      *part = *part * 10 + static_cast<unsigned>(c - '0');
      // Capped after every digit, so a long run of digits cannot overflow: 255 and a further 9
      // make 2559, which is cut to 255 again.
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
  // One flag holds the request, so several presses between two calls count as one break.
  break_requested = 0;
  return true;
}

// The signal stays recorded after the call, unlike a break; a later one replaces it.
int PosixHost::PendingTerminationSignal() { return termination_signal; }

void InstallRunSignalHandlers() {
  // The flags stay zero, without SA_RESTART, so a blocking call can end with EINTR and let the run
  // see the flag. One structure serves all the signals, with only the handler changed.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnBreak;
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = OnTermination;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // With SIGPIPE ignored, writing to a closed pipe returns EPIPE instead of killing the process.
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
  // Past a file-size limit the write fails with EFBIG, a disk-full stop.
  sigaction(SIGXFSZ, &action, nullptr);
}

void RaiseWithDefaultAction(int signal_number) {
  // The default action is set before unblocking, since a signal already pending is delivered at
  // that moment and must not reach the old handler.
  std::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal_number);
  // Reached only if the signal did not end the process; the status follows the shell's custom, 143
  // for SIGTERM (15).
  _exit(128 + signal_number);
}

}  // namespace quillmark
