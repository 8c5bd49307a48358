// quillmark: writes RACONFIG.TXT, the full report of a board's
// configuration, from the files in the directory named by RA.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_line.h"
#include "driver/make_console.h"
#include "driver/run_report.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  quillmark::InstallRunSignalHandlers();
  const std::unique_ptr<quillmark::Host> host = quillmark::MakeSystemHost();
  const std::vector<std::string> argument_text = quillmark::ProcessArguments(argc, argv);
  const std::vector<std::string_view> arguments(argument_text.begin(), argument_text.end());
  const quillmark::CommandLine command = quillmark::ParseCommandLine(arguments);
  switch (command.action) {
    case quillmark::CommandAction::Help:
      return host->WriteStandardOutput(quillmark::UsageText()) == 0 ? 0 : 1;
    case quillmark::CommandAction::Version:
      return host->WriteStandardOutput(quillmark::VersionText()) == 0 ? 0 : 1;
    case quillmark::CommandAction::UsageError:
      host->WriteStandardError("quillmark: " + command.error + "\n");
      return quillmark::kUsageExitCode;
    case quillmark::CommandAction::Report:
      break;
  }
  const std::unique_ptr<quillmark::Console> console =
      quillmark::MakeConsole(*host, command.options.output == "-");
  const quillmark::RunOutcome outcome = quillmark::RunReport(*host, *console, command.options);
  if (outcome.signal_number != 0) {
    quillmark::EndBySignal(outcome.signal_number);
  }
  return outcome.exit_code;
}
