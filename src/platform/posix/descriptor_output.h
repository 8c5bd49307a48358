// Raw output to a POSIX file descriptor: the report, standard output and
// the terminal all go through this one loop.
#pragma once

#include <string_view>

namespace quillmark {

// Writes all of `bytes` to `descriptor`, resuming after short writes and a
// full non-blocking terminal; returns 0 or an I/O error number. A write cut
// by a signal that stops the run returns Interrupted; once the run is
// stopping, a descriptor that takes nothing for a moment (a FIFO nobody
// reads, a stopped terminal) returns Interrupted too, so that no write
// outlives the stop.
int WriteAllToDescriptor(int descriptor, std::string_view bytes);

}  // namespace quillmark
