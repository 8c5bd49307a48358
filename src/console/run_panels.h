// The three panels of the run: the title across the top, the credits that
// build up line by line, and the log in which every progress line scrolls.
#pragma once

#include "console/panel_stack.h"
#include "console/text_console.h"
#include "platform/host.h"

namespace quillmark {

// Where the panels' own texts become visible.
class PanelOutput {
 public:
  virtual ~PanelOutput() = default;
  // After each line (text and line end, or a line end alone) and each text
  // without a line end that the panels write: the screen shows it now. May
  // end the run (by throwing), as any screen write may.
  virtual void Shown() = 0;
  virtual void Pause(unsigned milliseconds) = 0;
};

// Opened in this order; the log panel's interior stays the current window.
void OpenTitlePanel(TextConsole& console, PanelStack& stack, PanelOutput& output);
// `report_name`: the report file in code page 437, for the last line.
void OpenCreditPanel(TextConsole& console, PanelStack& stack, PanelOutput& output,
                     std::string_view report_name);
void OpenLogPanel(TextConsole& console, PanelStack& stack, const DesqviewInfo& desqview,
                  PanelOutput& output);

}  // namespace quillmark
