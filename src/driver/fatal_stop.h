#pragma once

#include <string_view>

#include "driver/run.h"

namespace quillmark {

// Clears the log panel, shows " ■ ERROR - " and the message, and stops the
// run with `code`; `path` and `reason` say which host file could not be
// opened and why, for standard error. Never returns.
// `site` is the io_site of the file, so that the JSON report names it.
[[noreturn]] void FatalStop(Run& run, std::string_view message, int code, std::string path,
                            std::string reason, unsigned site);

}  // namespace quillmark
