// Maps a DOS-style file name onto the host's file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// Turns "\" into "/" and finds each component: under its name as written,
// then in upper case, then in lower case (one lookup each, so a directory
// that may be searched but not listed still works); only when none exists is
// the directory listed for an entry that matches ignoring ASCII case (the
// smallest in byte order when several do, so the choice is repeatable). A
// drive-letter path ("C:\RA") has no meaning here and gives no result. When
// nothing matches, the name is kept so that the open reports it missing.
std::optional<std::string> ResolveDosPath(std::string_view dos_path);

// A file opened while its spelling was looked for.
struct OpenedSpelling {
  int descriptor = -1;  // the file, open; -1 when it was not opened here
  int error = 0;        // errno of the chosen spelling's failed open; 0 for none
};

// The same, with the directory part resolved once and kept: the board's
// files all lie in one directory.
class DosPathResolver {
 public:
  // ResolveDosPath, with the file itself opened with `open_flags` where its
  // spelling is not the one as written: a spelling that opens is the one a
  // look-up would choose, so the look-up is saved. Where the chosen spelling
  // was not opened here (descriptor -1, error 0) the caller opens it.
  std::optional<std::string> ResolveAndOpen(std::string_view dos_path, int open_flags,
                                            OpenedSpelling& opened);

 private:
  std::optional<std::string> ResolveOpening(std::string_view dos_path, OpenedSpelling* opening,
                                            int open_flags);

  std::string directory_key_;
  std::string directory_;
  bool have_directory_ = false;
};

}  // namespace quillmark
