#include "platform/posix/posix_host.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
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
#include <vector>

#include "platform/posix/board_walk.h"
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
  return {local.hour, local.minute, local.second, 0, local.utc_offset / 60, local.utc_offset % 60};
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
  return {PosixInputFile(descriptor, static_cast<std::uint64_t>(info.st_size)), io_error::None,
          std::move(*path)};
}

namespace {

// The user the run's checks are made for, asked once a run: the program
// never changes its user.
uid_t EffectiveUser() {
  static const uid_t user = ::geteuid();
  return user;
}

}  // namespace

// The kernel's protected-links rule, decided before any open so that the
// refusal reads the same where the kernel enforces it and where it does
// not: a link is followed when the user running owns it, when its
// directory is not both sticky and world-writable, or when the link and
// its directory have one owner.
bool MayFollowLink(const struct stat& link, const std::string& directory) {
  if (link.st_uid == EffectiveUser()) {
    return true;
  }
  struct stat parent {};
  if (::stat(directory.empty() ? "." : directory.c_str(), &parent) != 0) {
    return true;  // the open that follows gives the system's reason
  }
  const bool shared = (parent.st_mode & S_ISVTX) != 0 && (parent.st_mode & S_IWOTH) != 0;
  return !shared || parent.st_uid == link.st_uid;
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

// Where a report is made: names looked up from the open directory `at`
// (AT_FDCWD: from the current directory), with `prefix` put before each
// ("dir/" for a path, nothing within an open directory); `held` keeps `at`
// open while the report is written, and `directory` is its path, for the
// name limit and the stop lines.
struct ReportPlace {
  int at = AT_FDCWD;
  HeldDirectory held{};
  std::string prefix{};
  std::string directory{};
};

// Opens the existing report `base` at `place` (no link: it was looked at
// without following one) for writing as it stands: a FIFO or a device is
// written through, a report that may be written but not replaced is
// written over in place. Without O_CREAT, which fs.protected_regular
// refuses for another user's file in a sticky directory even where it may
// be written.
OpenResult<OutputFile> OpenInPlace(const ReportPlace& place, const std::string& base,
                                   bool truncate) {
  const std::string path = place.directory + base;
  const int descriptor = ::openat(
      place.at, (place.prefix + base).c_str(),
      O_WRONLY | (truncate ? O_TRUNC : 0) | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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
  // The process id, asked once a run: the program never forks.
  static const pid_t process = ::getpid();
  std::uint64_t mixed =
      (static_cast<std::uint64_t>(process) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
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

// An open directory of the walk, closed when it goes.
class OpenDirectory {
 public:
  explicit OpenDirectory(int descriptor) : descriptor_(descriptor) {}
  ~OpenDirectory() { Reset(-1); }
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  int get() const { return descriptor_; }
  void Reset(int descriptor) {
    if (descriptor_ >= 0) {
      ::close(descriptor_);
    }
    descriptor_ = descriptor;
  }

 private:
  int descriptor_;
};

constexpr int kDirectoryFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Where a walk of a report's directories failed: the system's error (0 for
// none), or a link refused by the protected-links rule, and the path there.
struct WalkFailure {
  int error = 0;
  bool foreign_link = false;
  std::string path{};
};

// Walks the directories of `path` one part at a time from an open
// directory, as the kernel walks a path, checking every symbolic link met
// (on the way and in the links' own targets) by the protected-links rule
// before it is followed. With `make`, a missing directory is made in its
// open parent; without, the walk ends there and the open that follows
// gives the system's reason.
WalkFailure WalkDirectories(std::string_view path, bool make) {
  std::vector<std::string> parts;  // the parts still to walk, the next last
  const auto push_parts = [&parts](std::string_view text) {
    std::vector<std::string> in_order;
    std::size_t at = 0;
    while (at <= text.size()) {
      const std::size_t end = std::min(text.find('/', at), text.size());
      if (end > at) {
        in_order.emplace_back(text.substr(at, end - at));
      }
      at = end + 1;
    }
    parts.insert(parts.end(), in_order.rbegin(), in_order.rend());
  };
  const bool absolute = path.starts_with('/');
  OpenDirectory directory(::open(absolute ? "/" : ".", kDirectoryFlags));
  std::string walked = absolute ? "/" : "";  // for the stop line
  if (directory.get() < 0) {
    return {errno, false, absolute ? "/" : "."};
  }
  push_parts(path);
  int links = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    if (part == ".") {
      continue;
    }
    struct stat info {};
    if (part != ".." && ::fstatat(directory.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !make) {
        return {errno == ENOENT ? 0 : errno, false, walked + part};
      }
      if (::mkdirat(directory.get(), part.c_str(), 0777) != 0 && errno != EEXIST) {
        return {errno, false, walked + part};
      }
      parts.push_back(part);  // made (or made by another run): look again
      continue;
    }
    if (part != ".." && S_ISLNK(info.st_mode)) {
      struct stat parent {};
      const bool shared = ::fstat(directory.get(), &parent) == 0 &&
                          (parent.st_mode & S_ISVTX) != 0 && (parent.st_mode & S_IWOTH) != 0;
      if (info.st_uid != EffectiveUser() && shared && parent.st_uid != info.st_uid) {
        return {EACCES, true, walked + part};
      }
      if (++links > kMaxLinks) {
        return {ELOOP, false, walked + part};
      }
      std::string target(PATH_MAX, '\0');
      const ssize_t length =
          ::readlinkat(directory.get(), part.c_str(), target.data(), target.size());
      if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
        return {length < 0 ? errno : ENAMETOOLONG, false, walked + part};
      }
      target.resize(static_cast<std::size_t>(length));
      if (target.starts_with('/')) {
        directory.Reset(::open("/", kDirectoryFlags));
        walked.assign(1, '/');
      }
      push_parts(target);
      continue;
    }
    const int next = ::openat(directory.get(), part.c_str(), kDirectoryFlags);
    if (next < 0) {
      if (errno == ELOOP && ++links <= kMaxLinks) {
        parts.push_back(part);  // became a link since it was looked at
        continue;
      }
      return {errno, false, walked + part};
    }
    directory.Reset(next);
    if (part != "..") {
      walked += part;
      walked += '/';
    } else if (walked.empty() || walked.ends_with("../")) {
      walked += "../";
    } else if (walked != "/") {
      walked.resize(walked.rfind('/', walked.size() - 2) + 1);
    }
  }
  return {};
}

// Whether the old report at `path` may be written but not replaced: in a
// sticky directory only its owner, the directory's owner or a privileged
// user may rename over another user's file.
bool OnlyWritableInPlace(const struct stat& file, const ReportPlace& place) {
  const uid_t user = EffectiveUser();
  if (user == 0 || file.st_uid == user) {
    return false;
  }
  struct stat parent {};
  const int looked = place.at != AT_FDCWD
                         ? ::fstat(place.at, &parent)
                         : ::stat(place.directory.empty() ? "." : place.directory.c_str(), &parent);
  if (looked != 0) {
    return false;
  }
  return (parent.st_mode & S_ISVTX) != 0 && parent.st_uid != user;
}

// The longest name of the file system the first report of the run went
// to, asked once a run; a report elsewhere whose temporary name is then too
// long asks its own file system (NameLimitOf).
std::size_t run_name_limit = 0;

std::size_t NameLimitOf(const std::string& directory) {
  const long limit = ::pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// The temporary file's name beside `target`: ".NAME.XXXXXX", with NAME cut
// so that the whole fits the name limit `name_max`.
std::string TemporaryName(const std::string& directory, const std::string& base,
                          std::size_t name_max, unsigned attempt) {
  const std::size_t room = name_max > kTemporaryExtra ? name_max - kTemporaryExtra : 0;
  std::string temporary = directory;
  temporary += '.';
  temporary.append(base, 0, std::min(base.size(), room));
  temporary += '.';
  temporary += TemporarySuffix(attempt);
  return temporary;
}

// The new file takes the old one's owner and group where the user may set
// them; its bits follow when it takes the old one's place.
void KeepOwner(int descriptor, const struct stat& old) {
  // Each where the user may: a failure leaves the new file its own.
  [[maybe_unused]] const bool owner_kept =
      ::fchown(descriptor, old.st_uid, old.st_gid) == 0 ||
      ::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// The report's final permission bits: the old report's, or a new file's
// (0666 less the umask).
mode_t FinalMode(bool exists, const struct stat& old) {
  if (exists) {
    return old.st_mode & 07777;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

OpenResult<OutputFile> ReplaceReport(const ReportPlace& place, const std::string& base,
                                     const std::string& given, bool exists,
                                     const struct stat& info);

}  // namespace

// Whether `name` leads, link by link, to this process's descriptor 1
// (/dev/stdout, /proc/self/fd/1, /dev/fd/1, a link to one of them): while
// standard output is closed its place is held by /dev/null, which the
// name's last link would lead to, so the way there is looked at instead.
bool LeadsToDescriptorOne(std::string_view name) {
  const std::string own_descriptors = "/proc/" + std::to_string(::getpid()) + "/";
  std::string path(name);
  for (int links = 0; links <= kMaxLinks; ++links) {
    const auto [directory, base] = SplitPath(path);
    if (base == "1") {
      const std::unique_ptr<char, decltype(&std::free)> real(
          ::realpath(directory.empty() ? "." : directory.c_str(), nullptr), &std::free);
      const std::string_view place = real != nullptr ? real.get() : "";
      if (place.starts_with(own_descriptors) && place.ends_with("/fd")) {
        return true;  // the process's own descriptors, or one of its threads'
      }
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return false;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
      return false;
    }
    target.resize(static_cast<std::size_t>(length));
    path = target.starts_with('/') ? target : directory + target;
  }
  return false;
}

bool PosixHost::NamesStandardOutput(std::string_view name) {
  if (standard_output_closed_) {
    // A report there would take the bytes nowhere: it stops as "-" does.
    return LeadsToDescriptorOne(name);
  }
  struct stat output {};
  if (::fstat(STDOUT_FILENO, &output) != 0) {
    return false;
  }
  // A name that is no link is the file it names: its look, kept, is also
  // the one CreateOutput starts with.
  looked_at_name_.assign(name);
  looked_at_error_ = ::lstat(looked_at_name_.c_str(), &looked_at_) == 0 ? 0 : errno;
  looked_at_kept_ = true;
  struct stat named = looked_at_;
  if (looked_at_error_ == 0 && S_ISLNK(looked_at_.st_mode) &&
      ::stat(looked_at_name_.c_str(), &named) != 0) {
    return false;
  }
  return looked_at_error_ == 0 && output.st_dev == named.st_dev && output.st_ino == named.st_ino;
}

bool PosixHost::NamesStandardOutputTerminal(std::string_view name) {
  struct stat output {};
  struct stat named {};
  if (standard_output_closed_ || !StandardOutputIsTerminal() ||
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
  // A chain of links is followed link by link, each under the rule, as is
  // every link on the way to each.
  for (int links = 0;; ++links) {
    if (const std::string directory = SplitPath(path).first; !directory.empty()) {
      if (WalkFailure failure = WalkDirectories(directory, false); failure.foreign_link) {
        return {nullptr, io_error::AccessDenied, std::move(failure.path),
                std::string(kForeignLinkReason), true};
      }
    }
    // The name's first look may have been made already, a moment ago.
    const bool kept = links == 0 && looked_at_kept_ && path == looked_at_name_;
    looked_at_kept_ = false;
    if (kept) {
      info = looked_at_;
      errno = looked_at_error_;
    }
    if (kept ? looked_at_error_ != 0 : ::lstat(path.c_str(), &info) != 0) {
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
  return ReplaceReport({AT_FDCWD, nullptr, directory, directory}, base, given, exists, info);
}

namespace {

// The report `base` at `place`, looked at (`exists`, `info`) without
// following a link and found to be none: replaced whole through a
// temporary file beside it, or written in place where it cannot be.
OpenResult<OutputFile> ReplaceReport(const ReportPlace& place, const std::string& base,
                                     const std::string& given, bool exists,
                                     const struct stat& info) {
  const std::string target = place.prefix + base;
  if (exists) {
    if (S_ISDIR(info.st_mode)) {
      return Failure(EISDIR, given);
    }
    if (!S_ISREG(info.st_mode)) {
      return OpenInPlace(place, base, true);
    }
    // The report replaces it only where it could have been written over.
    if (::faccessat(place.at, target.c_str(), W_OK, AT_EACCESS) != 0) {
      return Failure(errno, given);
    }
    if (OnlyWritableInPlace(info, place)) {
      return OpenInPlace(place, base, true);
    }
  }
  // Beside the target, so that the rename stays on one file system. It is
  // made with no more than its final bits and never more than 0600, so
  // that no one its final mode would refuse reads it while it is written.
  const mode_t final_mode = FinalMode(exists, info);
  const mode_t made_mode = final_mode & 0600;
  int system_error = EEXIST;
  if (run_name_limit == 0) {
    run_name_limit = NameLimitOf(place.directory);
  }
  std::size_t name_max = run_name_limit;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = TemporaryName(place.prefix, base, name_max, attempt);
    // Signals wait while the file is made and its removal armed, so that
    // one ending the process in between cannot leave it behind.
    sigset_t all_signals;
    sigset_t previous_mask;
    sigfillset(&all_signals);
    pthread_sigmask(SIG_BLOCK, &all_signals, &previous_mask);
    const int descriptor = ::openat(place.at, temporary.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, made_mode);
    const int open_error = errno;
    if (descriptor >= 0) {
      ArmTemporaryFileRemoval(temporary.c_str(), place.at);
    }
    pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
    errno = open_error;
    if (descriptor >= 0) {
      if (exists) {
        KeepOwner(descriptor, info);
      }
      try {
        return {PosixReplacingOutputFile(descriptor, temporary, target, final_mode, place.held),
                io_error::None, given};
      } catch (...) {
        // No memory for the file object: nothing of this run may stay.
        ::close(descriptor);
        ::unlinkat(place.at, temporary.c_str(), 0);
        throw;
      }
    }
    if (errno == ENAMETOOLONG && name_max == run_name_limit) {
      // Another file system than the first report's, with shorter names.
      if (const std::size_t own = NameLimitOf(place.directory); own < name_max) {
        name_max = own;
        continue;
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
    return OpenInPlace(place, base, true);
  }
  return Failure(system_error, given);
}

}  // namespace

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
  if (!system_version_) {
    struct utsname name {};
    system_version_ = uname(&name) == 0 ? ParseReleaseVersion(name.release) : VersionNumber{};
  }
  return *system_version_;
}

bool PosixHost::TakeBreakRequest() { return quillmark::TakeBreakRequest(); }

int PosixHost::PendingTerminationSignal() { return quillmark::PendingTerminationSignal(); }

bool PosixHost::StandardOutputIsTerminal() {
  // Standard output stays the one file for the whole run: asked once.
  if (!output_is_terminal_) {
    output_is_terminal_ = ::isatty(STDOUT_FILENO) == 1;
  }
  return *output_is_terminal_;
}

bool PosixHost::StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::size_t PosixHost::StandardErrorColumns() {
  struct winsize size {};
  return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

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

std::optional<std::string> PosixHost::LinkFreePath(const std::string& path,
                                                   const FinalLook& final) {
  // A board that its own look found to be a link is never taken as known.
  if (path.size() < 2 || path.front() != '/' || (final.known && S_ISLNK(final.info.st_mode))) {
    return std::nullopt;
  }
  bool within_known = true;
  for (std::size_t at = 1; at <= path.size();) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part(path.data() + at, end - at);
    if (part.empty() || part == "." || part == "..") {
      return std::nullopt;
    }
    within_known = within_known && link_free_.size() >= end &&
                   link_free_.compare(0, end, path, 0, end) == 0 &&
                   (link_free_.size() == end || link_free_[end] == '/');
    const bool last = end == path.size();
    if (!within_known && !(last && final.known && S_ISDIR(final.info.st_mode))) {
      // EINVAL: there, and no link.
      char target = 0;
      if (::readlink(std::string(path, 0, end).c_str(), &target, 1) >= 0 || errno != EINVAL) {
        return std::nullopt;
      }
    }
    at = end + 1;
  }
  // The last part is known to be a directory only by its look; each part
  // above it held the next.
  if (final.known && S_ISDIR(final.info.st_mode)) {
    link_free_ = path;
  } else {
    link_free_.assign(path, 0, path.rfind('/'));
  }
  return path;
}

std::string PosixHost::BoardPath(std::string_view system_path) {
  std::string path;
  FinalLook final;
  // Found as the board's files are, and kept for them.
  if (const std::optional<std::string> found = resolver_.ResolveDirectory(system_path, final)) {
    path = *found;
  } else {
    // A drive letter names nothing here; the text still gives the place.
    path = system_path;
    for (char& c : path) {
      c = c == '\\' ? '/' : c;
    }
  }
  if (path.empty() || path.front() != '/') {
    // The run never changes its directory: asked once a run.
    if (current_directory_.empty()) {
      current_directory_ = CurrentDirectory();
    }
    path = current_directory_ + "/" + path;
  }
  if (std::optional<std::string> link_free = LinkFreePath(path, final)) {
    return std::move(*link_free);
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
  const WalkFailure failure = WalkDirectories(path, true);
  if (failure.error == 0) {
    return io_error::None;
  }
  reason = failure.foreign_link ? std::string(kForeignLinkReason) : ErrnoText(failure.error);
  return failure.foreign_link ? io_error::AccessDenied : IoErrorFromErrno(failure.error);
}

namespace {

// The parts of a directory path, without empty ones.
std::vector<std::string_view> PathParts(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    if (end > at) {
      parts.push_back(path.substr(at, end - at));
    }
    at = end + 1;
  }
  return parts;
}

}  // namespace

std::optional<OpenResult<OutputFile>> PosixHost::CreateBelowMadeDirectories(
    std::string_view directory, std::string_view name) {
  const std::string given(name);
  const auto [name_directory, base] = SplitPath(given);
  const std::vector<std::string_view> parts = PathParts(directory);
  if (base.empty() || PathParts(name_directory) != parts ||
      name_directory.starts_with('/') != directory.starts_with('/')) {
    return std::nullopt;
  }
  for (const std::string_view part : parts) {
    if (part == "." || part == "..") {
      return std::nullopt;
    }
  }
  const bool absolute = directory.starts_with('/');
  if (absolute != made_absolute_) {
    made_directories_.clear();
    made_absolute_ = absolute;
  }
  if (absolute && root_ == nullptr) {
    const int root = ::open("/", kDirectoryFlags);
    if (root < 0) {
      return std::nullopt;
    }
    root_ = HoldDirectory(root);
  }
  std::size_t shared = 0;
  while (shared < made_directories_.size() && shared < parts.size() &&
         made_directories_[shared].name == parts[shared]) {
    ++shared;
  }
  made_directories_.resize(shared);
  // Only the parts not made for an earlier report are looked at: the rest
  // are reached through their open directories, so that no link planted
  // on the way since is ever followed.
  for (std::size_t at = shared; at < parts.size(); ++at) {
    const int parent = at > 0 ? *made_directories_[at - 1].held : absolute ? *root_ : AT_FDCWD;
    const std::string part(parts[at]);
    struct stat info {};
    if (::fstatat(parent, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISLNK(info.st_mode)) {
        return std::nullopt;  // walked as before, each link under the rule
      }
    } else if (errno != ENOENT || (::mkdirat(parent, part.c_str(), 0777) != 0 && errno != EEXIST)) {
      return std::nullopt;
    }
    const int next = ::openat(parent, part.c_str(), kDirectoryFlags);
    if (next < 0) {
      return std::nullopt;
    }
    made_directories_.push_back({part, HoldDirectory(next)});
  }
  ReportPlace place{
      made_directories_.empty() ? (absolute ? *root_ : AT_FDCWD) : *made_directories_.back().held,
      made_directories_.empty() ? (absolute ? root_ : nullptr) : made_directories_.back().held,
      {},
      name_directory};
  struct stat info {};
  bool exists = false;
  if (::fstatat(place.at, base.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode)) {
      return std::nullopt;  // followed link by link, as before
    }
    exists = true;
  } else if (errno != ENOENT) {
    return std::nullopt;
  }
  OpenResult<OutputFile> made = ReplaceReport(place, base, given, exists, info);
  if (made.file == nullptr) {
    return std::nullopt;  // the walk as before says why
  }
  return made;
}

OpenResult<OutputFile> PosixHost::CreateOutputMakingDirectories(std::string_view directory,
                                                                std::string_view name) {
  if (std::optional<OpenResult<OutputFile>> made = CreateBelowMadeDirectories(directory, name)) {
    return std::move(*made);
  }
  // A link on the way, or a failure: the directories are walked from the
  // start, each link checked, and the failure named as ever.
  made_directories_.clear();
  WalkFailure failure = WalkDirectories(directory, true);
  if (failure.foreign_link) {
    return {nullptr, io_error::AccessDenied, std::move(failure.path),
            std::string(kForeignLinkReason), true};
  }
  if (failure.error != 0) {
    // The report it was made for is named, with the directory's reason.
    return {nullptr, IoErrorFromErrno(failure.error), std::string(name), ErrnoText(failure.error)};
  }
  return CreateOutput(name);
}

namespace {

// The directory `system_path` names, found as the board's files are; the
// look at its last part, where the look-up made one, in `final`.
std::string HostDirectory(std::string_view system_path, FinalLook* final = nullptr) {
  FinalLook unused;
  if (const std::optional<std::string> found =
          ResolveDosPath(system_path, final != nullptr ? *final : unused)) {
    return *found;
  }
  std::string path(system_path);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

int PosixHost::ProbeDirectory(std::string_view system_path, std::string& reason) {
  FinalLook final;
  const std::string path = HostDirectory(system_path, &final);
  // A look that found no link has said what a look following one would.
  return ProbePosixDirectory(path, reason,
                             final.known && !S_ISLNK(final.info.st_mode) ? &final.info : nullptr);
}

std::vector<FoundPlace> PosixHost::FindBoards(std::string_view shown, std::string_view system_path,
                                              const std::function<bool()>& keep_walking) {
  return FindPosixBoards(shown, HostDirectory(system_path), keep_walking);
}

std::vector<FoundPlace> PosixHost::FindBoardsAndFiles(std::string_view shown,
                                                      std::string_view system_path,
                                                      const std::function<bool()>& keep_walking) {
  return FindPosixBoards(shown, HostDirectory(system_path), keep_walking, true);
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
