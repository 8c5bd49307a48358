// Turning the text screen into terminal bytes: UTF-8 glyphs of code page
// 437, SGR colours, and only the cells that changed since the last frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "platform/terminal.h"

namespace quillmark {

// The ANSI colour index (0-7) of a PC colour (0-7): red and blue swap places.
int AnsiColour(int pc_colour);

class TerminalRenderer {
 public:
  // `colour` false: no colour at all, only the characters.
  explicit TerminalRenderer(bool colour) : colour_(colour) {}

  // Takes over the terminal: alternate screen, cursor hidden, autowrap off
  // (writing the last cell never scrolls), then a blank screen in the
  // default colours with the cursor at the top left.
  static std::string_view EnterSequence();
  // Gives it back: default attributes, autowrap on, cursor shown, alternate
  // screen left (which brings back the screen and cursor of before).
  static std::string_view LeaveSequence();

  // Appends to `out` the bytes that change what the terminal shows into
  // `screen`, at the top left of a terminal of `size`, clipped to it. The
  // first frame starts from what EnterSequence leaves. A change of size
  // redraws the whole screen once. A blank cell whose background stays is
  // not sent again for a foreground nobody can see.
  void Render(const TextScreen& screen, TerminalSize size, std::string& out);
  // A whole frame: the cursor hidden while cells are drawn, then placed at
  // `cursor_column`, `cursor_row` (1-based) and shown, as the DOS screen
  // shows it; kept hidden when that cell is outside the terminal.
  void RenderFrame(const TextScreen& screen, int cursor_column, int cursor_row, TerminalSize size,
                   std::string& out);
  // The next frame redraws the whole screen, for a terminal whose contents
  // are no longer known.
  void Invalidate();

 private:
  // 0-based; the char* form writes at `at` and returns the end.
  char* MoveTo(int column, int row, char* at);
  void MoveTo(int column, int row, std::string& out);

  bool colour_;
  TextScreen shown_;  // what the terminal shows, as far as it is drawn
  TerminalSize size_;
  bool sized_ = false;
  int cursor_column_ = 0;  // 0-based; -1 when not known
  int cursor_row_ = 0;
  std::uint8_t sgr_ = kPlainAttribute;
  bool cursor_shown_ = false;  // EnterSequence hides it
  bool invalid_ = false;
};

// The screen as lines for the normal screen after a stop: each row cut to
// `columns` and without its trailing blanks, the empty rows at the bottom
// left out, each line reset to the default colours before its LF.
std::string ScreenPicture(const TextScreen& screen, int columns, bool colour);

}  // namespace quillmark
