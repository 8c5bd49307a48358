#include "platform/windows/windows_signals.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/exit_codes.h"
#include "platform/process.h"

namespace quillmark {
namespace {

using windows_console::ControlAction;
using windows_console::RestoreStep;

// Written only while disarmed, read by the restore once armed.
ConsoleRestore restore_data;
std::atomic<bool> armed{false};

std::atomic<bool> break_requested{false};
// Set by the first break and never cleared: the run is stopping.
std::atomic<bool> break_arrived{false};
std::atomic<int> termination{0};

// The report write under way, for a break that finds it stuck on a reader
// that takes nothing: a count that is odd while a write waits, and the
// thread that writes.
std::atomic<unsigned> report_writes{0};
HANDLE report_writer = nullptr;

// What standard error shows when a break ends the process itself.
char stuck_break_words[64] = {};
std::atomic<std::size_t> stuck_break_words_length{0};

// How long one report write may wait after a break before it is cancelled,
// and before the process ends without it.
constexpr DWORD kCancelAfterMilliseconds = 100;
constexpr DWORD kEndAfterMilliseconds = 500;
// How long the last words may wait for standard error.
constexpr DWORD kWordsWaitMilliseconds = 200;
std::terminate_handler previous_terminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

DWORD WINAPI WriteStuckBreakWords(void* /*unused*/) {
  WriteProcessStandardError(std::string_view(stuck_break_words, stuck_break_words_length.load()));
  return 0;
}

// The report write is stuck: the report so far stays where it was
// written, the console is given back, and the process ends as a break.
[[noreturn]] void EndStuckRun() {
  EmergencyConsoleRestore();
  // Standard error may be stuck too: its words are not waited for long.
  if (const HANDLE words = CreateThread(nullptr, 0, WriteStuckBreakWords, nullptr, 0, nullptr)) {
    WaitForSingleObject(words, kWordsWaitMilliseconds);
  }
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_code::Break));
  ExitProcess(static_cast<UINT>(exit_code::Break));
}

// After a break, watches the report's writes until the process ends: one
// that waits on its reader is cancelled where the system can, and when it
// still waits (wine cannot cancel a write to a pipe) the process ends
// without it.
[[noreturn]] void WatchReportWrites() {
  unsigned watched = report_writes.load();
  DWORD waited = 0;
  for (;;) {
    Sleep(10);
    const unsigned now = report_writes.load();
    if ((now & 1u) == 0 || now != watched) {
      watched = now;
      waited = 0;
      continue;
    }
    waited += 10;
    if (waited == kCancelAfterMilliseconds) {
      CancelSynchronousIo(report_writer);
    }
    if (waited >= kEndAfterMilliseconds) {
      EndStuckRun();
    }
  }
}

BOOL WINAPI OnControlEvent(DWORD event) {
  const ControlAction action = windows_console::ActionForControlEvent(event);
  if (action == ControlAction::SaveAndEnd) {
    termination.store(windows_console::kConsoleGoneSignal);
  }
  if (windows_console::EndsPause(action)) {
    SetEvent(ConsoleStopEvent());
  }
  switch (action) {
    case ControlAction::Break:
      break_requested.store(true);
      // Only the first break watches; Windows runs each event on a thread
      // of its own.
      if (!break_arrived.exchange(true)) {
        WatchReportWrites();
      }
      return TRUE;
    case ControlAction::SaveAndEnd:
      // Windows ends the process when this returns: hold it while the run
      // saves the report and ends the process itself.
      Sleep(windows_console::kSaveWaitMilliseconds);
      EmergencyConsoleRestore();
      return TRUE;
    case ControlAction::NotOurs:
      break;
  }
  return FALSE;
}

