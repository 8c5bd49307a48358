/*
 * Works out the console settings for a run from the ones saved before it, then compares the two to
 * plan what must be set back. Nothing here touches the console: RunningSettings takes the saved
 * values and PlanRestore takes both sets, so the caller must keep the saved ones until the end.
 */
#include "platform/console_modes.h"

namespace quillmark::windows_console {

OutputKind ClassifyOutput(bool has_console_mode, bool virtual_terminal_accepted) {
  if (!has_console_mode) {
    return OutputKind::Redirected;
  }
  return virtual_terminal_accepted ? OutputKind::Terminal : OutputKind::OldConsole;
}

std::uint32_t ProbeOutputMode(std::uint32_t current) {
  return current | kProcessedOutput | kVirtualTerminalProcessing;
}

Settings RunningSettings(const Settings& saved) {
  Settings running;
  if (saved.output_mode) {
    running.output_mode = ProbeOutputMode(*saved.output_mode);
  }
  if (saved.input_mode) {
    running.input_mode = *saved.input_mode | kProcessedInput;
  }
  if (saved.output_code_page) {
    running.output_code_page = kUtf8CodePage;
  }
  return running;
}

bool RestorePlan::Has(RestoreStep step) const {
  // Only the first `count` entries mean anything; an unused one holds the zero value, which equals
  // SendLeave.
  for (std::size_t i = 0; i < count; ++i) {
    if (steps[i] == step) {
      return true;
    }
  }
  return false;
}

RestorePlan PlanRestore(const Settings& saved, const Settings& running) {
  RestorePlan plan;
  const auto add = [&plan](RestoreStep step) { plan.steps[plan.count++] = step; };
  add(RestoreStep::SendLeave);
  // A mode that already had the bits needs no step: a saved 0x0003 runs as 0x0007 and is set back,
  // a saved 0x0007 is left alone.
  if (saved.output_mode && saved.output_mode != running.output_mode) {
    add(RestoreStep::OutputMode);
  }
  if (saved.input_mode && saved.input_mode != running.input_mode) {
    add(RestoreStep::InputMode);
  }
  if (saved.output_code_page && saved.output_code_page != running.output_code_page) {
    add(RestoreStep::OutputCodePage);
  }
  // Not compared, since RunningSettings leaves the cursor empty.
  if (saved.cursor) {
    add(RestoreStep::Cursor);
  }
  return plan;
}

ControlAction ActionForControlEvent(std::uint32_t event) {
  switch (event) {
    case kCtrlCEvent:
    case kCtrlBreakEvent:
      return ControlAction::Break;
    case kCtrlCloseEvent:
    case kCtrlLogoffEvent:
    case kCtrlShutdownEvent:
      return ControlAction::SaveAndEnd;
    default:
      return ControlAction::NotOurs;
  }
}

bool EndsPause(ControlAction action) { return action == ControlAction::SaveAndEnd; }

}  // namespace quillmark::windows_console
