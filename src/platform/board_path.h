// Where a board's report goes below an output directory: the board's
// absolute path, normalised, with its root turned into a first component.
// Pure decisions, built on every system so both styles are tested anywhere.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

enum class PathStyle {
  Posix,    // "/" only; one root
  Windows,  // "\" or "/"; a drive ("C:\") or a share ("\\server\share") as root
};

// `path` made absolute against `current_directory` (absolute itself) and
// normalised by its text alone: ".", "..", repeated and trailing separators
// resolved (".." at the root stays there). Windows: "\" throughout, the
// drive letter in upper case; a path rooted without a drive ("\RA") takes
// the drive of `current_directory`.
std::string NormalisedAbsolutePath(std::string_view path, std::string_view current_directory,
                                   PathStyle style);

// "DIR/srv/bbs/RACONFIG.TXT" for the board at "/srv/bbs" (absolute and
// normalised), "DIR\C\RA\RACONFIG.TXT" for "C:\RA" and
// "DIR\UNC\server\share\RA\RACONFIG.TXT" for "\\server\share\RA".
std::string ReportPathBelow(std::string_view output_dir, std::string_view board,
                            std::string_view report_name, PathStyle style);

// The length of the root that `path` begins with: "/", "C:\", "C:",
// "\\server\share", "\"; 0 for a relative path.
std::size_t RootLength(std::string_view path, PathStyle style);

// The directory part of `path` (the text before its last separator, the
// root kept), or empty when it has none.
std::string DirectoryOf(std::string_view path, PathStyle style);

}  // namespace quillmark
