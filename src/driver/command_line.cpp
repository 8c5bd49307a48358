#include "driver/command_line.h"

namespace quillmark {
namespace {

constexpr std::string_view kUsage =
    "Usage: quillmark [OPTION]...\n"
    "Write RACONFIG.TXT in the current directory: every configuration screen of\n"
    "the RemoteAccess board whose system directory the environment variable RA\n"
    "names (the root directory when RA is unset), as labelled lines.\n"
    "\n"
    "  -o, --output FILE  write the report to FILE instead; - is standard output\n"
    "                     (the progress lines then go to standard error)\n"
    "      --json         write the report as JSON, to RACONFIG.JSON by default\n"
    "  -h, --help, /?     show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "      --             end of options\n"
    "\n"
    "Other words on the command line are ignored. Exit status: 0 when the report\n"
    "is complete, 64 for a usage error; see quillmark(1) for the others.\n";

// Ends every usage error, which is one line.
constexpr const char* kSeeHelp = " (see 'quillmark --help')";

CommandLine UsageError(std::string error) {
  CommandLine line;
  line.action = CommandAction::UsageError;
  line.error = std::move(error);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--") {
      break;
    }
    if (argument == "/?") {
      help = true;
      continue;
    }
    if (argument.size() < 2 || argument[0] != '-') {
      continue;  // a word, not an option
    }
    if (argument.starts_with("--")) {
      const std::size_t equals = argument.find('=');
      const std::string_view name = argument.substr(0, equals);
      const bool has_value = equals != std::string_view::npos;
      if (name == "--output") {
        if (has_value) {
          line.options.output = std::string(argument.substr(equals + 1));
        } else if (i + 1 < arguments.size()) {
          line.options.output = std::string(arguments[++i]);
        } else {
          return UsageError(std::string("option '--output' requires a file name") + kSeeHelp);
        }
        if (line.options.output.empty()) {
          return UsageError(std::string("option '--output' requires a file name") + kSeeHelp);
        }
        continue;
      }
      if (name == "--help" || name == "--version" || name == "--json") {
        if (has_value) {
          return UsageError("option '" + std::string(name) + "' doesn't allow an argument" +
                            kSeeHelp);
        }
        help = help || name == "--help";
        version = version || name == "--version";
        if (name == "--json") {
          line.options.format = ReportFormat::Json;
        }
        continue;
      }
      return UsageError("unrecognized option '" + std::string(argument) + "'" + kSeeHelp);
    }
    // Short options, which may be grouped ("-hV"); -o takes the rest of the
    // word or the next argument as its file.
    for (std::size_t k = 1; k < argument.size(); ++k) {
      const char option = argument[k];
      if (option == 'h') {
        help = true;
      } else if (option == 'V') {
        version = true;
      } else if (option == 'o') {
        if (k + 1 < argument.size()) {
          line.options.output = std::string(argument.substr(k + 1));
        } else if (i + 1 < arguments.size()) {
          line.options.output = std::string(arguments[++i]);
        } else {
          return UsageError(std::string("option requires an argument -- 'o'") + kSeeHelp);
        }
        if (line.options.output.empty()) {
          return UsageError(std::string("option requires an argument -- 'o'") + kSeeHelp);
        }
        break;
      } else {
        return UsageError(std::string("invalid option -- '") + option + "'" + kSeeHelp);
      }
    }
  }
  if (help) {
    line.action = CommandAction::Help;
  } else if (version) {
    line.action = CommandAction::Version;
  }
  return line;
}

std::string_view UsageText() { return kUsage; }

std::string VersionText() {
  std::string text = "quillmark 1.00 (";
#if defined(_WIN32)
  text += "Windows";
#else
  text += "POSIX";
#endif
#if defined(__VERSION__)
  text += ", built with GCC-compatible ";
  text += __VERSION__;
#endif
  text += ")\n";
  return text;
}

}  // namespace quillmark
