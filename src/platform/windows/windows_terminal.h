// The Windows console on standard output as the panels' terminal: escape
// sequences through virtual-terminal processing, text as wide characters.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "platform/terminal.h"

namespace quillmark {

class WindowsTerminal final : public Terminal {
 public:
  WindowsTerminal(HANDLE output, HANDLE input) : output_(output), input_(input) {}
  ~WindowsTerminal() override = default;
  WindowsTerminal(const WindowsTerminal&) = delete;
  WindowsTerminal& operator=(const WindowsTerminal&) = delete;

  // Saves the modes, the code page and the cursor, arms their restore and
  // sets the running ones.
  void TakeOver(std::string_view enter, std::string_view leave) override;
  int Send(std::string_view bytes) override;
  TerminalSize Size() override;
  // The performance counter's time.
  std::uint64_t MonotonicNanoseconds() override;
  // Ends early when the window closes or the session ends; Ctrl-C and
  // Ctrl-Break do not end it (they are noticed after the next text).
  void SleepUntil(std::uint64_t nanoseconds) override;
  void GiveBack() noexcept override;
  bool EndingBySignal() override;

 private:
  HANDLE output_;
  HANDLE input_;
};

// Whether the console on `output` takes escape sequences: tries to switch
// them on, then puts the mode back as it was.
bool ConsoleTakesEscapeSequences(HANDLE output);

}  // namespace quillmark
