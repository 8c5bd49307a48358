#pragma once

#include "console/console.h"
#include "platform/host.h"

namespace quillmark {

struct RunOutcome {
  int exit_code = 0;
  // Set when the run was ended by SIGTERM or SIGHUP: the process should end
  // by that signal once everything is saved and restored.
  int signal_number = 0;
};

// The whole run, from the first panel to the last; returns how it ended.
// Everything it touches goes through `host` and `console`.
RunOutcome RunReport(Host& host, Console& console);

}  // namespace quillmark
