/*
 * Takes over the terminal on a descriptor, draws changed cells on it and gives it back. Open saves
 * the modes and arms a restore, Show renders into a reused buffer and writes only while open_ is
 * set, and Close disarms the restore and undoes what Open did. The writes that switch or draw the
 * screen run under a SignalHold, so that a signal does not cut an escape sequence.
 */
#include "platform/terminal_device.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/host.h"
#include "platform/terminal_guard.h"
#include "platform/terminal_output.h"

namespace quillmark {

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

std::unique_ptr<ScreenDevice> StandardOutputDevice(bool colour) {
  return std::make_unique<TerminalDevice>(STDOUT_FILENO, colour);
}

TerminalDevice::~TerminalDevice() {
  // A run that leaves without calling Close still gives the terminal back, with no final picture.
  if (open_) {
    Close(nullptr, {});
  }
}

void TerminalDevice::Open() {
  // From the background of its controlling terminal, changing the modes
  // would stop the process (SIGTTOU); it draws without them then.
  const pid_t foreground = ::tcgetpgrp(fd_);
  // tcgetpgrp gives -1 when this is not the controlling terminal; that does not count as
  // background.
  const bool in_background = foreground != -1 && foreground != ::getpgrp();
  have_saved_ = !in_background && ::tcgetattr(fd_, &saved_) == 0;
  // Armed before the first byte is sent, so that a stop during the takeover already finds the way
  // back.
  ArmTerminalRestore(fd_, have_saved_ ? &saved_ : nullptr, TerminalRenderer::LeaveSequence());
  const SignalHold hold;
  Send(TerminalRenderer::EnterSequence().data(), TerminalRenderer::EnterSequence().size());
  if (have_saved_) {
    // Changes go into a copy; saved_ must stay as read, since Close puts it back.
    termios running = saved_;
    running.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
    running.c_lflag |= NOFLSH;
#ifdef VSUSP
    running.c_cc[VSUSP] = _POSIX_VDISABLE;
#endif
    ::tcsetattr(fd_, TCSANOW, &running);
  }
  open_ = true;
}

int TerminalDevice::Show(const TextScreen& screen) {
  if (!open_) {
    return io_error::None;
  }
  frame_.clear();
  renderer_.Render(screen, Size(), frame_);
  if (frame_.empty()) {
    return io_error::None;
  }
  const SignalHold hold;
  return Send(frame_.data(), frame_.size());
}

void TerminalDevice::Sleep(unsigned milliseconds) {
  // 1500 ms becomes 1 s and 500,000,000 ns; nanosleep refuses a nanosecond part of a full second
  // or more.
  timespec wanted{static_cast<std::time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
  timespec left{};
  while (::nanosleep(&wanted, &left) != 0 && errno == EINTR) {
    if (StopSignalArrived()) {
      return;
    }
    // Other signals only interrupt: the sleep goes on with the time left, not from the start.
    wanted = left;
  }
}

void TerminalDevice::Close(const TextScreen* final_screen, std::string_view last_line) {
  try {
    if (open_) {
      open_ = false;
      const SignalHold hold;
      if (DisarmTerminalRestore()) {
        Send(TerminalRenderer::LeaveSequence().data(), TerminalRenderer::LeaveSequence().size());
        if (have_saved_) {
          ::tcsetattr(fd_, TCSANOW, &saved_);
        }
      }
    }
    if (final_screen != nullptr && !TerminationSignalArrived()) {
      const std::string picture = ScreenPicture(*final_screen, Size().columns, colour_);
      Send(picture.data(), picture.size());
    }
  } catch (...) {
    // No memory for the picture: the terminal is given back at least.
    EmergencyTerminalRestore();
  }
  if (!last_line.empty()) {
    Send(last_line.data(), last_line.size());
    Send("\n", 1);
  }
}

TerminalSize TerminalDevice::Size() const {
  winsize size{};
  // A size of zero columns or rows counts as no answer and gives the default 80 by 25.
  if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    return {size.ws_col, size.ws_row};
  }
  return {};
}

int TerminalDevice::Send(const char* bytes, std::size_t length) const {
  return WriteAllToDescriptor(fd_, std::string_view(bytes, length));
}

}  // namespace quillmark
