#include "platform/posix/posix_host.h"
#include "platform/posix/signals.h"
// After signals.h, whose declaration of InstallRunSignalHandlers it repeats.
#include "platform/process.h"

namespace quillmark {

std::unique_ptr<Host> MakeSystemHost() { return std::make_unique<PosixHost>(); }

ProcessArgumentList ProcessArguments(int argc, char** argv) {
  ProcessArgumentList arguments;
  arguments.words.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return arguments;
}

// A signal cuts a stuck write short, so the run itself says the last words.
void SetStuckBreakWords(std::string_view /*words*/) {}

void EndBySignal(int signal_number) { RaiseWithDefaultAction(signal_number); }

}  // namespace quillmark
