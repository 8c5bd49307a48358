/*
 * Turns the words of the command line into one CommandLine value, and holds the help and version
 * texts. A single pass from left to right sorts the words into options and boards; a malformed
 * option ends it at once with a usage error. Rules that span several options, such as where the
 * reports of many boards may go, wait until the pass is over, because options and boards may come
 * in any order. Nothing here prints or opens a file: the action in the result says what is to be
 * done.
 */
#include "driver/command_line.h"

#include <optional>

namespace quillmark {
namespace {

// The help for the POSIX style. The parser compares option names by hand and does not read this
// text, so a new or renamed option has to be changed in both places and in the Windows text below.
constexpr std::string_view kUsage =
    "Usage: quillmark [OPTION]... [BOARD]...\n"
    "Write RACONFIG.TXT in the current directory: every configuration screen of\n"
    "the RemoteAccess board in the directory BOARD (or, with no BOARD, in the\n"
    "directory the environment variable RA names; the root directory when RA is\n"
    "unset), as labelled lines.\n"
    "\n"
    "  -o, --output FILE     write the report to FILE instead; - is standard output\n"
    "                        (the progress lines then go to standard error)\n"
    "      --output-dir DIR  write each board's report below DIR, at the board's\n"
    "                        absolute path: DIR/srv/bbs/RACONFIG.TXT\n"
    "      --json            write the report as JSON, to RACONFIG.JSON by default;\n"
    "                        on -o -, one compact document a line (JSON Lines)\n"
    "      --html            write the report as one web page, to RACONFIG.HTML by\n"
    "                        default\n"
    "      --utf8            write the text report in UTF-8 with this system's line\n"
    "                        ends\n"
    "      --no-environment  leave out the environment and system settings section\n"
    "  -r, --recursive       every directory at or below each BOARD that holds a\n"
    "                        CONFIG.RA is a board (needs --output-dir or -o -)\n"
    "      --archives        with -r, also look inside the archive files met (a\n"
    "                        BOARD that is an archive is always looked inside)\n"
    "      --keep-going      a missing or unreadable MESSAGES.RA, FILES.RA,\n"
    "                        PROTOCOL.RA or EVENTS.RA costs only its sections\n"
    "      --check           write no report: list every damaged value of each\n"
    "                        board, one finding a line (with --json, one JSON line\n"
    "                        a board), to standard output or the -o FILE\n"
    "  -q, --quiet           nothing on the screen; a stop still has its line on\n"
    "                        standard error\n"
    "  -h, --help, /?        show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "      --                end of options: every word after it is a BOARD\n"
    "\n"
    "SOURCE_DATE_EPOCH, when set, gives both stamps of the report, in UTC.\n"
    "Several boards need --output-dir DIR or -o -; each is reported in turn, and\n"
    "a stop of one does not stop the next. Exit status: 0 when every report is\n"
    "complete, 64 for a usage error, otherwise the code of the first board that\n"
    "stopped; see quillmark(1) for the codes.\n"
    "\n"
    "  quillmark --check /srv/bbs\n"
    "  /srv/bbs: MESSAGES.RA: area 12: type_of_mail: no word for byte 9\n"
    "\n"
    "With --check (which implies --keep-going and takes -r and several boards):\n"
    "exit status 0 when every board is clean, 1 when some board has a finding,\n"
    "2 when some board could not be checked at all or the findings could not be\n"
    "written (the highest of 1 and 2 wins), 64 for a usage error, 255 after\n"
    "Ctrl-C, 141 when the reader of standard output leaves. -q writes no\n"
    "findings: the exit status alone.\n";

// The help for the Windows style. It differs in its paths, its line ends and the extra switches /h
// and /V, which the parser takes in this style alone.
constexpr std::string_view kWindowsUsage =
    "Usage: quillmark [OPTION]... [BOARD]...\n"
    "Write RACONFIG.TXT in the current folder: every configuration screen of\n"
    "the RemoteAccess board in the folder BOARD (or, with no BOARD, in the\n"
    "folder the environment variable RA names; the root folder of the current\n"
    "drive when RA is unset), as labelled lines.\n"
    "\n"
    "  -o, --output FILE     write the report to FILE instead; - is standard output\n"
    "                        (the progress lines then go to standard error)\n"
    "      --output-dir DIR  write each board's report below DIR, at the board's\n"
    "                        absolute path: DIR\\C\\RA\\RACONFIG.TXT\n"
    "      --json            write the report as JSON, to RACONFIG.JSON by default;\n"
    "                        on -o -, one compact document a line (JSON Lines)\n"
    "      --html            write the report as one web page, to RACONFIG.HTML by\n"
    "                        default\n"
    "      --utf8            write the text report in UTF-8 with CR LF line ends\n"
    "      --no-environment  leave out the environment and system settings section\n"
    "  -r, --recursive       every folder at or below each BOARD that holds a\n"
    "                        CONFIG.RA is a board (needs --output-dir or -o -)\n"
    "      --archives        with -r, also look inside the archive files met (a\n"
    "                        BOARD that is an archive is always looked inside)\n"
    "      --keep-going      a missing or unreadable MESSAGES.RA, FILES.RA,\n"
    "                        PROTOCOL.RA or EVENTS.RA costs only its sections\n"
    "      --check           write no report: list every damaged value of each\n"
    "                        board, one finding a line (with --json, one JSON line\n"
    "                        a board), to standard output or the -o FILE\n"
    "  -q, --quiet           nothing on the screen; a stop still has its line on\n"
    "                        standard error\n"
    "  -h, --help, /?, /h    show this help and exit\n"
    "  -V, --version, /V     show the version and exit\n"
    "      --                end of options: every word after it is a BOARD\n"
    "\n"
    "SOURCE_DATE_EPOCH, when set, gives both stamps of the report, in UTC.\n"
    "Several boards need --output-dir DIR or -o -; each is reported in turn, and\n"
    "a stop of one does not stop the next. Exit status: 0 when every report is\n"
    "complete, 64 for a usage error, otherwise the code of the first board that\n"
    "stopped; see quillmark.txt for the codes.\n"
    "\n"
    "  quillmark --check C:\\RA\n"
    "  C:\\RA: MESSAGES.RA: area 12: type_of_mail: no word for byte 9\n"
    "\n"
    "With --check (which implies --keep-going and takes -r and several boards):\n"
    "exit status 0 when every board is clean, 1 when some board has a finding,\n"
    "2 when some board could not be checked at all or the findings could not be\n"
    "written (the highest of 1 and 2 wins), 64 for a usage error, 255 after\n"
    "Ctrl-C, 141 when the reader of standard output leaves. -q writes no\n"
    "findings: the exit status alone.\n";

// "/HELP" and "/help" alike: Windows' switches ignore case.
bool SameIgnoringCase(std::string_view word, std::string_view lower) {
  // Equal lengths keep lower[i] in range in the loop below.
  if (word.size() != lower.size()) {
    return false;
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    // Folds just the ASCII letters, whatever the locale: 'H' - 'A' + 'a' is 'h', while '/' passes
    // unchanged. The second word is not folded, so callers must give it in lower case.
    const char c =
        word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
    if (c != lower[i]) {
      return false;
    }
  }
  return true;
}

// A board word as the user meant it: on Windows without the quote that cmd
// leaves at the end of "C:\My Board\".
std::string_view BoardWord(std::string_view word, CommandLineStyle style) {
  // A lone quote stays, since removing it would leave an empty name. The result is still a view of
  // the caller's argument, with nothing copied.
  if (style == CommandLineStyle::Windows && word.size() > 1 && word.back() == '"') {
    word.remove_suffix(1);
  }
  return word;
}

// Ends every usage error, which is one line.
constexpr std::string_view kSeeHelp = " (see 'quillmark --help')";

// Starts from a fresh CommandLine, so boards and options read before the error are not passed on.
// The text is copied, which lets callers hand in a temporary string.
CommandLine UsageError(std::string_view error) {
  CommandLine line;
  line.action = CommandAction::UsageError;
  line.error = std::string(error);
  line.error += kSeeHelp;
  return line;
}

// The combinations of boards and destinations that cannot work, checked once
// the whole line is read; empty when there is none.
std::string DestinationError(const CommandLine& line) {
  // Empty means that the option was not given; the parser refuses an empty file name, so the two
  // cases cannot be confused.
  const bool has_output = !line.options.output.empty();
  // A check is settled entirely in this branch. The rules further down do not apply to it, so
  // --check takes -r or several boards with no destination at all.
  if (line.check) {
    // A check writes findings, as lines or (with --json) as JSON Lines: no
    // page and no UTF-8 report.
    if (line.options.format == ReportFormat::Html || line.options.format == ReportFormat::Utf8) {
      return std::string("options '--check' and '") +
             (line.options.format == ReportFormat::Html ? "--html" : "--utf8") +
             "' cannot be used together: each chooses what is written";
    }
    // The findings of every board go to one stream.
    return line.output_dir.empty()
               ? std::string()
               : "options '--check' and '--output-dir' cannot be used together: the findings "
                 "of every board go to standard output or '-o FILE'";
  }
  if (has_output && !line.output_dir.empty()) {
    return "options '--output' and '--output-dir' cannot be used together";
  }
  // A walk may find many boards from a single word, so it is held to this rule whatever the number
  // of words. Without -o the output is empty, which also differs from "-" and is refused.
  if (line.recursive && line.output_dir.empty() && line.options.output != "-") {
    return "option '--recursive' needs '--output-dir DIR' or '-o -' for its reports";
  }
  // Pages do not concatenate.
  if (line.options.format == ReportFormat::Html && line.options.output == "-" &&
      (line.boards.size() > 1 || line.recursive)) {
    return "several boards cannot share one page on standard output: use '--output-dir DIR'";
  }
  // One board, or none named, can go to a file, to standard output or to the default name. Words
  // are counted, not directories: the same board named twice counts as two.
  if (line.boards.size() < 2) {
    return {};
  }
  if (has_output && line.options.output != "-") {
    return "several boards cannot share one report file '" + line.options.output +
           "': use '--output-dir DIR' or '-o -'";
  }
  // With no destination, the boards would all be written under the same default name in the
  // current directory.
  if (!has_output && line.output_dir.empty()) {
    return "several boards need '--output-dir DIR' or '-o -' for their reports";
  }
  return {};
}

// The format an option chooses, if it chooses one.
std::optional<ReportFormat> FormatOfOption(std::string_view name) {
  // An option such as --quiet gives nullopt, so the parser can ask about any valueless long option
  // and leave the format as it was.
  if (name == "--json") {
    return ReportFormat::Json;
  }
  if (name == "--html") {
    return ReportFormat::Html;
  }
  if (name == "--utf8") {
    return ReportFormat::Utf8;
  }
  return std::nullopt;
}

}  // namespace

// The order of the tests in the loop decides how a word is read. The end-of-options state comes
// first, so that after "--" even --help or /? is a board; the slash switches come before the board
// test, which would otherwise take them. Boards are kept as views, so the arguments' storage must
// outlive the result; file and directory names are copied.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments, CommandLineStyle style) {
  CommandLine line;
  // Help and version are noted here and acted on after the loop, so --help --bogus is still a
  // usage error.
  bool help = false;
  bool version = false;
  bool options_ended = false;
  // The option that chose the format, for the error of a second one.
  std::string format_option;
  // The value of an option that takes one: the rest of the word after "="
  // (or after a short option's letter), else the next argument.
  const auto take_value = [&](std::size_t& i, std::string_view attached, bool has_attached,
                              std::string& value) {
    // An attached value is used even when empty: --output= fails instead of taking the next word
    // as its file.
    if (has_attached) {
      value = std::string(attached);
    } else if (i + 1 < arguments.size()) {
      // Moves the caller's loop index on, so the word is not read again as an option or a board.
      // It is taken whatever it looks like: -o --json names a file called --json.
      value = std::string(arguments[++i]);
    } else {
      value.clear();
    }
    return !value.empty();
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (options_ended) {
      line.boards.push_back(BoardWord(argument, style));
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    if (argument == "/?") {
      help = true;
      continue;
    }
    // In POSIX style a leading slash starts an absolute path, so /h is a directory there. In
    // Windows style a slash word that matches no switch falls through and becomes a board.
    if (style == CommandLineStyle::Windows && argument.starts_with('/')) {
      if (SameIgnoringCase(argument, "/h") || SameIgnoringCase(argument, "/help")) {
        help = true;
        continue;
      }
      if (SameIgnoringCase(argument, "/v") || SameIgnoringCase(argument, "/version")) {
        version = true;
        continue;
      }
    }
    if (argument.size() < 2 || argument[0] != '-') {
      line.boards.push_back(BoardWord(argument, style));  // "-" too: a board of that name
      continue;
    }
    if (argument.starts_with("--")) {
      // Splits at the first equals sign: --output=a=b gives the name --output and the value a=b.
      // Without one, equals is npos and the name is the whole word.
      const std::size_t equals = argument.find('=');
      const std::string_view name = argument.substr(0, equals);
      const bool has_value = equals != std::string_view::npos;
      const std::string_view value = has_value ? argument.substr(equals + 1) : std::string_view{};
      if (name == "--output") {
        if (!take_value(i, value, has_value, line.options.output)) {
          return UsageError("option '--output' requires a file name");
        }
        continue;
      }
      if (name == "--output-dir") {
        if (!take_value(i, value, has_value, line.output_dir)) {
          return UsageError("option '--output-dir' requires a directory name");
        }
        continue;
      }
      // Names must match in full, so --rec is unrecognized. A name added to this list also needs a
      // line below that acts on it, or it would be accepted without effect.
      if (name == "--help" || name == "--version" || name == "--json" || name == "--html" ||
          name == "--utf8" || name == "--keep-going" || name == "--quiet" ||
          name == "--recursive" || name == "--no-environment" || name == "--check" ||
          name == "--archives") {
        if (has_value) {
          return UsageError("option '" + std::string(name) + "' doesn't allow an argument");
        }
        // These assignments run for whichever name of the group was read, so each keeps its old
        // value: in --quiet --check, a plain assignment would clear quiet when --check is read.
        help = help || name == "--help";
        version = version || name == "--version";
        if (const std::optional<ReportFormat> format = FormatOfOption(name)) {
          // Repeating one format is harmless, but a different one is refused instead of letting
          // the last win: --json --json passes, --json --html stops here.
          if (!format_option.empty() && format_option != name) {
            return UsageError("options '" + format_option + "' and '" + std::string(name) +
                              "' cannot be used together: each chooses the report's format");
          }
          format_option = std::string(name);
          line.options.format = *format;
        }
        line.options.no_environment = line.options.no_environment || name == "--no-environment";
        line.options.keep_going = line.options.keep_going || name == "--keep-going";
        line.quiet = line.quiet || name == "--quiet";
        line.recursive = line.recursive || name == "--recursive";
        line.check = line.check || name == "--check";
        line.archives = line.archives || name == "--archives";
        continue;
      }
      return UsageError("unrecognized option '" + std::string(argument) + "'");
    }
    // Short options, which may be grouped ("-hV"); -o takes the rest of the
    // word or the next argument as its file.
    for (std::size_t k = 1; k < argument.size(); ++k) {
      // Traced for -qro-: q and r set their flags, then o takes the remaining "-" as its file, so
      // the reports of the walk go to standard output.
      const char option = argument[k];
      if (option == 'h') {
        help = true;
      } else if (option == 'V') {
        version = true;
      } else if (option == 'q') {
        line.quiet = true;
      } else if (option == 'r') {
        line.recursive = true;
      } else if (option == 'o') {
        // When o is the last letter, k + 1 equals the word's size; substr allows that position and
        // gives an empty view, and take_value turns to the next argument. An equals sign is not
        // special here: -o=x names the file =x.
        if (!take_value(i, argument.substr(k + 1), k + 1 < argument.size(), line.options.output)) {
          return UsageError("option requires an argument -- 'o'");
        }
        // The rest of the word was the file name; going on would read its letters as options.
        break;
      } else {
        return UsageError(std::string("invalid option -- '") + option + "'");
      }
    }
  }
  // Help wins over version, and both win over a bad combination of destinations: --help with two
  // boards and no --output-dir still shows the help.
  if (help) {
    line.action = CommandAction::Help;
  } else if (version) {
    line.action = CommandAction::Version;
  } else if (const std::string error = DestinationError(line); !error.empty()) {
    return UsageError(error);
  }
  return line;
}

std::string_view UsageText(CommandLineStyle style) {
  return style == CommandLineStyle::Windows ? kWindowsUsage : kUsage;
}

std::string VersionText() {
  std::string text = "quillmark 1.00 (";
#if defined(_WIN32)
  text += "Windows";
#else
  text += "POSIX";
#endif
#if defined(__VERSION__)
  // GCC and Clang define __VERSION__ as a string literal. Where it is not defined, the parentheses
  // hold just the system's name.
  text += ", built with GCC-compatible ";
  text += __VERSION__;
#endif
  text += ")\n";
  text +=
      "Copyright (C) 2026 The Quillmark authors\n"
      "License MIT: <https://opensource.org/licenses/MIT>\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  return text;
}

}  // namespace quillmark
