#include "platform/posix/posix_host.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <termios.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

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
  // The strings are read where they are: the run sets no variable, so they
  // stay as they are for the whole run.
  std::size_t count = 0;
  while (environ != nullptr && environ[count] != nullptr) {
    ++count;
  }
  environment_ = EnvironmentStrings(environ, count);
}

CivilTime PosixHost::LocalNow() {
  const std::time_t now = std::time(nullptr);
  // The C library reads the same file in seven calls, and TZ is its own.
  if (!zone_file_read_) {
    zone_file_read_ = true;
    if (!FindEnvironment(environment_, "TZ")) {
      zone_file_ = ReadLocalZoneFile();
    }
  }
  if (!zone_file_.empty()) {
    if (const std::optional<std::int32_t> offset = ZoneFileOffset(zone_file_, now)) {
      CivilTime local = CivilFromSeconds(static_cast<std::int64_t>(now) + *offset);
      local.utc_offset = *offset;
      return local;
    }
    zone_file_.clear();
  }
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<std::int32_t>(local.tm_gmtoff)};
}

HostDate PosixHost::Date() {
  const CivilTime local = LocalNow();
  return {local.year, local.month, local.day};
}

HostTime PosixHost::Time() {
  const CivilTime local = LocalNow();
  return {local.hour, local.minute, local.second, 0, local.utc_offset / 60};
}

OpenResult<InputFile> PosixHost::OpenInput(std::string_view dos_path) {
  // Read-only and non-blocking, so a FIFO in place of a file can never stall
  // the run; anything but a regular file is refused, and on a regular file
  // O_NONBLOCK has no effect, so it need not be cleared.
  constexpr int kInputFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  OpenedSpelling opened;
  std::optional<std::string> path = resolver_.ResolveAndOpen(dos_path, kInputFlags, opened);
  if (!path) {
    return {nullptr, io_error::PathNotFound, std::string(dos_path),
            "a drive letter has no meaning on this system"};
  }
  int descriptor = opened.descriptor;
  if (descriptor < 0 && opened.error == 0) {
    descriptor = ::open(path->c_str(), kInputFlags);
    opened.error = descriptor < 0 ? errno : 0;
  }
  if (descriptor < 0) {
    const int error = opened.error;
    return {nullptr, IoErrorFromErrno(error), *path, ErrnoText(error)};
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    return {nullptr, io_error::AccessDenied, *path, "not a regular file"};
  }
  return {PosixInputFile(descriptor), io_error::None, std::move(*path)};
}

namespace {

constexpr std::string_view kForeignLinkReason =
    "refusing to follow a link that another user owns in a shared directory";
// Links followed one by one before the chain counts as a loop (Linux's
// own limit).
constexpr int kMaxLinks = 40;
// The letters of a temporary name besides the report's own: ".", ".XXXXXX".
constexpr std::size_t kTemporaryExtra = 8;

OpenResult<OutputFile> Failure(int system_error, const std::string& path) {
  return {nullptr, IoErrorFromErrno(system_error), path, ErrnoText(system_error)};
}

// Opens the existing `path` (no link: its last part was looked at with
// lstat) for writing as it stands: a FIFO or a device is written through, a
// report that may be written but not replaced is written over in place.
// Without O_CREAT, which fs.protected_regular refuses for another user's
// file in a sticky directory even where it may be written.
OpenResult<OutputFile> OpenInPlace(const std::string& path, bool truncate) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | (truncate ? O_TRUNC : 0) | O_NOFOLLOW |
                                                  O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    // A FIFO without a reader gives ENXIO here instead of stalling the run.
    return Failure(errno, path);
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

// "dir/name" as its directory ("dir/", or "" for the current one) and its
// last part.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return {std::string(), path};
  }
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The kernel's protected-links rule, decided before any open so that the
// refusal reads the same where the kernel enforces it and where it does
// not: a link is followed when the user running owns it, when its
// directory is not both sticky and world-writable, or when the link and
// its directory have one owner.
bool MayFollowLink(const struct stat& link, const std::string& directory) {
  if (link.st_uid == ::geteuid()) {
    return true;
  }
  struct stat parent {};
  if (::stat(directory.empty() ? "." : directory.c_str(), &parent) != 0) {
    return true;  // the open that follows gives the system's reason
  }
  const bool shared = (parent.st_mode & S_ISVTX) != 0 && (parent.st_mode & S_IWOTH) != 0;
  return !shared || parent.st_uid == link.st_uid;
}

