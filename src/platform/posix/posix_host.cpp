#include "platform/posix/posix_host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/posix/descriptor_output.h"
#include "platform/posix/dos_path.h"
#include "platform/posix/errno_codes.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_terminal.h"
#include "platform/posix/signals.h"
#include "platform/process.h"

// POSIX leaves this declaration to the program; glibc also makes one.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace quillmark {
namespace {

// Zone files are a few kilobytes; a larger one is left to the C library.
constexpr std::size_t kLargestZoneFile = std::size_t{64} * 1024;

// The whole of /etc/localtime in one read, or nothing.
std::vector<std::uint8_t> ReadLocalZoneFile() {
  const int descriptor = ::open("/etc/localtime", O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    return {};
  }
  // Not cleared first: only what the read gives is kept.
  const std::unique_ptr<std::uint8_t[]> buffer =
      std::make_unique_for_overwrite<std::uint8_t[]>(kLargestZoneFile);
  // A read short of the buffer has met the end of a regular file.
  const ssize_t got = ::read(descriptor, buffer.get(), kLargestZoneFile);
  ::close(descriptor);
  if (got <= 0 || static_cast<std::size_t>(got) >= kLargestZoneFile) {
    return {};
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(got));
  std::copy_n(buffer.get(), bytes.size(), bytes.begin());
  return bytes;
}

}  // namespace

PosixHost::PosixHost() {
  // A closed standard descriptor would be handed to the next file opened, and
  // the screen's lines would land in the report: hold its place with
  // /dev/null, and count a closed standard output as one that fails.
  // One poll asks after all three: a closed descriptor answers POLLNVAL.
  pollfd standards[3] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
  const bool polled = ::poll(standards, 3, 0) >= 0;
  for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard) {
    const bool closed = polled ? (standards[standard].revents & POLLNVAL) != 0
                               : ::fcntl(standard, F_GETFD) == -1 && errno == EBADF;
    if (closed) {
      const int placeholder = ::open("/dev/null", standard == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      if (placeholder >= 0 && placeholder != standard) {
        ::close(placeholder);
      }
      standard_output_closed_ = standard_output_closed_ || standard == STDOUT_FILENO;
    }
  }
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    environment_.emplace_back(*entry);
  }
}

CivilTime PosixHost::LocalNow() {
  const std::time_t now = std::time(nullptr);
  // The C library reads the same file in seven calls, and TZ is its own.
  if (!zone_file_read_) {
    zone_file_read_ = true;
    if (std::getenv("TZ") == nullptr) {
      zone_file_ = ReadLocalZoneFile();
    }
  }
  if (!zone_file_.empty()) {
    if (const std::optional<std::int32_t> offset = ZoneFileOffset(zone_file_, now)) {
      return CivilFromSeconds(static_cast<std::int64_t>(now) + *offset);
    }
    zone_file_.clear();
  }
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

HostDate PosixHost::Date() {
  const CivilTime local = LocalNow();
  return {local.year, local.month, local.day};
}

HostTime PosixHost::Time() {
  const CivilTime local = LocalNow();
  return {local.hour, local.minute, local.second, 0};
}

OpenResult<InputFile> PosixHost::OpenInput(std::string_view dos_path) {
  const std::optional<std::string> path = resolver_.Resolve(dos_path);
  if (!path) {
    return {nullptr, io_error::PathNotFound, std::string(dos_path),
            "a drive letter has no meaning on this system"};
  }
  // Read-only and non-blocking, so a FIFO in place of a file can never stall
  // the run; anything but a regular file is refused, and on a regular file
  // O_NONBLOCK has no effect, so it need not be cleared.
  const int descriptor = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    const int error = errno;
    return {nullptr, IoErrorFromErrno(error), *path, ErrnoText(error)};
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return {nullptr, io_error::AccessDenied, *path, "not a regular file"};
  }
  return {PosixInputFile(descriptor), io_error::None, *path};
}

