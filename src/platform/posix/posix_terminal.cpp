#include "platform/posix/posix_terminal.h"

#include <sys/ioctl.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/posix/descriptor_output.h"
#include "platform/posix/signals.h"

namespace quillmark {

void PosixTerminal::TakeOver(std::string_view enter, std::string_view leave) {
  leave_ = leave;
  // From the background of its controlling terminal, changing the modes
  // would stop the process (SIGTTOU); it draws without them then.
  const pid_t foreground = ::tcgetpgrp(fd_);
  const bool in_background = foreground != -1 && foreground != ::getpgrp();
  have_saved_ = !in_background && ::tcgetattr(fd_, &saved_) == 0;
  if (have_saved_) {
    running_ = saved_;
    running_.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
    running_.c_lflag |= NOFLSH;
#ifdef VSUSP
    running_.c_cc[VSUSP] = _POSIX_VDISABLE;
#endif
  }
  ArmTerminalRestore(fd_, have_saved_ ? &saved_ : nullptr, leave, have_saved_ ? &running_ : nullptr,
                     enter);
  const SignalHold hold;
  WriteAllToDescriptor(fd_, enter);
  if (have_saved_) {
    ::tcsetattr(fd_, TCSANOW, &running_);
  }
}

int PosixTerminal::Send(std::string_view bytes) {
  const SignalHold hold;
  return WriteAllToDescriptor(fd_, bytes);
}

TerminalSize PosixTerminal::Size() {
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    return {size.ws_col, size.ws_row};
  }
  return {};
}

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
// The most a pause is shortened for what came before it: a busy machine
// wakes a sleep some milliseconds late, but a gap longer than this was a
// stop (SIGTSTP) or a slow read, which the next pause does not make up.
constexpr std::int64_t kMostCarriedNanoseconds = 10000000;

std::int64_t MonotonicNanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

void PosixTerminal::Sleep(unsigned milliseconds) {
#ifdef PR_SET_TIMERSLACK
  // A pause ends when it is due: the default slack of 50 us a sleep, taken
  // by every pause of the panels, adds up to the run's own work.
  static const bool tight = ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  static_cast<void>(tight);
#endif
  // The pauses keep a pace: a pause ends what it asks after the one before
  // it was due, so that the drawing between two pauses and a sleep that
  // woke late (0.05 to 0.3 ms after it was due, more on a busy machine and
  // after a long sleep) shorten the next pause instead of adding up, by at
  // most 10 ms.
  const std::int64_t asked = static_cast<std::int64_t>(milliseconds) * 1000000;
  const std::int64_t now = MonotonicNanoseconds();
  const std::int64_t due =
      paced_ ? std::max(pause_due_ + asked, now + asked - kMostCarriedNanoseconds) : now + asked;
  paced_ = true;
  pause_due_ = due;
  const timespec until{static_cast<std::time_t>(due / kNanosecondsPerSecond),
                       static_cast<long>(due % kNanosecondsPerSecond)};
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    if (TerminationSignalArrived()) {
      return;
    }
  }
}

std::uint64_t PosixTerminal::MonotonicMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

void PosixTerminal::GiveBack() noexcept {
  const SignalHold hold;
  // Disarmed only once given back: a fault on the way (a stack that has run
  // out) still finds the guard armed, and giving back twice is harmless.
  if (TerminalRestoreArmed()) {
    WriteAllToDescriptor(fd_, leave_);
    if (have_saved_) {
      ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    DisarmTerminalRestore();
  }
}

bool PosixTerminal::EndingBySignal() { return TerminationSignalArrived(); }

bool PosixTerminal::TakeResumed() { return TakeTerminalResumed(); }

}  // namespace quillmark
