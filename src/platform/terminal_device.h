// The process's terminal as the panels' screen: taken over when the run
// starts (alternate screen, echo off) and always given back.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

#include "console/screen_device.h"
#include "platform/terminal_renderer.h"

namespace quillmark {

bool StandardOutputIsTerminal();

// The terminal on standard output.
std::unique_ptr<ScreenDevice> StandardOutputDevice(bool colour);

class TerminalDevice final : public ScreenDevice {
 public:
  // Draws on `fd`, a terminal; `colour` false draws without any colour.
  TerminalDevice(int fd, bool colour) : fd_(fd), colour_(colour), renderer_(colour) {}
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  // Alternate screen, cursor hidden, autowrap off; typed keys are not echoed
  // (signals still come), the suspend key is off and an interrupt does not
  // flush output already queued (it could cut an escape sequence).
  void Open() override;
  // Sends the cells that changed since the last call, in one write.
  int Show(const TextScreen& screen) override;
  // Sleeps for real; a signal that stops the run ends the sleep early.
  void Sleep(unsigned milliseconds) override;
  // Gives the terminal back; a final screen is printed on the normal
  // screen, unless the run is ending by SIGTERM or SIGHUP.
  void Close(const TextScreen* final_screen, std::string_view last_line) override;

 private:
  TerminalSize Size() const;
  // Writes all `length` bytes; returns 0 or an I/O error number.
  int Send(const char* bytes, std::size_t length) const;

  int fd_;
  bool colour_;
  TerminalRenderer renderer_;
  std::string frame_;
  termios saved_{};
  bool have_saved_ = false;
  bool open_ = false;
};

}  // namespace quillmark
