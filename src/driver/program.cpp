#include "driver/program.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "driver/board_runs.h"
#include "driver/command_line.h"
#include "driver/run_report.h"
#include "platform/process.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

// Made before it is needed: memory that has run out cannot build it.
constexpr std::string_view kOutOfMemoryErrorLine = "quillmark: out of memory\n";

int Program(Host& host, int argc, char** argv) {
  const std::vector<std::string> argument_text = ProcessArguments(argc, argv);
  const std::vector<std::string_view> arguments(argument_text.begin(), argument_text.end());
  const CommandLine command = ParseCommandLine(arguments);
  switch (command.action) {
    case CommandAction::Help:
      return host.WriteStandardOutput(UsageText()) == 0 ? 0 : 1;
    case CommandAction::Version:
      return host.WriteStandardOutput(VersionText()) == 0 ? 0 : 1;
    case CommandAction::UsageError:
      host.WriteStandardError("quillmark: " + command.error + "\n");
      return exit_code::Usage;
    case CommandAction::Report:
      break;
  }
  // A break that finds the report stuck on its reader may end the process
  // without the run: the words the run would have written.
  SetStuckBreakWords(command.quiet ? "quillmark: interrupted\n" : "^C\nquillmark: interrupted\n");
  CommandLine run_command = command;
  // A report path that is standard output under another name (/dev/stdout,
  // or the file standard output goes to) is "-", so that the screen's lines
  // never land in the middle of the report; so is the terminal the panels
  // would be drawn on (/dev/tty, CON), which would wipe the report with
  // them.
  if (run_command.output_dir.empty()) {
    ReportOptions& options = run_command.options;
    const std::string_view report_name =
        options.output.empty() ? DefaultReportName(options.format) : options.output;
    if (const std::string refusal = host.ReportNameRefusal(report_name); !refusal.empty()) {
      host.WriteStandardError("quillmark: " + std::string(report_name) + ": " + refusal + "\n");
      return exit_code::ReportNotCreated;
    }
    if (report_name != "-" &&
        (host.NamesStandardOutput(report_name) || host.NamesStandardOutputTerminal(report_name))) {
      options.output.assign(1, '-');
    }
  }
  const RunOutcome outcome = RunBoards(host, run_command);
  if (outcome.signal_number != 0) {
    EndBySignal(outcome.signal_number);
  }
  return outcome.exit_code;
}

// The out-of-memory stop where no console is left to show it: the
// runtime-error line on standard output, as a console would print it.
int OutOfMemoryExit() {
  const RuntimeErrorText line =
      RuntimeErrorLine(RunStop{StopKind::OutOfMemory, exit_code::OutOfMemory});
  WriteProcessStandardOutput(line.view());
  WriteProcessStandardOutput("\n");
  WriteProcessStandardError(kOutOfMemoryErrorLine);
  return exit_code::OutOfMemory;
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  InstallRunSignalHandlers();
  try {
    const std::unique_ptr<Host> host = MakeSystemHost();
    return Program(*host, argc, argv);
  } catch (const std::bad_alloc&) {
    return OutOfMemoryExit();
  }
}

}  // namespace quillmark
