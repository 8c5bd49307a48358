// The host layer: everything the run needs from the operating system. The
// real host talks to POSIX; tests and the fuzzer use an in-memory host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/board_path.h"
#include "platform/exit_codes.h"
#include "platform/terminal.h"

namespace quillmark {

struct HostDate {
  int year = 0;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

struct HostTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  // Local time's offset from UTC in minutes, east positive: the JSON report's
  // stamps carry it.
  int utc_offset_minutes = 0;
  // The offset's seconds beyond its whole minutes, with its sign (a POSIX
  // TZ may give them: ABC-1:30:15).
  int utc_offset_seconds = 0;
};

struct VersionNumber {
  unsigned major = 0;
  unsigned minor = 0;
};

struct DesqviewInfo {
  bool present = false;
  std::uint8_t major = 0;
  std::uint8_t minor = 0;
};

// An input file of fixed-size records, open for reading.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Fills `record` whole; returns 0, ShortRead when fewer bytes remain, or
  // another I/O error number.
  virtual int ReadRecord(std::span<std::uint8_t> record) = 0;
  virtual int Close() = 0;
  // The system's words for the last failure, or empty when it has none.
  virtual std::string LastErrorText() const { return {}; }
  // Bytes of the file delivered so far: for a short file, all it holds.
  virtual std::uint64_t BytesRead() const { return 0; }
  // The file's size when it was opened, where the system says.
  virtual std::optional<std::uint64_t> StoredSize() const { return std::nullopt; }
};

// The report file, open for writing. A report that replaces an existing
// file is written beside it and takes its place only when closed; dropped
// without a close, it leaves the old file as it was.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes all of `bytes`; returns 0, an I/O error number or Interrupted.
  virtual int Write(std::span<const std::uint8_t> bytes) = 0;
  // Finishes the file (in its place, under its name); returns 0 or an I/O
  // error number.
  virtual int Close() = 0;
  // The system's words for the last failure, or empty when it has none.
  virtual std::string LastErrorText() const { return {}; }
};

template <typename File>
struct OpenResult {
  std::unique_ptr<File> file;  // null when the open failed
  int error = io_error::None;
  // The host path that was tried (may be empty), and when the open failed
  // the system's words for why (may be empty).
  std::string path{};
  std::string reason{};
  // Whether the failure is that of `path`, a place on the way to the file
  // (a link refused there), which the stop line then names instead of the
  // file.
  bool failed_on_the_way = false;
};

// The environment strings ("NAME=value") in block order, as a host holds
// them: the process's own strings where they are (a POSIX environment,
// never copied), or strings the host made (Windows' converted block, a
// test's). A view: the strings outlive it.
class EnvironmentStrings {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const EnvironmentStrings* strings, std::size_t at) : strings_(strings), at_(at) {}
    std::string_view operator*() const { return (*strings_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const EnvironmentStrings* strings_ = nullptr;
    std::size_t at_ = 0;
  };

  EnvironmentStrings() = default;
  // Implicit: a host's own strings are its block.
  EnvironmentStrings(const std::vector<std::string>& strings)
      : strings_(strings.data()), size_(strings.size()) {}
  EnvironmentStrings(std::span<const std::string> strings)
      : strings_(strings.data()), size_(strings.size()) {}
  // `count` C strings, as a POSIX environment holds them.
  EnvironmentStrings(const char* const* c_strings, std::size_t count)
      : c_strings_(c_strings), size_(count) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view operator[](std::size_t at) const {
    return c_strings_ != nullptr ? std::string_view(c_strings_[at])
                                 : std::string_view(strings_[at]);
  }
  // The string as a C string (it may hold a NUL before its end): a look at
  // its name needs no length first.
  const char* CString(std::size_t at) const {
    return c_strings_ != nullptr ? c_strings_[at] : strings_[at].c_str();
  }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size_}; }

 private:
  const std::string* strings_ = nullptr;
  const char* const* c_strings_ = nullptr;
  std::size_t size_ = 0;
};

// A place a walk below a board word met: a directory that holds a
// CONFIG.RA (in any case), or one that could not be read.
struct FoundPlace {
  std::string path;  // the word's text, then the names below it
  bool unreadable = false;
  int error = io_error::None;  // for an unreadable one: its I/O error number
  std::string reason{};        // and the system's words for it
  bool file = false;           // a regular file, for a walk that asked for them
};

class Host {
 public:
  virtual ~Host() = default;

  // Environment strings as stored ("NAME=value"), in block order.
  virtual EnvironmentStrings EnvironmentBlock() const = 0;

  virtual HostDate Date() = 0;
  virtual HostTime Time() = 0;

  // `dosPath` uses "\" as separator, as the board's files name it.
  virtual OpenResult<InputFile> OpenInput(std::string_view dosPath) = 0;
  // Creates the report file `name` (a path); an existing one is replaced
  // when the file is closed.
  virtual OpenResult<OutputFile> CreateOutput(std::string_view name) = 0;

