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
  static constexpr std::uint64_t kFrameNanoseconds = 17000000;  // 1/60 s
  // The most a pause is shortened for what came before it: a busy machine
  // wakes a sleep some milliseconds late, but a gap longer than this was a
  // stop (SIGTSTP) or a slow read, which the next pause does not make up.
  static constexpr std::uint64_t kMostCarriedNanoseconds = 10000000;

  // `colour` false draws without any colour. The frames and pauses keep the
  // terminal's clock, or `clock` when given (it outlives the screen).
  TerminalScreen(std::unique_ptr<Terminal> terminal, bool colour, PauseClock* clock = nullptr)
      : terminal_(std::move(terminal)),
        clock_(clock != nullptr ? *clock : *terminal_),
        colour_(colour),
        renderer_(colour) {}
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
  // Sleeps what `milliseconds` asks after the last pause was due: the
  // drawing between two pauses and a sleep that woke late shorten this one,
  // so that the pauses keep a pace instead of adding up.
  void Sleep(unsigned milliseconds) override;
  // Gives the terminal back; a final screen is printed on the normal
  // screen, from its first column, unless the run is ending by SIGTERM or
  // SIGHUP.
  void Close(const TextScreen* final_screen, std::string_view last_line) override;
  // The next frame redraws the whole screen.
  void Invalidate() { renderer_.Invalidate(); }

 private:
  std::unique_ptr<Terminal> terminal_;
  PauseClock& clock_;
  bool colour_;
  TerminalRenderer renderer_;
  std::string frame_;
  TextScreen latest_;
  int cursor_column_ = 1;
  int cursor_row_ = 1;
  bool pending_ = false;
  std::uint64_t pending_since_ = 0;
  // When the last pause was due to end, once there was one.
  bool paced_ = false;
  std::uint64_t pause_due_ = 0;
  bool open_ = false;
};

}  // namespace quillmark