void OnTerminate() {
  EmergencyConsoleRestore();
  if (previous_terminate != nullptr) {
    previous_terminate();
  }
  std::abort();
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  EmergencyConsoleRestore();
  return previous_filter != nullptr ? previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

extern "C" void OnExit() { EmergencyConsoleRestore(); }

void InstallGuards() {
  // Looked at on every arming. Without the test a second arming would store OnTerminate as its own
  // predecessor, and it would then call itself without end.
  if (std::get_terminate() != OnTerminate) {
    previous_terminate = std::set_terminate(OnTerminate);
  }
  // The static initialiser runs once per process, so the filter is not saved as its own
  // predecessor and the exit hook is registered a single time.
  static const bool installed = [] {
    previous_filter = SetUnhandledExceptionFilter(OnUnhandledException);
    return std::atexit(OnExit) == 0;
  }();
  static_cast<void>(installed);
}

void WriteLeave(HANDLE output, const char* leave, std::size_t length) noexcept {
  // Escape sequences are ASCII: one wide character a byte, no conversion.
  wchar_t wide[sizeof restore_data.leave];
  for (std::size_t i = 0; i < length; ++i) {
    wide[i] = static_cast<unsigned char>(leave[i]);
  }
  DWORD written = 0;
  WriteConsoleW(output, wide, static_cast<DWORD>(length), &written, nullptr);
}

}  // namespace

void ArmConsoleRestore(HANDLE output, HANDLE input, const windows_console::Settings& saved,
                       const windows_console::RestorePlan& plan, std::string_view leave) {
  InstallGuards();
  // The flag is down while the data changes, so an emergency restore that starts now skips it
  // instead of reading a half-written plan.
  armed.store(false);
  restore_data.output = output;
  restore_data.input = input;
  restore_data.saved = saved;
  restore_data.plan = plan;
  restore_data.leave_length =
      leave.size() < sizeof restore_data.leave ? leave.size() : sizeof restore_data.leave - 1;
  std::memcpy(restore_data.leave, leave.data(), restore_data.leave_length);
  armed.store(true);
}

// The exchange returns the old value, so of several callers one at most sees true and does the
// restore.
bool DisarmConsoleRestore() { return armed.exchange(false); }

const ConsoleRestore& ArmedConsoleRestore() { return restore_data; }

void ApplyConsoleRestore(const ConsoleRestore& restore) noexcept {
  const windows_console::Settings& saved = restore.saved;
  for (std::size_t i = 0; i < restore.plan.count; ++i) {
    switch (restore.plan.steps[i]) {
      // Steps run in the order of the plan. Those for modes, code page and cursor read their saved
      // value without a test, so a plan may hold one only if that setting was saved.
      case RestoreStep::SendLeave:
        WriteLeave(restore.output, restore.leave, restore.leave_length);
        break;
      case RestoreStep::OutputMode:
        SetConsoleMode(restore.output, *saved.output_mode);
        break;
      case RestoreStep::InputMode:
        SetConsoleMode(restore.input, *saved.input_mode);
        break;
      case RestoreStep::OutputCodePage:
        SetConsoleOutputCP(*saved.output_code_page);
        break;
      case RestoreStep::Cursor: {
        CONSOLE_CURSOR_INFO cursor{saved.cursor->size, saved.cursor->visible ? TRUE : FALSE};
        SetConsoleCursorInfo(restore.output, &cursor);
        break;
      }
    }
  }
}

void EmergencyConsoleRestore() noexcept {
  if (armed.exchange(false)) {
    ApplyConsoleRestore(restore_data);
  }
}

void InstallRunSignalHandlers() {
  // Creates the event before the handler is installed, so that it exists when the first control
  // event comes.
  ConsoleStopEvent();
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

bool TakeConsoleBreakRequest() { return break_requested.exchange(false); }

bool ConsoleBreakArrived() { return break_arrived.load(); }

void BeginReportWrite() {
  if (report_writer == nullptr) {
    // Written before the first odd count, which the watch reads first.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &report_writer, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
  }
  report_writes.fetch_add(1);
}

void EndReportWrite() { report_writes.fetch_add(1); }

void SetStuckBreakWords(std::string_view words) {
  const std::size_t length =
      words.size() < sizeof stuck_break_words ? words.size() : sizeof stuck_break_words;
  stuck_break_words_length.store(0);
  std::memcpy(stuck_break_words, words.data(), length);
  stuck_break_words_length.store(length);
}

int PendingConsoleTermination() { return termination.load(); }

HANDLE ConsoleStopEvent() {
  // Manual reset, at first not set: once set it stays set, and every later pause on it ends at
  // once too.
  static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

void EndBySignal(int /*signal_number*/) {
  EmergencyConsoleRestore();
  ExitProcess(windows_console::kConsoleEventExitCode);
}

}  // namespace quillmark
