// The command line: a few options in the usual Unix form; words that are
// not options have no effect.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "driver/run_report.h"

namespace quillmark {

enum class CommandAction {
  Report,      // do the job
  Help,        // print usage, touch nothing
  Version,     // print the version, touch nothing
  UsageError,  // print `error` on standard error, exit 64, touch nothing
};

struct CommandLine {
  CommandAction action = CommandAction::Report;
  ReportOptions options;
  std::string error;  // for a usage error: the text after "quillmark: "
};

// `arguments` without the program name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The usage text for --help, ending in a line end.
std::string_view UsageText();
// "quillmark 1.00 (...)" with what build it is, ending in a line end.
std::string VersionText();

}  // namespace quillmark
