/*
 * Chooses the run's console from whether standard output is a terminal and from TERM and NO_COLOR
 * in the host's environment block.
 */
#include "console/make_console.h"

#include "console/console_choice.h"
#include "console/headless_console.h"
#include "console/panel_console.h"
#include "platform/terminal_device.h"
#include "platform/terminal_output.h"

namespace quillmark {

std::unique_ptr<Console> MakeConsole(Host& host) {
  const std::span<const std::string> environment = host.EnvironmentBlock();
  switch (ChooseConsole(StandardOutputIsTerminal(), LookupEnvironment(environment, "TERM"),
                        LookupEnvironment(environment, "NO_COLOR"))) {
    case ConsoleKind::Panels:
      return std::make_unique<PanelConsole>(StandardOutputDevice(true));
    case ConsoleKind::PanelsWithoutColour:
      return std::make_unique<PanelConsole>(StandardOutputDevice(false));
    // Leaves the switch for the return below, so that the function still yields a console should
    // the value match no case.
    case ConsoleKind::Headless:
      break;
  }
  return std::make_unique<HeadlessConsole>(WriteToStandardOutput);
}

}  // namespace quillmark
