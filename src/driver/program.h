// The whole program behind main: the host, the command line, the run.
#pragma once

namespace quillmark {

// Everything main does, from the signal handlers on; returns the exit code
// or ends the process by the signal that stopped the run. Memory running
// out anywhere is the out-of-memory stop (exit 203 and its runtime-error
// line), never an abort.
int ProgramMain(int argc, char** argv);

}  // namespace quillmark
