// The process's terminal as a byte sink that can be taken over and given
// back. It knows nothing of screens: the console decides what to send.
#pragma once

#include <cstdint>
#include <string_view>

namespace quillmark {

struct TerminalSize {
  // The DOS screen's size, for a terminal that does not say its own.
  int columns = 80;
  int rows = 25;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// A clock that only goes forward, and a sleep on it: what spaces the
// panels' frames and paces their pauses. The terminal's own is the
// system's; a test's is one it moves by hand.
class PauseClock {
 public:
  virtual ~PauseClock() = default;
  virtual std::uint64_t MonotonicNanoseconds() = 0;
  // Sleeps until the clock reads `nanoseconds` (not at all when it has
  // passed); SIGTERM or SIGHUP ends the sleep early (a break does not: it
  // is noticed after the next text).
  virtual void SleepUntil(std::uint64_t nanoseconds) = 0;
};

// The clock is the system's monotonic clock, and its sleep the real one.
class Terminal : public PauseClock {
 public:
  // Saves the terminal's modes, arms the restore that gives it back on every
  // way out of the process (`leave`, then the saved modes), sends `enter`
  // and sets the running modes: typed keys not echoed, the suspend key off,
  // no flush of queued output on an interrupt.
  virtual void TakeOver(std::string_view enter, std::string_view leave) = 0;
  // Sends all of `bytes` without a signal cutting them; returns 0 or an I/O
  // error number.
  virtual int Send(std::string_view bytes) = 0;
  virtual TerminalSize Size() = 0;
  // Sends `leave` and restores the saved modes, when still armed. Never
  // throws.
  virtual void GiveBack() noexcept = 0;
  // Whether the run is ending by SIGTERM or SIGHUP (then nothing more is
  // printed).
  virtual bool EndingBySignal() = 0;
  // Whether the terminal was given back for a stop (SIGTSTP) and taken
  // again since the last call: what it showed is gone, the next frame must
  // draw everything.
  virtual bool TakeResumed() { return false; }
};

}  // namespace quillmark
