// A board's report path below --output-dir: the board's absolute path,
// normalised by its text, in the POSIX and the Windows style.
#include <gtest/gtest.h>

#include <string>

#include "platform/board_path.h"

namespace quillmark {
namespace {

// Each row resolves one path against a current directory. Empty and "." parts drop out, and ".."
// removes the name before it but stops at the root. So "../b/bbs" in "/home/a" first loses "a",
// leaving "/home", and then gains "b/bbs" to give "/home/b/bbs", while "../../../.." ends at "/".
TEST(BoardPath, NormalisedAbsolutePaths) {
  const struct {
    // The style is an argument, not taken from the host, so both sets of rows run on any platform.
    PathStyle style;
    const char* path;
    // Used only when the path is not complete by itself. In the Windows rows it also lends its
    // drive to "\RA", and its directory to "D:RA" because the drives match; "E:RA" names another
    // drive and so starts at that drive's root.
    const char* current;
    // No trailing separator is left except where the root itself ends in one, as in "/" or "C:\".
    // A drive letter becomes upper case but names keep their case: "c:/ra/" gives "C:\ra".
    const char* normalised;
  } cases[] = {
      {PathStyle::Posix, "/srv/bbs", "/home/a", "/srv/bbs"},
      {PathStyle::Posix, "/srv/bbs/", "/home/a", "/srv/bbs"},
      {PathStyle::Posix, "//srv///bbs//", "/home/a", "/srv/bbs"},
      {PathStyle::Posix, "/srv/./bbs/.", "/home/a", "/srv/bbs"},
      {PathStyle::Posix, "/srv/x/../bbs", "/home/a", "/srv/bbs"},
      {PathStyle::Posix, "/../../srv", "/home/a", "/srv"},
      {PathStyle::Posix, "/", "/home/a", "/"},
      {PathStyle::Posix, "bbs", "/home/a", "/home/a/bbs"},
      {PathStyle::Posix, "./bbs/", "/home/a/", "/home/a/bbs"},
      {PathStyle::Posix, "../b/bbs", "/home/a", "/home/b/bbs"},
      {PathStyle::Posix, "../../../..", "/home/a", "/"},
      {PathStyle::Posix, "", "/home/a", "/home/a"},
      {PathStyle::Posix, ".", "/", "/"},
      // A backslash is an ordinary byte of a POSIX name.
      {PathStyle::Posix, "a\\b", "/w", "/w/a\\b"},
      {PathStyle::Windows, "C:\\RA", "D:\\work", "C:\\RA"},
      {PathStyle::Windows, "c:/ra/", "D:\\work", "C:\\ra"},
      {PathStyle::Windows, "C:\\RA\\..\\BBS\\.\\", "D:\\work", "C:\\BBS"},
      {PathStyle::Windows, "C:\\..\\..", "D:\\work", "C:\\"},
      {PathStyle::Windows, "RA", "d:\\work\\", "D:\\work\\RA"},
      {PathStyle::Windows, "..\\RA", "D:\\work", "D:\\RA"},
      {PathStyle::Windows, "\\RA", "D:\\work", "D:\\RA"},
      {PathStyle::Windows, "D:RA", "D:\\work", "D:\\work\\RA"},
      {PathStyle::Windows, "E:RA", "D:\\work", "E:\\RA"},
      {PathStyle::Windows, "\\\\server\\share\\RA\\..\\bbs", "D:\\", "\\\\server\\share\\bbs"},
      {PathStyle::Windows, "//server/share/..", "D:\\", "\\\\server\\share"},
      {PathStyle::Windows, "RA", "\\\\server\\share\\x", "\\\\server\\share\\x\\RA"},
      // The system's own namespace ("\\?\", "\\.\") names what the plain form
      // names.
      {PathStyle::Windows, "\\\\?\\C:\\RA\\", "D:\\work", "C:\\RA"},
      {PathStyle::Windows, "\\\\.\\c:\\RA\\..\\BBS", "D:\\work", "C:\\BBS"},
      {PathStyle::Windows, "\\\\?\\UNC\\server\\share\\RA", "D:\\", "\\\\server\\share\\RA"},
      {PathStyle::Windows, "\\\\.\\unc\\server\\share\\RA", "D:\\", "\\\\server\\share\\RA"},
      {PathStyle::Windows, "//?/UNC/server/share/..", "D:\\", "\\\\server\\share"},
      {PathStyle::Windows, "RA", "\\\\?\\C:\\work", "C:\\work\\RA"},
  };
  for (const auto& c : cases) {
    // The message prints both inputs because the same path, such as "RA", appears with several
    // current directories.
    EXPECT_EQ(NormalisedAbsolutePath(c.path, c.current, c.style), c.normalised)
        << c.path << " in " << c.current;
  }
}

// The board's root must become ordinary directory names to fit below another path: "C:\" turns
// into "C", and "\\srv\bbs" into "UNC\srv\bbs", which keeps drives and shares apart.
TEST(BoardPath, ReportPathsBelowTheOutputDirectory) {
  const struct {
    PathStyle style;
    // Kept as given apart from its trailing separators: "../r" stays relative, and "\\?\D:\" keeps
    // the prefix that a board path loses.
    const char* output_dir;
    // Absolute in every row, as the call takes no current directory to resolve it with.
    const char* board;
    const char* report;
  } cases[] = {
      {PathStyle::Posix, "out", "/srv/bbs", "out/srv/bbs/RACONFIG.TXT"},
      {PathStyle::Posix, "out/", "/srv/bbs", "out/srv/bbs/RACONFIG.TXT"},
      {PathStyle::Posix, "out//", "/srv/bbs", "out/srv/bbs/RACONFIG.TXT"},
      {PathStyle::Posix, "/tmp/r", "/", "/tmp/r/RACONFIG.TXT"},
      {PathStyle::Posix, "/", "/srv/bbs", "/srv/bbs/RACONFIG.TXT"},
      {PathStyle::Posix, "../r", "/a", "../r/a/RACONFIG.TXT"},
      {PathStyle::Windows, "out", "C:\\RA", "out\\C\\RA\\RACONFIG.TXT"},
      {PathStyle::Windows, "D:\\", "C:\\RA", "D:\\C\\RA\\RACONFIG.TXT"},
      {PathStyle::Windows, "D:\\out\\", "C:\\", "D:\\out\\C\\RACONFIG.TXT"},
      {PathStyle::Windows, "out", "\\\\srv\\bbs\\RA", "out\\UNC\\srv\\bbs\\RA\\RACONFIG.TXT"},
      {PathStyle::Windows, "out", "\\\\?\\UNC\\srv\\bbs\\RA",
       "out\\UNC\\srv\\bbs\\RA\\RACONFIG.TXT"},
      {PathStyle::Windows, "out", "\\\\.\\UNC\\srv\\bbs\\RA",
       "out\\UNC\\srv\\bbs\\RA\\RACONFIG.TXT"},
      {PathStyle::Windows, "out", "\\\\?\\C:\\RA", "out\\C\\RA\\RACONFIG.TXT"},
      {PathStyle::Windows, "out", "\\\\.\\C:\\RA", "out\\C\\RA\\RACONFIG.TXT"},
      {PathStyle::Windows, "\\\\?\\D:\\", "C:\\RA", "\\\\?\\D:\\C\\RA\\RACONFIG.TXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportPathBelow(c.output_dir, c.board, "RACONFIG.TXT", c.style), c.report)
        << c.board << " below " << c.output_dir;
  }
  // The file name comes from the caller, so another report format changes only the last part.
  EXPECT_EQ(ReportPathBelow("o", "/srv/bbs", "RACONFIG.JSON", PathStyle::Posix),
            "o/srv/bbs/RACONFIG.JSON");
}

TEST(BoardPath, DirectoriesAndRoots) {
  const struct {
    PathStyle style;
    const char* path;
    // Separators before the file name go too, so "out//RACONFIG.TXT" gives "out", but a root keeps
    // its own. A bare file name gives an empty directory.
    const char* directory;
    // Length in characters of the part that cannot be removed, 0 for a relative path.
    // "\\srv\share" counts 2 + 3 + 1 + 5 = 11, without the separator after it; the "\\?\UNC\" form
    // has 6 more, 17.
    std::size_t root;
  } cases[] = {
      {PathStyle::Posix, "out/srv/RACONFIG.TXT", "out/srv", 0},
      {PathStyle::Posix, "/RACONFIG.TXT", "/", 1},
      {PathStyle::Posix, "RACONFIG.TXT", "", 0},
      {PathStyle::Posix, "out//RACONFIG.TXT", "out", 0},
      {PathStyle::Windows, "C:\\RACONFIG.TXT", "C:\\", 3},
      {PathStyle::Windows, "o\\C\\RA\\RACONFIG.TXT", "o\\C\\RA", 0},
      {PathStyle::Windows, "\\\\srv\\share\\x", "\\\\srv\\share", 11},
      {PathStyle::Windows, "\\\\?\\C:\\RACONFIG.TXT", "\\\\?\\C:\\", 7},
      {PathStyle::Windows, "\\\\?\\UNC\\srv\\share\\x", "\\\\?\\UNC\\srv\\share", 17},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryOf(c.path, c.style), c.directory) << c.path;
    // In the rooted rows the file lies directly in the root, so this length equals that of the
    // expected directory.
    EXPECT_EQ(RootLength(c.path, c.style), c.root) << c.path;
  }
}

}  // namespace
}  // namespace quillmark
