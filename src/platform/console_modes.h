// The decisions of the Windows console, kept apart from the calls that
// carry them out so that they are tested on every system: what standard
// output is, which modes the run sets, what is given back and in which
// order, and what each console control event means.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quillmark::windows_console {

// Mode bits and code page from wincon.h, spelled out so that this file
// builds anywhere.
inline constexpr std::uint32_t kProcessedOutput = 0x0001;
inline constexpr std::uint32_t kVirtualTerminalProcessing = 0x0004;
inline constexpr std::uint32_t kProcessedInput = 0x0001;
inline constexpr std::uint32_t kUtf8CodePage = 65001;

enum class OutputKind {
  Redirected,  // a file or a pipe: the plain lines
  Terminal,    // a console that takes escape sequences: the panels
  OldConsole,  // a console that refuses them: the plain lines
};

// `has_console_mode`: GetConsoleMode on standard output succeeded;
// `virtual_terminal_accepted`: SetConsoleMode with virtual-terminal
// processing succeeded.
OutputKind ClassifyOutput(bool has_console_mode, bool virtual_terminal_accepted);

// The output mode the run asks for: escape sequences and processed output
// on. A console that cannot do escape sequences refuses it.
std::uint32_t ProbeOutputMode(std::uint32_t current);

struct CursorInfo {
  std::uint32_t size = 25;
  bool visible = true;
  friend bool operator==(const CursorInfo&, const CursorInfo&) = default;
};

// What the run changes; a part that could not be read is left alone.
struct Settings {
  std::optional<std::uint32_t> output_mode;
  std::optional<std::uint32_t> input_mode;
  std::optional<std::uint32_t> output_code_page;
  std::optional<CursorInfo> cursor;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The running settings: escape sequences and processed output on, UTF-8
// output, Ctrl-C delivered as an event rather than as a key. The cursor is
// hidden by the enter sequence, not by a mode.
Settings RunningSettings(const Settings& saved);

enum class RestoreStep {
  SendLeave,       // the leave sequence, while escape sequences still work
  OutputMode,      // the saved output mode
  InputMode,       // the saved input mode
  OutputCodePage,  // the saved output code page
  Cursor,          // the saved cursor size and visibility
};

struct RestorePlan {
  std::array<RestoreStep, 5> steps{};
  std::size_t count = 0;
  bool Has(RestoreStep step) const;
};

// The steps that give the console back what `saved` had, in order: the
// leave sequence first, then every setting the run changed, then the cursor
// as it was before the enter sequence hid it. Fixed size, so the restore on
// an emergency way out needs no memory.
RestorePlan PlanRestore(const Settings& saved, const Settings& running);

// Console control events (wincon.h).
inline constexpr std::uint32_t kCtrlCEvent = 0;
inline constexpr std::uint32_t kCtrlBreakEvent = 1;
inline constexpr std::uint32_t kCtrlCloseEvent = 2;
inline constexpr std::uint32_t kCtrlLogoffEvent = 5;
inline constexpr std::uint32_t kCtrlShutdownEvent = 6;

enum class ControlAction {
  Break,       // Ctrl-C, Ctrl-Break: the run stops with exit 255
  SaveAndEnd,  // the window closes, logoff, shutdown: save as on a hang-up
  NotOurs,     // passed on to the next handler
};

ControlAction ActionForControlEvent(std::uint32_t event);

// Whether `action` ends the pause between two screens at once. A break does
// not: it is noticed after the next text, as everywhere else.
bool EndsPause(ControlAction action);

// The stop number the host reports for a SaveAndEnd event: the number of
// a hang-up, which it stands for.
inline constexpr int kConsoleGoneSignal = 1;
// The exit code of a process that a console event ended
// (STATUS_CONTROL_C_EXIT), as Windows' own handler gives it.
inline constexpr std::uint32_t kConsoleEventExitCode = 0xC000013A;
// How long the control-event thread holds the process for the run to save
// its report: Windows ends it about 5 s after a close, logoff or shutdown.
inline constexpr std::uint32_t kSaveWaitMilliseconds = 4500;

}  // namespace quillmark::windows_console
