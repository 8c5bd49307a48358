/*
 * Shows a fatal error on the console, then throws a RunStop with the same message, which unwinds
 * the run to whoever catches it.
 */
#include "driver/fatal_stop.h"

#include <string>

#include "report/run_stop.h"

namespace quillmark {

void FatalStop(Run& run, std::string_view message, int code, std::string path, std::string reason,
               unsigned site) {
  Console& console = run.console();
  console.ClearWindow();
  console.WriteLineEnd();
  // Byte FE is the filled square in code page 437.
  std::string line = " \xFE ERROR - ";
  line += message;
  console.WriteText(line);
  console.WriteLineEnd();
  throw RunStop{.kind = StopKind::Fatal,
                .exit_code = code,
                .location_segment = site,
                .path = std::move(path),
                .reason = std::move(reason),
                .message = message};
}

}  // namespace quillmark
