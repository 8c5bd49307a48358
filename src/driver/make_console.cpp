/*
 * Builds the console for a run: panels on a terminal screen, or a headless console that writes its
 * bytes to a standard stream. Whether the report takes standard output is settled first, before
 * the terminal or the environment is asked about. The headless console's writer holds a reference
 * to the host, so the host must outlive it.
 */
#include "driver/make_console.h"

#include "console/console_choice.h"
#include "console/headless_console.h"
#include "console/panel_console.h"
#include "console/terminal_screen.h"
#include "platform/cp437.h"
#include "platform/shown_name.h"

namespace quillmark {

namespace {

std::unique_ptr<Console> Panels(Host& host, bool colour, std::string_view report_name) {
  auto console = std::make_unique<PanelConsole>(
      std::make_unique<TerminalScreen>(host.StandardOutputTerminal(), colour));
  console->SetReportName(Cp437FromUtf8(ShownName(report_name, host.HostPathStyle())));
  return console;
}

}  // namespace

std::unique_ptr<Console> MakeConsole(Host& host, bool report_on_standard_output,
                                     std::string_view report_name) {
  if (report_on_standard_output) {
    // Standard output carries the report here, so console bytes go to standard error to stay out
    // of it.
    return std::make_unique<HeadlessConsole>(
        [&host](std::string_view bytes) { return host.WriteStandardError(bytes); });
  }
  const EnvironmentStrings environment = host.EnvironmentBlock();
  switch (ChooseConsole(host.StandardOutputIsTerminal(), host.TerminalType(),
                        LookupEnvironment(environment, "NO_COLOR"))) {
    case ConsoleKind::Panels:
      return Panels(host, true, report_name);
    case ConsoleKind::PanelsWithoutColour:
      return Panels(host, false, report_name);
    case ConsoleKind::Headless:
      break;
  }
  return std::make_unique<HeadlessConsole>(
      [&host](std::string_view bytes) { return host.WriteStandardOutput(bytes); });
}

}  // namespace quillmark
