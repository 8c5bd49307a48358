#include "driver/program.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/board_runs.h"
#include "driver/command_line.h"
#include "driver/run_report.h"
#include "driver/time_stamp.h"
#include "platform/process.h"
#include "platform/shown_name.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

// Made before it is needed: memory that has run out cannot build it.
constexpr std::string_view kOutOfMemoryErrorLine = "quillmark: out of memory\n";

// Where the runtime-error line of an out-of-memory stop goes when no
// console is left to show it, as the screen's lines would go: standard
// output; standard error with the report on standard output; nowhere with
// -q.
enum class EarlyScreen { Output, Error, Nowhere };

EarlyScreen early_screen = EarlyScreen::Output;

// The screen of the command line, read without allocating, so that it is
// known before memory can run out.
EarlyScreen EarlyScreenOf(int argc, char** argv) {
  using std::string_view;
  bool quiet = false;
  bool report_on_output = false;
  for (int i = 1; i < argc; ++i) {
    const string_view word = argv[i];
    if (word == "--") {
      break;
    }
    if (word == "--quiet") {
      quiet = true;
    } else if (word == "--output=-" || word == "--check") {
      // A check's findings, too, go to standard output by default.
      report_on_output = true;
    } else if (word == "--output" && i + 1 < argc) {
      report_on_output = report_on_output || string_view(argv[++i]) == "-";
    } else if (word.size() > 1 && word[0] == '-' && word[1] != '-') {
      for (std::size_t at = 1; at < word.size(); ++at) {
        if (word[at] == 'q') {
          quiet = true;
        } else if (word[at] == 'o') {
          // The rest of the word is its value, or else the next word.
          const string_view value =
              at + 1 < word.size() ? word.substr(at + 1) : (i + 1 < argc ? argv[++i] : "");
          report_on_output = value == "-";
          break;
        }
      }
    }
  }
  return quiet ? EarlyScreen::Nowhere : report_on_output ? EarlyScreen::Error : EarlyScreen::Output;
}

int Program(Host& host, int argc, char** argv) {
  // The command line's board words are views of these, which last the run.
  const ProcessArgumentList arguments = ProcessArguments(argc, argv);
  CommandLine command = ParseCommandLine(arguments.words);
  switch (command.action) {
    case CommandAction::Help:
      return host.WriteStandardOutput(UsageText()) == 0 ? 0 : 1;
    case CommandAction::Version:
      return host.WriteStandardOutput(VersionText()) == 0 ? 0 : 1;
    case CommandAction::UsageError:
      // The error may quote a word of the command line: a name, escaped.
      host.WriteStandardError("quillmark: " + ShownName(command.error, host.HostPathStyle()) +
                              "\n");
      return exit_code::Usage;
    case CommandAction::Report:
      break;
  }
  // Only a report run has a report or a terminal to guard: help, the
  // version and a usage error touch neither.
  InstallRunSignalHandlers();
  // A break that finds the report stuck on its reader may end the process
  // without the run: the words the run would have written.
  SetStuckBreakWords(command.quiet ? "quillmark: interrupted\n" : "^C\nquillmark: interrupted\n");
  CommandLine& run_command = command;
  // Reproducible reports: a malformed moment ends the run before anything
  // is written, as the convention asks.
  if (const std::optional<std::string_view> epoch =
          FindEnvironment(host.EnvironmentBlock(), kSourceDateEpoch)) {
    run_command.options.fixed_clock = ParseSourceDateEpoch(*epoch);
    if (!run_command.options.fixed_clock) {
      host.WriteStandardError("quillmark: " + std::string(kSourceDateEpoch) + ": '" +
                              ShownName(*epoch, host.HostPathStyle()) +
                              "' is not a count of seconds since 1970-01-01 00:00:00 UTC\n");
      return exit_code::Usage;
    }
  }
  // A report path that is standard output under another name (/dev/stdout,
  // or the file standard output goes to) is "-", so that the screen's lines
  // never land in the middle of the report; so is the terminal the panels
  // would be drawn on (/dev/tty, CON), which would wipe the report with
  // them.
  if (run_command.output_dir.empty()) {
    ReportOptions& options = run_command.options;
    // A check's findings go to standard output unless -o names a file.
    const std::string_view report_name = options.output.empty() && !run_command.check
                                             ? DefaultReportName(options.format)
                                             : std::string_view(options.output);
    if (const std::string refusal =
            report_name.empty() ? std::string() : host.ReportNameRefusal(report_name);
        !refusal.empty()) {
      host.WriteStandardError("quillmark: " + ShownName(report_name, host.HostPathStyle()) + ": " +
                              refusal + "\n");
      return exit_code::ReportNotCreated;
    }
    if (!report_name.empty() && report_name != "-" &&
        (host.NamesStandardOutput(report_name) || host.NamesStandardOutputTerminal(report_name))) {
      options.output.assign(1, '-');
    }
  }
  if (run_command.quiet) {
    early_screen = EarlyScreen::Nowhere;
  } else if (run_command.options.output == "-" || run_command.check) {
    early_screen = EarlyScreen::Error;
  }
  const RunOutcome outcome = RunBoards(host, run_command);
  if (outcome.signal_number != 0) {
    EndBySignal(outcome.signal_number);
  }
  return outcome.exit_code;
}

// The out-of-memory stop where no console is left to show it: the
// runtime-error line where a console would print it, never among a
// report's bytes on standard output.
int OutOfMemoryExit() {
  const RuntimeErrorText line =
      RuntimeErrorLine(RunStop{StopKind::OutOfMemory, exit_code::OutOfMemory});
  if (early_screen == EarlyScreen::Output) {
    WriteProcessStandardOutput(line.view());
    WriteProcessStandardOutput("\n");
  } else if (early_screen == EarlyScreen::Error) {
    WriteProcessStandardError(line.view());
    WriteProcessStandardError("\n");
  }
  WriteProcessStandardError(kOutOfMemoryErrorLine);
  return exit_code::OutOfMemory;
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  early_screen = EarlyScreenOf(argc, argv);
  try {
    const std::unique_ptr<Host> host = MakeSystemHost();
    return Program(*host, argc, argv);
  } catch (const std::bad_alloc&) {
    return OutOfMemoryExit();
  }
}

}  // namespace quillmark
