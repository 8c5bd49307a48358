#pragma once

#include <cstdint>
#include <string>

#include "driver/run.h"

namespace quillmark {

// " RemoteAccess Version ID : A.B" with A = id - 255 and B = id - 256, both
// in unsigned 16-bit arithmetic.
std::string VersionLine(std::uint16_t version_id);

// Loads CONFIG.RA from the system path, writes the environment and version
// lines, runs every report section in order, then pauses 500 ms.
void WriteConfigurationReport(Run& run);

}  // namespace quillmark
