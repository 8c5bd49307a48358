#pragma once

#include <string>
#include <string_view>

#include "report/run.h"

namespace quillmark {

// An environment string as the report lists it: cut to 255 characters, and
// with the value masked when the name looks like it holds a secret.
std::string EnvironmentListingText(std::string_view entry);

// The closing section about the machine: environment strings, the system
// version, and the shell version when there is one.
void WriteEnvironmentSection(Run& run);

}  // namespace quillmark
