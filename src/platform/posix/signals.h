// The run's signals: SIGINT as a break request, SIGTERM and SIGHUP as a stop
// that saves the report, and the guards that give the terminal back on every
// way out of the process, including those
// that never return to the run: a second SIGTERM or SIGHUP while the first
// is still being handled, a fault, any other signal that ends the process by
// its default action (a kill, a CPU or file size limit), std::terminate and
// exit().
#pragma once

#include <fcntl.h>
#include <termios.h>

#include <csignal>

#include <string_view>

#include "platform/process.h"

namespace quillmark {

// Remembers how to give back the terminal on `fd`: write `leave` (at most 63
// bytes), then restore `saved` when given; and how to take it again after a
// stop (SIGTSTP, then SIGCONT): set `running` when given, write `enter` (at
// most 63 bytes). Installs the guards on first use. Call from the run, not
// from a signal handler.
void ArmTerminalRestore(int fd, const termios* saved, std::string_view leave,
                        const termios* running = nullptr, std::string_view enter = {});
// The terminal is being given back by the run itself: returns true when the
// restore was still armed, which this call ends.
bool DisarmTerminalRestore();
// Whether the restore is armed, without changing that.
bool TerminalRestoreArmed();
// Gives the terminal back now if still armed. Async-signal-safe.
void EmergencyTerminalRestore() noexcept;
// Whether the terminal was taken again after a stop since the last call
// (what it showed is gone); clears the mark.
bool TakeTerminalResumed();

// Names the report's temporary file (`path` within the open directory
// `directory`, or from the current directory), so that the ways out of the
// process that never return to the run remove it. Call from the run.
void ArmTemporaryFileRemoval(const char* path, int directory = AT_FDCWD);
void DisarmTemporaryFileRemoval();
// Removes it now if still named. Async-signal-safe.
void RemoveTemporaryFileNow() noexcept;

// InstallRunSignalHandlers (declared with the process): SIGINT becomes a
// break request; SIGTERM and SIGHUP are recorded so the run can save its
// work, restore the terminal and then end by the same signal; one of them
// ignored at the start stays ignored. The guards are installed. SIGPIPE and
// SIGXFSZ are ignored, so a closed pipe or a file-size limit is an ordinary
// write error. SIGTSTP gives the terminal back before the process stops and
// takes it again on SIGCONT. The guards run on a stack of their own.
// Whether a break was requested since the last call; clears the request.
bool TakeBreakRequest();
// The pending SIGTERM or SIGHUP, or 0.
int PendingTerminationSignal();
// The reader of the report on standard output has gone: ends the process
// quietly by SIGPIPE, or with exit 141 where SIGPIPE was ignored at start.
[[noreturn]] void EndByBrokenPipe();
// Ends the process by `signal_number` with its default action.
[[noreturn]] void RaiseWithDefaultAction(int signal_number);

// Whether SIGINT, SIGTERM or SIGHUP has arrived since the handlers were
// installed (the run will stop at its next screen write).
bool StopSignalArrived();
// Whether SIGTERM or SIGHUP has arrived.
bool TerminationSignalArrived();

// Holds back the asynchronous signals for the time of one terminal write,
// so that no escape sequence is cut in half by a restore or a suspend. The
// stop signals are let through: they only mark the stop, and a write that
// blocks must end when one arrives.
class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace quillmark
