// The screen as the run sees it: the panels and the current window, with the
// console operations the run uses. Text is code page 437 throughout. Screen
// output is incidental to the run: after a failed write a console shows
// nothing more (and makes no pauses), and the run goes on.
#pragma once

#include <functional>
#include <string_view>

#include "platform/host.h"

namespace quillmark {

class Console {
 public:
  virtual ~Console() = default;

  // Console set-up, given what the DESQview probe found.
  virtual void Start(const DesqviewInfo& desqview) = 0;
  // `check` is called after each line, and each text without a line end,
  // that the console writes on its own (the panels' texts), as the run
  // checks after its own screen writes; it may end the run by throwing.
  // Cleared by Finish.
  virtual void SetWriteCheck(const std::function<void()>& check) { static_cast<void>(check); }
  // Foreground colour 0..15; a value above 15 sets value mod 16 with blink.
  virtual void SetTextColour(int colour) = 0;

  virtual void OpenTitlePanel() = 0;
  virtual void OpenCreditPanel() = 0;
  virtual void OpenLogPanel() = 0;
  // Closes the top panel, if any.
  virtual void ClosePanel() = 0;

  virtual void WriteText(std::string_view text) = 0;
  virtual void WriteLineEnd() = 0;
  // Clears the current window and puts the cursor on its first cell.
  virtual void ClearWindow() = 0;
  virtual void Pause(unsigned milliseconds) = 0;
  // Shows now what the screen holds, before the run waits for something.
  virtual void Present() {}

  // Called once when the run ends, normally or by a stop. A stopped run
  // leaves its final screen readable; the terminal is given back as it was.
  // `runtime_error_line` (without line end) is printed last, when not empty.
  virtual void Finish(bool stopped, std::string_view runtime_error_line) = 0;
};

}  // namespace quillmark