  // How this system writes paths, for ReportPathBelow.
  virtual PathStyle HostPathStyle() const { return PathStyle::Posix; }
  // The board directory that `system_path` names (as the run forms it, with
  // its final "\"; found as OpenInput finds the board's files) as an
  // absolute path: links resolved as far as it exists, ".", ".." and
  // repeated separators resolved in the rest. A host without a file system
  // of its own (a tool's) takes the path as text below the root.
  virtual std::string BoardPath(std::string_view system_path);
  // Makes the directory `path` and every missing parent; returns 0 or an
  // I/O error number, with the system's words in `reason` when it has them.
  virtual int MakeDirectories(std::string_view /*path*/, std::string& /*reason*/) {
    return io_error::PathNotFound;
  }
  // Creates the report `name` after making its directory `directory` and
  // every missing parent. Here a directory that cannot be made leaves the
  // report's own open to say why; a host that knows better names the
  // directory and the system's reason.
  virtual OpenResult<OutputFile> CreateOutputMakingDirectories(std::string_view directory,
                                                               std::string_view name) {
    std::string reason;
    MakeDirectories(directory, reason);
    return CreateOutput(name);
  }

  // Whether `system_path` (as the run forms it, with its final "\"; found
  // as OpenInput finds the board's files) names a directory: 0, or an I/O
  // error number with the system's words in `reason`. A host without a
  // file system of its own takes every path for a directory.
  virtual int ProbeDirectory(std::string_view /*system_path*/, std::string& /*reason*/) {
    return io_error::None;
  }
  // Every directory at or below the directory `system_path` names (found
  // as ProbeDirectory finds it, and followed when it is a link) that holds
  // a CONFIG.RA in any case, and every one that could not be read, in no
  // set order; each path is `shown` and the names below it. Links, and on
  // Windows every reparse point, met below it are not followed; each
  // directory is read once. The walk ends early, with what it found so
  // far, once `keep_walking` says no.
  virtual std::vector<FoundPlace> FindBoards(std::string_view /*shown*/,
                                             std::string_view /*system_path*/,
                                             const std::function<bool()>& /*keep_walking*/) {
    return {};
  }
  // The same walk, also giving every regular file met below (not a link),
  // marked `file`, for a caller that looks inside archives.
  virtual std::vector<FoundPlace> FindBoardsAndFiles(std::string_view shown,
                                                     std::string_view system_path,
                                                     const std::function<bool()>& keep_walking) {
    return FindBoards(shown, system_path, keep_walking);
  }

  // Stand-in for the DOS version: the host system's release.
  virtual VersionNumber SystemVersion() = 0;
  // Version of a 4DOS-style shell when one is loaded.
  virtual std::optional<VersionNumber> ShellVersion() = 0;
  virtual DesqviewInfo ProbeDesqview() = 0;

  // Polled after every screen write: a pending Ctrl-Break (SIGINT).
  virtual bool TakeBreakRequest() = 0;
  // A pending terminate or hang-up signal number, or 0.
  virtual int PendingTerminationSignal() = 0;

  // Standard output. A host without one (a test's, a tool's) has no
  // terminal and drops what is written.
  virtual bool StandardOutputIsTerminal() { return false; }
  // What kind of terminal standard output is: TERM where the system names
  // its terminals so ("dumb" is one that takes no escape sequences).
  virtual std::string TerminalType() const;
  // The terminal on standard output, for the panels.
  virtual std::unique_ptr<Terminal> StandardOutputTerminal() { return nullptr; }
  // Writes all of `bytes` to standard output; returns 0, an I/O error
  // number or Interrupted.
  virtual int WriteStandardOutput(std::string_view /*bytes*/) { return io_error::None; }
  virtual int WriteStandardError(std::string_view /*bytes*/) { return io_error::None; }
  // Whether standard error is a terminal, which may take a progress line
  // redrawn in place.
  virtual bool StandardErrorIsTerminal() { return false; }
  // The width of the terminal on standard error in columns, asked anew each
  // time so that a resize is followed; 0 when it is not known.
  virtual std::size_t StandardErrorColumns() { return 0; }
  // Whether the report name `name` is standard output under another name
  // (/dev/stdout, /proc/self/fd/1, the file standard output goes to): then
  // the report is written as to "-".
  virtual bool NamesStandardOutput(std::string_view /*name*/) { return false; }
  // Whether the report name `name` is, by a name of its own, the terminal on
  // standard output that the panels would be drawn on (/dev/tty for the
  // controlling terminal, CON or CONOUT$ for the console): the report is
  // then written as to "-", so that the screen stays headless and the
  // report stays on the terminal.
  virtual bool NamesStandardOutputTerminal(std::string_view /*name*/) { return false; }
  // Why the report name `name` can never take a report (the console's
  // input), in the words of a stop line; empty when it may.
  virtual std::string ReportNameRefusal(std::string_view /*name*/) { return {}; }
  // Standard output as the report's file, for a report written to "-".
  virtual OpenResult<OutputFile> StandardOutputFile() { return {nullptr, io_error::InvalidHandle}; }
};

// The longest environment value or string the run keeps.
inline constexpr std::size_t MaxEnvironmentText = 255;

// The whole value of `name` ("NAME=value", the name in upper case), as
// stored; empty when absent. The report cuts what it shows to 255 characters.
std::string LookupEnvironment(const EnvironmentStrings& block, std::string_view name);
// The same value as a view of the block's own string; nothing when the
// name is absent (an empty value is there).
std::optional<std::string_view> FindEnvironment(const EnvironmentStrings& block,
                                                std::string_view name);

}  // namespace quillmark
