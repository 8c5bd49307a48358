// The one way a run ends early: an exception that carries the exit code up
// to the top of the run, where the driver finishes the console and returns.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quillmark {

enum class StopKind {
  Fatal,        // a required file could not be opened or created
  IoError,      // a read, write or close failed
  Break,        // Ctrl-Break (SIGINT)
  OutOfMemory,  // memory for the run could not be had
  Signal,       // SIGTERM or SIGHUP: end by the same signal
  Interrupted,  // a write cut by a stop signal: the run ends as that signal asks
};

struct RunStop {
  StopKind kind;
  int exit_code;
  // Where an I/O error happened, for the runtime-error line.
  unsigned location_segment = 0;
  unsigned location_offset = 0;
  int signal_number = 0;
  // For the line on standard error: the host path of the file concerned
  // (empty when none is) and why, in plain words (empty: see StopReason).
  std::string path{};
  std::string reason{};
  // The screen's error line after "ERROR - "; empty when it shows none.
  std::string_view message{};
};

// The file a stop at `site` concerns, named as the report names it
// ("EVENTS.RA"); empty for the report itself and for no site.
std::string_view SiteFileName(unsigned site);

// Why the run stopped, in plain words: the stop's own reason, or the words
// for its kind and number. Allocates nothing.
std::string_view StopReason(const RunStop& stop);
// Plain words for an I/O error number, for a host that gives none.
std::string_view IoErrorText(int error);

// Where an I/O error happened: the segment names the file, the offset the
// operation, so the runtime-error line says which call failed.
namespace io_site {
inline constexpr unsigned Report = 0x0002;
inline constexpr unsigned ConfigFile = 0x0003;
inline constexpr unsigned MessagesFile = 0x0004;
inline constexpr unsigned FilesFile = 0x0005;
inline constexpr unsigned ProtocolFile = 0x0006;
inline constexpr unsigned EventsFile = 0x0007;

inline constexpr unsigned Write = 0x0010;
inline constexpr unsigned Read = 0x0020;
inline constexpr unsigned Close = 0x0030;
}  // namespace io_site

// The runtime-error line, held by value: it is built when memory may have
// run out.
class RuntimeErrorText {
 public:
  explicit RuntimeErrorText(const RunStop& stop);
  std::string_view view() const { return {text_.data(), size_}; }

 private:
  std::array<char, 48> text_{};
  std::size_t size_ = 0;
};

// "Runtime error 101 at 0002:0010."
inline RuntimeErrorText RuntimeErrorLine(const RunStop& stop) { return RuntimeErrorText(stop); }

}  // namespace quillmark
