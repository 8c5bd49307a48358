#include "driver/make_console.h"

#include "console/console_choice.h"
#include "console/headless_console.h"
#include "console/panel_console.h"
#include "console/terminal_screen.h"

namespace quillmark {

std::unique_ptr<Console> MakeConsole(Host& host, bool report_on_standard_output) {
  if (report_on_standard_output) {
    return std::make_unique<HeadlessConsole>(
        [&host](std::string_view bytes) { return host.WriteStandardError(bytes); });
  }
  const std::span<const std::string> environment = host.EnvironmentBlock();
  switch (ChooseConsole(host.StandardOutputIsTerminal(), host.TerminalType(),
                        LookupEnvironment(environment, "NO_COLOR"))) {
    case ConsoleKind::Panels:
      return std::make_unique<PanelConsole>(
          std::make_unique<TerminalScreen>(host.StandardOutputTerminal(), true));
    case ConsoleKind::PanelsWithoutColour:
      return std::make_unique<PanelConsole>(
          std::make_unique<TerminalScreen>(host.StandardOutputTerminal(), false));
    case ConsoleKind::Headless:
      break;
  }
  return std::make_unique<HeadlessConsole>(
      [&host](std::string_view bytes) { return host.WriteStandardOutput(bytes); });
}

}  // namespace quillmark
