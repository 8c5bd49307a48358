#pragma once

#include <memory>

#include "console/console.h"
#include "platform/host.h"

namespace quillmark {

// The console for this process: the framed panels on a terminal, or plain
// lines when standard output is not one.
std::unique_ptr<Console> MakeConsole(Host& host);

}  // namespace quillmark
