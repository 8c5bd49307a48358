#include "platform/posix/posix_terminal.h"

#include <sys/ioctl.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>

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

constexpr std::uint64_t kNanosecondsPerSecond = 1000000000;

}  // namespace

std::uint64_t PosixTerminal::MonotonicNanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * kNanosecondsPerSecond +
         static_cast<std::uint64_t>(now.tv_nsec);
}

void PosixTerminal::SleepUntil(std::uint64_t nanoseconds) {
#ifdef PR_SET_TIMERSLACK
  // A pause ends when it is due: the default slack of 50 us a sleep, taken
  // by every pause of the panels, adds up to the run's own work.
  static const bool tight = ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
  static_cast<void>(tight);
#endif
  const timespec until{static_cast<std::time_t>(nanoseconds / kNanosecondsPerSecond),
                       static_cast<long>(nanoseconds % kNanosecondsPerSecond)};
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    if (TerminationSignalArrived()) {
      return;
    }
  }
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
