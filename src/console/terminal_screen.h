// The terminal as the panels' screen: the text screen turned into terminal
// bytes by the renderer and sent to the host's terminal.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/screen_device.h"
#include "console/terminal_renderer.h"
#include "platform/terminal.h"

namespace quillmark {

class TerminalScreen final : public ScreenDevice {
 public:
  // `colour` false draws without any colour.
  TerminalScreen(std::unique_ptr<Terminal> terminal, bool colour)
      : terminal_(std::move(terminal)), colour_(colour), renderer_(colour) {}
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Alternate screen, cursor hidden, autowrap off, keys not echoed.
  void Open() override;
  // Sends the cells that changed since the last call, in one write.
  int Show(const TextScreen& screen) override;
  void Sleep(unsigned milliseconds) override;
  // Gives the terminal back; a final screen is printed on the normal
  // screen, unless the run is ending by SIGTERM or SIGHUP.
  void Close(const TextScreen* final_screen, std::string_view last_line) override;

 private:
  std::unique_ptr<Terminal> terminal_;
  bool colour_;
  TerminalRenderer renderer_;
  std::string frame_;
  bool open_ = false;
};

}  // namespace quillmark
