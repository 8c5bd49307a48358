// The run's console control events on Windows, and the guards that give the
// console back on every way out of the process: a control event the run did
// not get round to, std::terminate, exit() and a crash.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>

#include "platform/console_modes.h"

namespace quillmark {

// How to give the console back: the leave sequence, then the plan's steps.
struct ConsoleRestore {
  HANDLE output = INVALID_HANDLE_VALUE;
  HANDLE input = INVALID_HANDLE_VALUE;
  windows_console::Settings saved;
  windows_console::RestorePlan plan;
  char leave[64] = {};
  std::size_t leave_length = 0;
};

// Remembers `restore` (its leave sequence cut to 63 bytes) and installs the
// guards on first use.
void ArmConsoleRestore(HANDLE output, HANDLE input, const windows_console::Settings& saved,
                       const windows_console::RestorePlan& plan, std::string_view leave);
// The console is being given back by the run itself: true when the restore
// was still armed, which this call ends.
bool DisarmConsoleRestore();
// Carries out `restore`. Needs no memory.
void ApplyConsoleRestore(const ConsoleRestore& restore) noexcept;
// The armed restore, for the run's own give-back.
const ConsoleRestore& ArmedConsoleRestore();
// Gives the console back now if still armed.
void EmergencyConsoleRestore() noexcept;

// Whether Ctrl-C or Ctrl-Break arrived since the last call; clears it.
bool TakeConsoleBreakRequest();
// Whether a break has arrived at all during the run: a write it cut short
// is the break's, not the file's fault.
bool ConsoleBreakArrived();
// Mark a report write by the calling thread, which may wait on a reader
// that takes nothing: after a break such a write is cancelled, and when it
// still waits half a second the process ends with the break's exit code.
void BeginReportWrite();
void EndReportWrite();
// kConsoleGoneSignal once the window is closing or the session ending, else 0.
int PendingConsoleTermination();
// Set once the window closes or the session ends, so that a sleep ends
// early.
HANDLE ConsoleStopEvent();

}  // namespace quillmark
