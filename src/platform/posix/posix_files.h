// Board files and the report on POSIX descriptors.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace quillmark {

// Takes over `descriptor`, open for reading: records are handed out from
// large chunks, so a file of a few hundred records costs a few reads.
std::unique_ptr<InputFile> PosixInputFile(int descriptor, std::uint64_t stored_size);
// Takes over `descriptor`, open for writing. With `ends_on_broken_pipe` (the
// report on standard output), a reader that has gone ends the process
// quietly by SIGPIPE.
std::unique_ptr<OutputFile> PosixOutputFile(int descriptor, bool ends_on_broken_pipe = false);
// An open directory, closed when the last of its holders lets it go.
using HeldDirectory = std::shared_ptr<const int>;
HeldDirectory HoldDirectory(int descriptor);

// Takes over `descriptor`, open for writing the file `temporary` (made with
// no more permission than `final_mode`); Close gives it `final_mode` and
// then renames it over `target`. With `directory`, both names are within
// that open directory; without, paths from the current directory.
std::unique_ptr<OutputFile> PosixReplacingOutputFile(int descriptor, std::string temporary,
                                                     std::string target, unsigned final_mode,
                                                     HeldDirectory directory = nullptr);

}  // namespace quillmark
