#pragma once

#include <string>
#include <string_view>

#include "report/run.h"

namespace quillmark {

// An environment string as the report lists it: in code page 437 when it is
// UTF-8, cut to 255 characters, its secrets masked, and on one line.
std::string EnvironmentListingText(std::string_view entry);

// The closing section about the machine: environment strings, the system
// version, and the shell version when there is one.
void WriteEnvironmentSection(Run& run);

}  // namespace quillmark