// Whether the old report at `path` may be written but not replaced: in a
// sticky directory only its owner, the directory's owner or a privileged
// user may rename over another user's file.
bool OnlyWritableInPlace(const struct stat& file, const std::string& directory) {
  const uid_t user = ::geteuid();
  if (user == 0 || file.st_uid == user) {
    return false;
  }
  struct stat parent {};
  if (::stat(directory.empty() ? "." : directory.c_str(), &parent) != 0) {
    return false;
  }
  return (parent.st_mode & S_ISVTX) != 0 && parent.st_uid != user;
}

// The temporary file's name beside `target`: ".NAME.XXXXXX", with NAME cut
// so that the whole fits the file system's name limit.
std::string TemporaryName(const std::string& directory, const std::string& base, unsigned attempt) {
  const long limit = ::pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  const std::size_t name_max = limit > 0 ? static_cast<std::size_t>(limit) : 255;
  const std::size_t room = name_max > kTemporaryExtra ? name_max - kTemporaryExtra : 0;
  std::string temporary = directory;
  temporary += '.';
  temporary.append(base, 0, std::min(base.size(), room));
  temporary += '.';
  temporary += TemporarySuffix(attempt);
  return temporary;
}

// The new file takes the old one's permission bits, and its owner and
// group where the user may set them.
void KeepModeAndOwner(int descriptor, const struct stat& old) {
  // Each where the user may: a failure leaves the new file its own.
  [[maybe_unused]] const bool owner_kept =
      ::fchown(descriptor, old.st_uid, old.st_gid) == 0 ||
      ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) == 0;
  [[maybe_unused]] const bool mode_kept = ::fchmod(descriptor, old.st_mode & 07777) == 0;
}

}  // namespace

bool PosixHost::NamesStandardOutput(std::string_view name) {
  if (standard_output_closed_) {
    return false;
  }
  struct stat output {};
  struct stat named {};
  return ::fstat(STDOUT_FILENO, &output) == 0 && ::stat(std::string(name).c_str(), &named) == 0 &&
         output.st_dev == named.st_dev && output.st_ino == named.st_ino;
}

bool PosixHost::NamesStandardOutputTerminal(std::string_view name) {
  struct stat output {};
  struct stat named {};
  if (standard_output_closed_ || ::isatty(STDOUT_FILENO) != 1 ||
      ::fstat(STDOUT_FILENO, &output) != 0 || ::stat(std::string(name).c_str(), &named) != 0 ||
      !S_ISCHR(named.st_mode)) {
    return false;
  }
  if (named.st_rdev == output.st_rdev) {
    return true;  // the terminal's own device, by any name
  }
  // /dev/tty is the controlling terminal: standard output's only when that
  // terminal is this session's.
  struct stat controlling {};
  return ::stat("/dev/tty", &controlling) == 0 && named.st_rdev == controlling.st_rdev &&
         ::tcgetsid(STDOUT_FILENO) == ::getsid(0);
}