namespace {

// Opens `path` for writing as it stands: a symbolic link, a FIFO or a
// device is written through.
OpenResult<OutputFile> OpenInPlace(const std::string& path) {
  const int descriptor =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (descriptor < 0) {
    // A FIFO without a reader gives ENXIO here instead of stalling the run.
    const int error = errno;
    return {nullptr, IoErrorFromErrno(error), path, ErrnoText(error)};
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) {
    ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  }
  return {PosixOutputFile(descriptor), io_error::None, path};
}

// Six letters or digits that differ from run to run and from try to try.
std::string TemporarySuffix(unsigned attempt) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t mixed =
      (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
      (static_cast<std::uint64_t>(now.tv_sec) << 20) ^ (attempt * 0x9E3779B97F4A7C15u);
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    mixed ^= mixed >> 33;
    mixed *= 0xFF51AFD7ED558CCDu;
    mixed ^= mixed >> 29;
    suffix += kLetters[mixed % (sizeof kLetters - 1)];
  }
  return suffix;
}

}  // namespace

OpenResult<OutputFile> PosixHost::CreateOutput(std::string_view name) {
  const std::string path(name);
  struct stat info {};
  const bool exists = ::lstat(path.c_str(), &info) == 0;
  if (exists) {
    if (S_ISDIR(info.st_mode)) {
      return {nullptr, io_error::AccessDenied, path, ErrnoText(EISDIR)};
    }
    if (!S_ISREG(info.st_mode)) {
      return OpenInPlace(path);
    }
    // The report replaces it only where it could have been written over.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      const int error = errno;
      return {nullptr, IoErrorFromErrno(error), path, ErrnoText(error)};
    }
  }
  // Beside the target, so that the rename stays on one file system.
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  int error = io_error::GeneralFailure;
  int system_error = EEXIST;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = directory;
    temporary += '.';
    temporary += base;
    temporary += '.';
    temporary += TemporarySuffix(attempt);
    // The mode a created file gets: 0666 less the umask.
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor >= 0) {
      try {
        return {PosixReplacingOutputFile(descriptor, temporary, path), io_error::None, path};
      } catch (...) {
        // No memory for the file object: nothing of this run may stay.
        ::close(descriptor);
        ::unlink(temporary.c_str());
        throw;
      }
    }
    if (errno != EEXIST) {
      system_error = errno;
      error = IoErrorFromErrno(system_error);
      break;
    }
  }
  // A directory that takes no new file, with a report in it that may be
  // written: that report is written over in place, as before.
  if (exists && error == io_error::AccessDenied) {
    return OpenInPlace(path);
  }
  return {nullptr, error, path, ErrnoText(system_error)};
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

bool PosixHost::TakeBreakRequest() { return quillmark::TakeBreakRequest(); }

int PosixHost::PendingTerminationSignal() { return quillmark::PendingTerminationSignal(); }

bool PosixHost::StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

std::unique_ptr<Terminal> PosixHost::StandardOutputTerminal() {
  return std::make_unique<PosixTerminal>(STDOUT_FILENO);
}

int PosixHost::WriteStandardOutput(std::string_view bytes) {
  if (standard_output_closed_) {
    return io_error::InvalidHandle;
  }
  return WriteAllToDescriptor(STDOUT_FILENO, bytes);
}

int WriteProcessStandardOutput(std::string_view bytes) {
  return WriteAllToDescriptor(STDOUT_FILENO, bytes);
}

int PosixHost::WriteStandardError(std::string_view bytes) {
  return WriteAllToDescriptor(STDERR_FILENO, bytes);
}

OpenResult<OutputFile> PosixHost::StandardOutputFile() {
  if (standard_output_closed_) {
    return {nullptr, io_error::InvalidHandle, "standard output", ErrnoText(EBADF)};
  }
  // A duplicate, so that closing the report leaves standard output open.
  const int descriptor = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (descriptor < 0) {
    const int error = errno;
    return {nullptr, IoErrorFromErrno(error), "standard output", ErrnoText(error)};
  }
  return {PosixOutputFile(descriptor), io_error::None};
}

}  // namespace quillmark
