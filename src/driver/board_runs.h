// The boards of one run, each reported in turn: RA's board when the command
// line names none, else every board it names.
#pragma once

#include "driver/command_line.h"
#include "driver/run_report.h"
#include "platform/host.h"

namespace quillmark {

// A stop of one board does not stop the next; a break (Ctrl-C) or an
// ending signal stops them all. With several boards, or with --quiet, the
// screen shows no panels, progress lines or pauses; with several boards on
// a terminal, standard error shows one progress line, redrawn in place. The
// exit code is 0 when every board completed, else the first stopped
// board's code.
RunOutcome RunBoards(Host& host, const CommandLine& command);

}  // namespace quillmark
