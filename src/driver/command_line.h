// The command line: options in the usual Unix form anywhere before "--";
// every other word, and every word after "--", names a board directory.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // The boards named, in order; empty when the board is RA's. Views of the
  // arguments given to ParseCommandLine, which outlive the run: an
  // archive's tens of thousands of words are held once.
  std::vector<std::string_view> boards;
  // --output-dir: each board's report goes below it, at the board's path.
  std::string output_dir;
  bool quiet = false;  // -q, --quiet: nothing on the screen
  // -r, --recursive: every directory at or below a board word that holds a
  // CONFIG.RA is a board.
  bool recursive = false;
  // --check: no report; every board's findings to standard output or the
  // -o file.
  bool check = false;
  // --archives: a walk (-r) also looks inside the archive files it meets.
  bool archives = false;
  std::string error;  // for a usage error: the text after "quillmark: "
};

// How the system's users write a command line: on Windows "/?", "/h" and
// "/help" ask for the help and "/V" and "/version" for the version (in any
// case), a board word ending in a quote is read without it (cmd passes
// "C:\My Board\" as C:\My Board"), and the help shows Windows paths.
enum class CommandLineStyle { Posix, Windows };

#if defined(_WIN32)
inline constexpr CommandLineStyle kSystemCommandLineStyle = CommandLineStyle::Windows;
#else
inline constexpr CommandLineStyle kSystemCommandLineStyle = CommandLineStyle::Posix;
#endif

// `arguments` without the program name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments,
                             CommandLineStyle style = kSystemCommandLineStyle);

// The usage text for --help, ending in a line end.
std::string_view UsageText(CommandLineStyle style = kSystemCommandLineStyle);
// "quillmark 1.00 (...)" with what build it is, then the copyright and
// licence lines, ending in a line end.
std::string VersionText();

}  // namespace quillmark
