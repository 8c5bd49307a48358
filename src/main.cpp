// quillmark: writes RACONFIG.TXT, the full report of a board's
// configuration, from the files in the directory named by RA.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_line.h"
#include "driver/make_console.h"
#include "driver/run_report.h"
#include "platform/posix_host.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  quillmark::InstallRunSignalHandlers();
  quillmark::PosixHost host;
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const quillmark::CommandLine command = quillmark::ParseCommandLine(arguments);
  switch (command.action) {
    case quillmark::CommandAction::Help:
      return host.WriteStandardOutput(quillmark::UsageText()) == 0 ? 0 : 1;
    case quillmark::CommandAction::Version:
      return host.WriteStandardOutput(quillmark::VersionText()) == 0 ? 0 : 1;
    case quillmark::CommandAction::UsageError:
      host.WriteStandardError("quillmark: " + command.error + "\n");
      return quillmark::kUsageExitCode;
    case quillmark::CommandAction::Report:
      break;
  }
  const std::unique_ptr<quillmark::Console> console =
      quillmark::MakeConsole(host, command.options.output == "-");
  const quillmark::RunOutcome outcome = quillmark::RunReport(host, *console, command.options);
  if (outcome.signal_number != 0) {
    quillmark::RaiseWithDefaultAction(outcome.signal_number);
  }
  return outcome.exit_code;
}
