#pragma once

#include <string>
#include <string_view>

#include "driver/run.h"

namespace quillmark {

// The board's directory from the RA value: a "\" is added when the value is
// empty or does not end in one. No length limit applies on this host.
std::string SystemPathFrom(std::string_view ra_value);

// Looks up RA, RAOVR and RATEMP, sets the system path and the three
// environment lines, and tells the screen what it found.
void ProbeEnvironment(Run& run);

// Writes the three environment lines and an empty line to the report.
void EchoEnvironmentLines(Run& run);

}  // namespace quillmark
