#include "console/terminal_screen.h"

#include <algorithm>

#include "platform/host.h"

namespace quillmark {

TerminalScreen::~TerminalScreen() {
  if (open_) {
    Close(nullptr, {});
  }
}

void TerminalScreen::Open() {
  terminal_->TakeOver(TerminalRenderer::EnterSequence(), TerminalRenderer::LeaveSequence());
  open_ = true;
}

int TerminalScreen::Show(const TextScreen& screen) {
  if (!open_) {
    return io_error::None;
  }
  latest_ = screen;
  const std::uint64_t now = clock_.MonotonicNanoseconds();
  if (!pending_) {
    pending_ = true;
    pending_since_ = now;
    return io_error::None;
  }
  return now - pending_since_ >= kFrameNanoseconds ? Present() : io_error::None;
}

int TerminalScreen::Present() {
  if (!open_) {
    return io_error::None;
  }
  // Back from a suspension: the terminal shows the shell's screen.
  if (terminal_->TakeResumed()) {
    renderer_.Invalidate();
    pending_ = true;
  }
  if (!pending_) {
    return io_error::None;
  }
  pending_ = false;
  frame_.clear();
  renderer_.RenderFrame(latest_, cursor_column_, cursor_row_, terminal_->Size(), frame_);
  if (frame_.empty()) {
    return io_error::None;
  }
  return terminal_->Send(frame_);
}

void TerminalScreen::Sleep(unsigned milliseconds) {
  Present();
  const std::uint64_t asked = std::uint64_t{milliseconds} * 1000000;
  const std::uint64_t now = clock_.MonotonicNanoseconds();
  const std::uint64_t earliest = now + asked - std::min(now + asked, kMostCarriedNanoseconds);
  const std::uint64_t due = paced_ ? std::max(pause_due_ + asked, earliest) : now + asked;
  paced_ = true;
  pause_due_ = due;
  clock_.SleepUntil(due);
}

void TerminalScreen::Close(const TextScreen* final_screen, std::string_view last_line) {
  if (open_) {
    open_ = false;
    terminal_->GiveBack();
  }
  try {
    if (final_screen != nullptr && !terminal_->EndingBySignal()) {
      const int columns = terminal_->Size().columns;
      // The shell's cursor may stand anywhere on its line. A line's worth of
      // spaces wraps to a new line only from a column after the first, and
      // the carriage return then goes to the first column of that line.
      std::string picture = "\x1b[0m" + std::string(static_cast<std::size_t>(columns), ' ') + "\r";
      picture += ScreenPicture(*final_screen, columns, colour_);
      terminal_->Send(picture);
    }
  } catch (...) {
    // No memory for the picture: the terminal is given back already.
  }
  if (!last_line.empty()) {
    terminal_->Send(last_line);
    terminal_->Send("\n");
  }
}

}  // namespace quillmark
