#include "console/make_console.h"

#include "console/headless_console.h"
#include "platform/terminal_output.h"

namespace quillmark {

std::unique_ptr<Console> MakeConsole(Host& /*host*/) {
  return std::make_unique<HeadlessConsole>(WriteToStandardOutput);
}

}  // namespace quillmark
