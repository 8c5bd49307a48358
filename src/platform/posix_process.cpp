/*
 * Builds the POSIX host, hands over the arguments and ends the process by a signal's default
 * action.
 */
#include "platform/posix_host.h"
#include "platform/process.h"
#include "platform/signals.h"

namespace quillmark {

std::unique_ptr<Host> MakeSystemHost() { return std::make_unique<PosixHost>(); }

std::vector<std::string> ProcessArguments(int argc, char** argv) {
  // With argc 0 there is no name to skip, so the range stays empty.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void EndBySignal(int signal_number) { RaiseWithDefaultAction(signal_number); }

}  // namespace quillmark
