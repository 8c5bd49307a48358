#pragma once

#include <memory>
#include <string_view>

#include "console/console.h"
#include "platform/host.h"

namespace quillmark {

// The console for this process: the framed panels on a terminal, or plain
// lines when standard output is not one. When the report itself goes to
// standard output, the plain lines go to standard error. The panels name
// `report_name` (the report file as given, in the host's UTF-8).
std::unique_ptr<Console> MakeConsole(Host& host, bool report_on_standard_output = false,
                                     std::string_view report_name = "RACONFIG.TXT");

}  // namespace quillmark
