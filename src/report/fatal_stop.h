#pragma once

#include <string_view>

#include "report/run.h"

namespace quillmark {

// Clears the log panel, shows " ■ ERROR - " and the message, and stops the
// run with `code`. Never returns.
[[noreturn]] void FatalStop(Run& run, std::string_view message, int code);

}  // namespace quillmark
