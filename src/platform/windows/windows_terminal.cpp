/*
 * Runs the panels' terminal on a Windows console: takes it over, writes to it, measures it, times
 * the pauses and gives it back. TakeOver saves the old settings with windows_signals, so the
 * console can be restored by GiveBack or by the guards there, whichever comes first. SleepUntil
 * expects deadlines on the clock of MonotonicNanoseconds and is cut short by the stop event.
 */
#include "platform/windows/windows_terminal.h"

#include <cstdint>

#include "platform/console_modes.h"
#include "platform/windows/windows_files.h"
#include "platform/windows/windows_signals.h"

namespace quillmark {
namespace {

// Each setting is read on its own, and one that cannot be read stays empty instead of holding a
// made-up value.
windows_console::Settings ReadSettings(HANDLE output, HANDLE input) {
  windows_console::Settings settings;
  DWORD mode = 0;
  if (GetConsoleMode(output, &mode)) {
    settings.output_mode = mode;
  }
  if (GetConsoleMode(input, &mode)) {
    settings.input_mode = mode;
  }
  if (const UINT code_page = GetConsoleOutputCP(); code_page != 0) {
    settings.output_code_page = code_page;
  }
  CONSOLE_CURSOR_INFO cursor{};
  if (GetConsoleCursorInfo(output, &cursor)) {
    settings.cursor = windows_console::CursorInfo{cursor.dwSize, cursor.bVisible != FALSE};
  }
  return settings;
}

void ApplySettings(HANDLE output, HANDLE input, const windows_console::Settings& settings) {
  if (settings.output_mode) {
    SetConsoleMode(output, *settings.output_mode);
  }
  if (settings.input_mode) {
    SetConsoleMode(input, *settings.input_mode);
  }
  if (settings.output_code_page) {
    SetConsoleOutputCP(*settings.output_code_page);
  }
}

}  // namespace

bool ConsoleTakesEscapeSequences(HANDLE output) {
  DWORD mode = 0;
  const bool has_mode = GetConsoleMode(output, &mode) != FALSE;
  // A console that does not know the escape sequence mode refuses the call and keeps its old mode,
  // so only an accepted probe has to be undone.
  const bool accepted =
      has_mode && SetConsoleMode(output, windows_console::ProbeOutputMode(mode)) != FALSE;
  if (accepted) {
    SetConsoleMode(output, mode);
  }
  return windows_console::ClassifyOutput(has_mode, accepted) ==
         windows_console::OutputKind::Terminal;
}

void WindowsTerminal::TakeOver(std::string_view enter, std::string_view leave) {
  const windows_console::Settings saved = ReadSettings(output_, input_);
  const windows_console::Settings running = windows_console::RunningSettings(saved);
  // Armed before anything changes, so that an exit halfway through still restores the console. The
  // plan may only name settings that were saved: ApplyConsoleRestore reads them without checking.
  ArmConsoleRestore(output_, input_, saved, windows_console::PlanRestore(saved, running), leave);
  ApplySettings(output_, input_, running);
  WriteAllToHandle(output_, enter);
}

int WindowsTerminal::Send(std::string_view bytes) { return WriteAllToHandle(output_, bytes); }

TerminalSize WindowsTerminal::Size() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output_, &info)) {
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    // An empty or inverted window counts as unknown and gets the default size, as does a handle
    // that is no console.
    if (columns > 0 && rows > 0) {
      return {columns, rows};
    }
  }
  return {};
}

std::uint64_t WindowsTerminal::MonotonicNanoseconds() {
  constexpr std::uint64_t kNanosecondsPerSecond = 1000000000;
  LARGE_INTEGER now{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  // At 10000000 ticks a second, 25000005 ticks are 2 whole seconds and 5000005 ticks over, which
  // gives 2500000500 nanoseconds.
  const auto ticks = static_cast<std::uint64_t>(now.QuadPart);
  const auto per_second = static_cast<std::uint64_t>(frequency.QuadPart);
  if (per_second == 0) {
    return 0;
  }
  // In two parts, so that a counter running for weeks does not overflow.
  return ticks / per_second * kNanosecondsPerSecond +
         ticks % per_second * kNanosecondsPerSecond / per_second;
}

void WindowsTerminal::SleepUntil(std::uint64_t nanoseconds) {
  constexpr std::uint64_t kNanosecondsPerMillisecond = 1000000;
  const std::uint64_t now = MonotonicNanoseconds();
  // Checked before the subtraction, which is unsigned and would wrap to a huge wait for a moment
  // already past.
  if (nanoseconds <= now) {
    return;
  }
  // Whole milliseconds, rounded up: the pause never ends before it is due.
  const std::uint64_t left = nanoseconds - now;
  // With 1500000 nanoseconds left the wait is 2 milliseconds. The stop event is manual-reset and
  // stays set, so once it has fired later sleeps return at once.
  WaitForSingleObject(
      ConsoleStopEvent(),
      static_cast<DWORD>((left + kNanosecondsPerMillisecond - 1) / kNanosecondsPerMillisecond));
}

void WindowsTerminal::GiveBack() noexcept {
  // Disarming is an atomic exchange, so only one of this call and an emergency restore does the
  // work, and a second GiveBack does nothing. The saved data stays readable after disarming.
  if (DisarmConsoleRestore()) {
    ApplyConsoleRestore(ArmedConsoleRestore());
  }
}

bool WindowsTerminal::EndingBySignal() { return PendingConsoleTermination() != 0; }

}  // namespace quillmark
