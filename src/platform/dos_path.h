// Maps a DOS-style file name onto the host's file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// Turns "\" into "/" and, where a component does not exist under its exact
// name, takes the entry of that directory that matches it ignoring ASCII
// case (the smallest in byte order when several do, so the choice is
// repeatable). A drive-letter path ("C:\RA") has no meaning here and gives
// no result. The last component is matched too; when nothing matches, the
// name is kept so that the open reports the file as missing.
std::optional<std::string> ResolveDosPath(std::string_view dos_path);

}  // namespace quillmark
