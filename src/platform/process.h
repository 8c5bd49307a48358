// The process around the run, the same on every system: its host, how its
// arguments and stop requests arrive, and how it ends after a stop that
// asks the process to end the way it was told to.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace quillmark {

// The host of this system (POSIX or Windows).
std::unique_ptr<Host> MakeSystemHost();

// Writes to the process's standard output without a host and without
// allocating: the last words of a run that could not get that far.
int WriteProcessStandardOutput(std::string_view bytes);
int WriteProcessStandardError(std::string_view bytes);

// The arguments after the program's name, as the host's file names take
// them: on POSIX the process's own words, which last as long as it does; on
// Windows their UTF-8 text from the wide command line (not the ANSI one),
// kept here. A run over an archive's boards holds each word once.
struct ProcessArgumentList {
  std::vector<std::string> converted;
  std::vector<std::string_view> words;
};
ProcessArgumentList ProcessArguments(int argc, char** argv);

// Installs the run's stop handlers: on POSIX the signals (SIGINT a break,
// SIGTERM and SIGHUP a stop that saves), on Windows the console control
// events (Ctrl-C and Ctrl-Break a break, closing the window, logoff and
// shutdown a stop that saves).
void InstallRunSignalHandlers();

// What standard error shows when a break finds a report write stuck on a
// reader that takes nothing and the process ends without the run (Windows,
// where such a write cannot always be cut short); at most 64 bytes.
void SetStuckBreakWords(std::string_view words);

// Ends the process as the stop `signal_number` (from the host's
// PendingTerminationSignal) asks: on POSIX by that signal's default action,
// on Windows with the exit code of a process ended by a console event.
[[noreturn]] void EndBySignal(int signal_number);

}  // namespace quillmark
