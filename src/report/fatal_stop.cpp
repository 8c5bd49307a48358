#include "report/fatal_stop.h"

#include <string>

#include "report/run_stop.h"

namespace quillmark {

void FatalStop(Run& run, std::string_view message, int code) {
  Console& console = run.console();
  console.ClearWindow();
  console.WriteLineEnd();
  std::string line = " \xFE ERROR - ";
  line += message;
  console.WriteText(line);
  console.WriteLineEnd();
  // A failure to show the message must not hide the stop's own code.
  console.TakeIoError();
  throw RunStop{StopKind::Fatal, code};
}

}  // namespace quillmark
