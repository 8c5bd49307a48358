/*
 * Turns pending signals and break requests into RunStop values, thrown by the checks or returned
 * by StopForSignal.
 */
#include "driver/run.h"

#include "report/run_stop.h"

namespace quillmark {

void Run::CheckScreenOutput() {
  // Exit code is 128 plus the signal number, so SIGTERM (15) gives 143.
  if (const int signal_number = host_.PendingTerminationSignal(); signal_number != 0) {
    throw RunStop{StopKind::Signal, 128 + signal_number, 0, 0, signal_number};
  }
}

RunStop Run::StopForSignal() {
  if (const int signal_number = host_.PendingTerminationSignal(); signal_number != 0) {
    return RunStop{StopKind::Signal, 128 + signal_number, 0, 0, signal_number};
  }
  // The result is ignored: without a termination signal the stop is a break either way.
  host_.TakeBreakRequest();
  console_.WriteText("^C");
  console_.WriteLineEnd();
  return RunStop{StopKind::Break, exit_code::Break};
}

void Run::CheckScreen() {
  // Tested first, so a termination signal wins over a pending break.
  CheckScreenOutput();
  if (host_.TakeBreakRequest()) {
    console_.WriteText("^C");
    console_.WriteLineEnd();
    throw RunStop{StopKind::Break, exit_code::Break};
  }
}

void Run::ScreenLine(std::string_view text) {
  console_.WriteText(text);
  console_.WriteLineEnd();
  CheckScreen();
}

}  // namespace quillmark
