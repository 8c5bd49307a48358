// The terminal as the panels' screen: the text screen turned into terminal
// bytes by the renderer and sent to the host's terminal, a frame only when
// it can be seen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/screen_device.h"
#include "console/terminal_renderer.h"
#include "platform/terminal.h"

namespace quillmark {

class TerminalScreen final : public ScreenDevice {
 public:
  // A change is sent once it has stood this long, or before a pause.
  static constexpr std::uint64_t kFrameMilliseconds = 17;  // 1/60 s

  // `colour` false draws without any colour.
  TerminalScreen(std::unique_ptr<Terminal> terminal, bool colour)
      : terminal_(std::move(terminal)), colour_(colour), renderer_(colour) {}
  ~TerminalScreen() override;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Alternate screen, cursor hidden, autowrap off, keys not echoed.
  void Open() override;
  void SetCursor(int column, int row) override {
    cursor_column_ = column;
    cursor_row_ = row;
  }
  // Keeps `screen`; sends the cells that changed, in one write, once the
  // oldest change not yet sent is a frame time old. Changes that never stand
  // that long (a burst just before the terminal is given back) are never
  // drawn.
  int Show(const TextScreen& screen) override;
  int Present() override;
  void Sleep(unsigned milliseconds) override;
  // Gives the terminal back; a final screen is printed on the normal
  // screen, from its first column, unless the run is ending by SIGTERM or
  // SIGHUP.
  void Close(const TextScreen* final_screen, std::string_view last_line) override;
  // The next frame redraws the whole screen.
  void Invalidate() { renderer_.Invalidate(); }

 private:
  std::unique_ptr<Terminal> terminal_;
  bool colour_;
  TerminalRenderer renderer_;
  std::string frame_;
  TextScreen latest_;
  int cursor_column_ = 1;
  int cursor_row_ = 1;
  bool pending_ = false;
  std::uint64_t pending_since_ = 0;
  bool open_ = false;
};

}  // namespace quillmark
