// Maps a DOS-style file name onto the host's file system.
#pragma once

#include <sys/stat.h>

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

// What the look-up that chose a path's last component found there, without
// following a link: `known` where that component was looked at under the
// spelling chosen (not where a listing chose it, nor for "." and "..").
struct FinalLook {
  bool known = false;
  struct stat info {};
};

// ResolveDosPath, also giving the last look-up's find.
std::optional<std::string> ResolveDosPath(std::string_view dos_path, FinalLook& final);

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
  // ResolveDosPath for the directory `dos_directory` (ending in a
  // separator, as a board's files are named below it), looked up afresh
  // and kept for the files opened next: the board's own path and its files
  // are looked up once.
  std::optional<std::string> ResolveDirectory(std::string_view dos_directory, FinalLook& final);

 private:
  std::optional<std::string> ResolveOpening(std::string_view dos_path, OpenedSpelling* opening,
                                            int open_flags);

  std::string directory_key_;
  std::string directory_;
  bool have_directory_ = false;
};

}  // namespace quillmark