OpenResult<OutputFile> PosixHost::CreateOutput(std::string_view name) {
  const std::string given(name);
  std::string path = given;
  struct stat info {};
  bool exists = false;
  // A chain of links is followed link by link, each under the rule.
  for (int links = 0;; ++links) {
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) {
        return Failure(errno, path);
      }
      break;  // created beside where it will stand
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      break;
    }
    if (links == kMaxLinks) {
      return Failure(ELOOP, given);
    }
    const std::string directory = SplitPath(path).first;
    if (!MayFollowLink(info, directory)) {
      return {nullptr, io_error::AccessDenied, given, std::string(kForeignLinkReason)};
    }
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) {
      return Failure(errno, path);
    }
    if (static_cast<std::size_t>(length) >= target.size()) {
      continue;  // changed while read: look again
    }
    target.resize(static_cast<std::size_t>(length));
    path = target.starts_with('/') ? target : directory + target;
  }
  const auto [directory, base] = SplitPath(path);
  if (exists) {
    if (S_ISDIR(info.st_mode)) {
      return Failure(EISDIR, given);
    }
    if (!S_ISREG(info.st_mode)) {
      return OpenInPlace(path, true);
    }
    // The report replaces it only where it could have been written over.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      return Failure(errno, given);
    }
    if (OnlyWritableInPlace(info, directory)) {
      return OpenInPlace(path, true);
    }
  }
  // Beside the target, so that the rename stays on one file system.
  int system_error = EEXIST;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = TemporaryName(directory, base, attempt);
    // A new report gets the mode a created file gets: 0666 less the umask.
    // Signals wait while the file is made and its removal armed, so that
    // one ending the process in between cannot leave it behind.
    sigset_t all_signals;
    sigset_t previous_mask;
    sigfillset(&all_signals);
    pthread_sigmask(SIG_BLOCK, &all_signals, &previous_mask);
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    const int open_error = errno;
    if (descriptor >= 0) {
      ArmTemporaryFileRemoval(temporary.c_str());
    }
    pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
    errno = open_error;
    if (descriptor >= 0) {
      if (exists) {
        KeepModeAndOwner(descriptor, info);
      }
      try {
        return {PosixReplacingOutputFile(descriptor, temporary, path), io_error::None, given};
      } catch (...) {
        // No memory for the file object: nothing of this run may stay.
        ::close(descriptor);
        ::unlink(temporary.c_str());
        throw;
      }
    }
    if (errno != EEXIST) {
      system_error = errno;
      break;
    }
  }
  // A directory that takes no new file, with a report in it that may be
  // written: that report is written over in place, as before.
  if (exists && (system_error == EACCES || system_error == EPERM || system_error == EROFS)) {
    return OpenInPlace(path, true);
  }
  return Failure(system_error, given);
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

bool PosixHost::StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

namespace {

// The current directory, or "/" when it has none (removed, or too deep).
std::string CurrentDirectory() {
  std::string buffer(256, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (std::size_t{1} << 20)) {
      return "/";
    }
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

// `path` with its links resolved by the system, or nothing when it does
// not exist (or cannot be searched).
std::optional<std::string> RealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (real == nullptr) {
    return std::nullopt;
  }
  return std::string(real.get());
}

}  // namespace

std::string PosixHost::BoardPath(std::string_view system_path) {
  std::string path;
  if (const std::optional<std::string> found = ResolveDosPath(system_path)) {
    path = *found;
  } else {
    // A drive letter names nothing here; the text still gives the place.
    path = system_path;
    for (char& c : path) {
      c = c == '\\' ? '/' : c;
    }
  }
  if (path.empty() || path.front() != '/') {
    path = CurrentDirectory() + "/" + path;
  }
  // The longest part that exists is resolved by the system, so ".." after
  // a link climbs from where the link leads; the rest by its text.
  std::string head = path;
  std::string tail;
  while (true) {
    if (const std::optional<std::string> real = RealPath(head)) {
      return NormalisedAbsolutePath(tail, *real, PathStyle::Posix);
    }
    const std::size_t cut = head.find_last_of('/');
    if (cut == std::string::npos || cut == 0) {
      return NormalisedAbsolutePath(path, "/", PathStyle::Posix);
    }
    std::string component = head.substr(cut + 1);
    if (!tail.empty()) {
      component += '/';
      component += tail;
    }
    tail = std::move(component);
    head.resize(cut);
  }
}

int PosixHost::MakeDirectories(std::string_view path, std::string& reason) {
  std::string prefix;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) {
      end = path.size();
    }
    prefix = std::string(path.substr(0, end));
    start = end + 1;
    if (prefix.empty() || prefix.back() == '/') {
      continue;  // the root, or a repeated separator
    }
    if (::mkdir(prefix.c_str(), 0777) != 0) {
      const int error = errno;
      struct stat info {};
      if (error == EEXIST && ::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        continue;
      }
      // A file in the directory's place is a path that cannot be made.
      const int cause = error == EEXIST ? ENOTDIR : error;
      reason = ErrnoText(cause);
      return IoErrorFromErrno(cause);
    }
  }
  return io_error::None;
}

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

int WriteProcessStandardError(std::string_view bytes) {
  return WriteAllToDescriptor(STDERR_FILENO, bytes);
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
  return {PosixOutputFile(descriptor, true), io_error::None};
}

}  // namespace quillmark
