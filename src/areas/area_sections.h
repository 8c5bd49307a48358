// The report sections that read the board's four record files.
#pragma once

#include "driver/run.h"

namespace quillmark {

void WriteMessageAreasSection(Run& run);
void WriteFileAreasSection(Run& run);
void WriteExternalProtocolsSection(Run& run);
void WriteEventsSection(Run& run);

}  // namespace quillmark
