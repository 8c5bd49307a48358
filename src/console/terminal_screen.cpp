#include "console/terminal_screen.h"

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
  frame_.clear();
  if (terminal_->TakeResumed()) {
    renderer_.Invalidate();
  }
  renderer_.Render(screen, terminal_->Size(), frame_);
  if (frame_.empty()) {
    return io_error::None;
  }
  return terminal_->Send(frame_);
}

void TerminalScreen::Sleep(unsigned milliseconds) { terminal_->Sleep(milliseconds); }

void TerminalScreen::Close(const TextScreen* final_screen, std::string_view last_line) {
  if (open_) {
    open_ = false;
    terminal_->GiveBack();
  }
  try {
    if (final_screen != nullptr && !terminal_->EndingBySignal()) {
      const std::string picture = ScreenPicture(*final_screen, terminal_->Size().columns, colour_);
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
