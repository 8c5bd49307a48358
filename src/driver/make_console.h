#pragma once

#include <memory>

#include "console/console.h"
#include "platform/host.h"

namespace quillmark {

// The console for this process: the framed panels on a terminal, or plain
// lines when standard output is not one. When the report itself goes to
// standard output, the plain lines go to standard error.
std::unique_ptr<Console> MakeConsole(Host& host, bool report_on_standard_output = false);

}  // namespace quillmark
