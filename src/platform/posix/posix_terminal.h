// A terminal on a POSIX file descriptor.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string_view>

#include "platform/terminal.h"

namespace quillmark {

// TakeOver arms the signal guards' restore before it changes the terminal, and GiveBack acts only
// while that restore is still armed, so a terminal already restored by a guard is left alone.
class PosixTerminal final : public Terminal {
 public:
  explicit PosixTerminal(int fd) : fd_(fd) {}
  ~PosixTerminal() override = default;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  void TakeOver(std::string_view enter, std::string_view leave) override;
  int Send(std::string_view bytes) override;
  TerminalSize Size() override;
  std::uint64_t MonotonicNanoseconds() override;
  void SleepUntil(std::uint64_t nanoseconds) override;
  void GiveBack() noexcept override;
  bool EndingBySignal() override;
  bool TakeResumed() override;

 private:
  int fd_;
  termios saved_{};
  termios running_{};
  bool have_saved_ = false;
  // Not a copy: the bytes given to TakeOver must outlive the GiveBack that writes them.
  std::string_view leave_;
};

}  // namespace quillmark
