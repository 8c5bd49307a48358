// Where the panel console's text screen is shown: the terminal, or a test's
// recorder.
#pragma once

#include <string_view>

#include "console/text_screen.h"

namespace quillmark {

class ScreenDevice {
 public:
  virtual ~ScreenDevice() = default;

  // Takes over the display; it shows a blank screen.
  virtual void Open() = 0;
  // Where the next screen shown has its cursor (1-based screen position).
  virtual void SetCursor(int /*column*/, int /*row*/) {}
  // Makes the display show `screen`, now or, for a display that spaces its
  // frames, by the next Present; returns 0 or an I/O error number.
  virtual int Show(const TextScreen& screen) = 0;
  // Shows at once what Show kept back: before a pause, or anything else the
  // run waits for. Returns 0 or an I/O error number.
  virtual int Present() { return 0; }
  // Waits, ending early when the run is being ended by a signal.
  virtual void Sleep(unsigned milliseconds) = 0;
  // Gives the display back as it was before Open. When `final_screen` is
  // given, it stays readable afterwards, followed by `last_line` when that
  // is not empty. Never throws.
  virtual void Close(const TextScreen* final_screen, std::string_view last_line) = 0;
};

}  // namespace quillmark
