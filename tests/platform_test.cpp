#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/posix/dos_path.h"
#include "platform/posix/errno_codes.h"
#include "platform/posix/posix_host.h"
#include "program_runner.h"

namespace quillmark {
namespace {

TEST(IoErrorFromErrno, MapsFileErrorsToExitCodes) {
  struct Case {
    int error_number;
    int expected;
  };
  // Several errno values share one code: both descriptor limits give 4, and a full disk, a used-up
  // quota and an oversized file all give 101. EINVAL and EISDIR fall in with EIO at 162.
  const Case cases[] = {{ENOENT, 2},  {ENOTDIR, 3}, {EMFILE, 4},   {ENFILE, 4},   {EACCES, 5},
                        {EPERM, 5},   {EBADF, 6},   {ENOSPC, 101}, {EDQUOT, 101}, {EFBIG, 101},
                        {EROFS, 150}, {EIO, 162},   {EINVAL, 162}, {EISDIR, 162}};
  for (const Case& c : cases) {
    EXPECT_EQ(IoErrorFromErrno(c.error_number), c.expected) << c.error_number;
  }
}

TEST(ParseReleaseVersion, TakesMajorAndMinor) {
  struct Case {
    const char* release;
    unsigned major;
    unsigned minor;
  };
  // A number ends at the first character that is not a digit, so "4.19abc" gives 4 and 19. A
  // missing part counts as 0, and a part too large is held at 255 rather than wrapped, as 999
  // shows.
  const Case cases[] = {{"6.8.12-amd64", 6, 8},
                        {"5.10.0-28-cloud-amd64", 5, 10},
                        {"6", 6, 0},
                        {"", 0, 0},
                        {"4.19abc", 4, 19},
                        {"999.1", 255, 1}};
  for (const Case& c : cases) {
    const VersionNumber version = ParseReleaseVersion(c.release);
    EXPECT_EQ(version.major, c.major) << c.release;
    EXPECT_EQ(version.minor, c.minor) << c.release;
  }
}

class DosPathTest : public ::testing::Test {
 protected:
  // Parents are made first because an ofstream does not create directories. The stream is a
  // temporary, so the file is written and closed before the next look-up.
  void Touch(const std::string& relative) {
    const auto path = dir_.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  std::string Resolve(const std::string& dos_relative) {
    return ResolveDosPath(dir_.path().string() + "\\" + dos_relative).value_or("<none>");
  }
  std::string Expect(const std::string& relative) { return (dir_.path() / relative).string(); }
  testing::TempDir dir_;
};

TEST_F(DosPathTest, MatchesEachComponentIgnoringCase) {
  Touch("Board/SUB/config.ra");
  EXPECT_EQ(Resolve("board\\sub\\Config.Ra"), Expect("Board/SUB/config.ra"));
  EXPECT_EQ(Resolve("Board\\SUB\\config.ra"), Expect("Board/SUB/config.ra"));
}

TEST_F(DosPathTest, PrefersAnExactMatchThenTheFirstInByteOrder) {
  Touch("CONFIG.RA");
  Touch("config.ra");
  Touch("Config.Ra");
  EXPECT_EQ(Resolve("Config.Ra"), Expect("Config.Ra"));
  // No file has this exact spelling, so all three are candidates. Capitals sort before small
  // letters in ASCII, which puts CONFIG.RA first.
  EXPECT_EQ(Resolve("CONFIG.ra"), Expect("CONFIG.RA"));
}

TEST_F(DosPathTest, KeepsAMissingNameAndRefusesDriveLetters) {
  EXPECT_EQ(Resolve("Missing.Ra"), Expect("Missing.Ra"));
  EXPECT_FALSE(ResolveDosPath("C:\\RA\\Config.Ra").has_value());
  // These two look-ups leave the temporary directory, so the expected text holds as long as the
  // root and the working directory have no other spelling of the names.
  EXPECT_EQ(ResolveDosPath("\\Config.Ra").value_or(""), "/Config.Ra");
  EXPECT_EQ(ResolveDosPath("board\\Config.Ra").value_or(""), "board/Config.Ra");
}

// A board file is opened under the spelling a look-up chooses (as written,
// upper case, lower case), also where that spelling cannot be read: a link
// to nothing or a directory in upper case is not passed over for a file in
// lower case.
TEST_F(DosPathTest, BoardFilesOpenUnderTheSpellingALookUpChooses) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    std::vector<std::string> files;  // each with the text "x"
    std::string dangling_link;       // a link to nothing, when given
    std::string directory;           // a directory, when given
    std::string chosen;
    int error;
  } cases[] = {
      {"upper case only", {"CONFIG.RA"}, "", "", "CONFIG.RA", io_error::None},
      {"lower case only", {"config.ra"}, "", "", "config.ra", io_error::None},
      {"as written first", {"Config.Ra", "CONFIG.RA"}, "", "", "Config.Ra", io_error::None},
      {"link in upper case", {"config.ra"}, "CONFIG.RA", "", "CONFIG.RA", io_error::FileNotFound},
      {"directory in upper case",
       {"config.ra"},
       "",
       "CONFIG.RA",
       "CONFIG.RA",
       io_error::AccessDenied},
      {"none", {}, "", "", "Config.Ra", io_error::FileNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each case keeps one case's files out of the next one's look-up.
    const fs::path board = dir_.path() / c.name;
    fs::create_directory(board);
    for (const std::string& file : c.files) {
      std::ofstream(board / file) << "x";
    }
    if (!c.dangling_link.empty()) {
      // The target is never created, so the link's name exists while opening through it finds no
      // file.
      fs::create_symlink(board / "nowhere", board / c.dangling_link);
    }
    if (!c.directory.empty()) {
      fs::create_directory(board / c.directory);
    }
    PosixHost host;
    OpenResult<InputFile> opened = host.OpenInput(board.string() + "\\Config.Ra");
    // The path is filled in even when the open fails, which lets the failing cases check the
    // spelling too.
    const std::string chosen = fs::path(opened.path).filename().string();
    // A name that is found nowhere is kept as written.
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(opened.error, c.error);
    if (c.error == io_error::None) {
      ASSERT_NE(opened.file, nullptr);
      std::uint8_t byte = 0;
      EXPECT_EQ(opened.file->ReadRecord(std::span<std::uint8_t>(&byte, 1)), io_error::None);
      EXPECT_EQ(byte, 'x');
    } else {
      EXPECT_EQ(opened.file, nullptr);
    }
  }
}

// The board's path for its report below --output-dir: found as its files
// are found, links resolved where it exists, the rest by its text.
TEST_F(DosPathTest, BoardPathsResolveLinksWhereThePathExists) {
  namespace fs = std::filesystem;
  Touch("real/Board/CONFIG.RA");
  fs::create_directory_symlink(dir_.path() / "real", dir_.path() / "link");
  // The temporary directory may itself lie behind a link, so expected paths start from its
  // canonical form while the inputs keep the plain one.
  const std::string root = fs::canonical(dir_.path()).string();
  const std::string base = dir_.path().string();
  PosixHost host;
  // In "/link/missing/../gone/x" the link exists and becomes real; from "missing" on nothing
  // exists, so "missing/.." cancels by text and real/gone/x remains. Trailing separators are
  // dropped, except that the root stays "/".
  const struct {
    std::string system_path;
    std::string board;
  } cases[] = {
      {base + "/real/Board\\", root + "/real/Board"},
      {base + "\\real\\board\\", root + "/real/Board"},
      {base + "/link/Board/\\", root + "/real/Board"},
      {base + "//link/./Board//..//Board\\", root + "/real/Board"},
      {base + "/link/Board/../..\\", root},
      {base + "/link/missing/../gone/x\\", root + "/real/gone/x"},
      {base + "/none/../real\\", root + "/real"},
      {"\\", "/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host.BoardPath(c.system_path), c.board) << c.system_path;
  }
}

// One host, as one run over many boards has: each board's path is what it
// would be alone, whatever the boards before it resolved (a link whose
// name begins a directory's name, a board that is a link, a link after
// directories already resolved, a board missing or a file).
TEST_F(DosPathTest, BoardPathsOfOneRunAreEachResolvedAsAlone) {
  namespace fs = std::filesystem;
  Touch("abc/b1/CONFIG.RA");
  Touch("abc/b2/CONFIG.RA");
  Touch("other/b3/CONFIG.RA");
  Touch("abc/file");
  fs::create_directory_symlink(dir_.path() / "abc", dir_.path() / "ab");
  fs::create_directory_symlink("../other/b3", dir_.path() / "abc" / "b4");
  fs::create_directory_symlink(dir_.path() / "abc" / "b1", dir_.path() / "abc" / "b1x");
  const std::string root = fs::canonical(dir_.path()).string();
  const std::string base = dir_.path().string();
  const struct {
    std::string system_path;
    std::string board;
  } in_run_order[] = {
      {base + "/abc/b1\\", root + "/abc/b1"},
      {base + "/ab/b2\\", root + "/abc/b2"},
      {base + "/abc/b2\\", root + "/abc/b2"},
      {base + "/abc/b4\\", root + "/other/b3"},
      {base + "/abc/b1x\\", root + "/abc/b1"},
      {base + "/ab/b1\\", root + "/abc/b1"},
      {base + "/abc/B2\\", root + "/abc/b2"},
      {base + "/abc/missing\\", root + "/abc/missing"},
      {base + "/ab/missing/x\\", root + "/abc/missing/x"},
      {base + "/abc/file\\", root + "/abc/file"},
      {base + "/abc/b4/../b1\\", root + "/other/b1"},
      {base + "/abc/b1\\", root + "/abc/b1"},
  };
  PosixHost host;
  for (const auto& c : in_run_order) {
    EXPECT_EQ(host.BoardPath(c.system_path), c.board) << c.system_path;
  }
  // A board made a link since it was last named: its own look decides.
  fs::rename(dir_.path() / "abc" / "b1", dir_.path() / "abc" / "b1-moved");
  fs::create_directory_symlink(dir_.path() / "other" / "b3", dir_.path() / "abc" / "b1");
  EXPECT_EQ(host.BoardPath(base + "/abc/b1\\"), root + "/other/b3");
}

// Whether a word names a directory, links followed.
TEST_F(DosPathTest, ProbeDirectoryFollowsLinks) {
  namespace fs = std::filesystem;
  Touch("dir/CONFIG.RA");
  fs::create_directory_symlink(dir_.path() / "dir", dir_.path() / "to-dir");
  fs::create_symlink(dir_.path() / "dir" / "CONFIG.RA", dir_.path() / "to-file");
  fs::create_symlink(dir_.path() / "nowhere", dir_.path() / "dangling");
  const std::string base = dir_.path().string();
  const struct {
    std::string word;
    int error;
  } cases[] = {
      {"dir", io_error::None},
      {"DIR", io_error::None},
      {"to-dir", io_error::None},
      {"dir/CONFIG.RA", io_error::PathNotFound},
      {"to-file", io_error::PathNotFound},
      {"missing", io_error::FileNotFound},
      {"dangling", io_error::FileNotFound},
  };
  PosixHost host;
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(host.ProbeDirectory(base + "/" + c.word + "\\", reason), c.error) << c.word;
  }
}

TEST_F(DosPathTest, MakeDirectoriesMakesEveryMissingParent) {
  namespace fs = std::filesystem;
  PosixHost host;
  std::string reason;
  const std::string deep = (dir_.path() / "out" / "srv" / "bbs").string();
  EXPECT_EQ(host.MakeDirectories(deep, reason), 0) << reason;
  EXPECT_TRUE(fs::is_directory(deep));
  // Making a directory that is already there succeeds, with a trailing slash as well.
  EXPECT_EQ(host.MakeDirectories(deep + "/", reason), 0) << reason;
  Touch("file");
  // A regular file stands where a parent is needed, so the result is the code for ENOTDIR, 3.
  EXPECT_EQ(host.MakeDirectories((dir_.path() / "file" / "x").string(), reason), 3);
  EXPECT_EQ(reason, "Not a directory");
}

}  // namespace
}  // namespace quillmark

// The local time's offset from UTC follows TZ, half hours and the far west
// included (POSIX writes the offset west positive).
TEST(PosixHostTime, CarriesTheOffsetFromUtc) {
  const char* saved = std::getenv("TZ");
  const std::string before = saved != nullptr ? saved : "";
  const struct {
    const char* tz;
    int minutes;
    int seconds;
  } cases[] = {{"UTC0", 0, 0},          {"IST-5:30", 330, 0},     {"HST10", -600, 0},
               {"NPT-5:45", 345, 0},    {"ABC-15", 900, 0},       {"ABC+20", -1200, 0},
               {"ABC-1:30:15", 90, 15}, {"ABC+1:30:15", -90, -15}};
  for (const auto& c : cases) {
    ::setenv("TZ", c.tz, 1);
    ::tzset();
    quillmark::PosixHost host;
    const quillmark::HostTime time = host.Time();
    EXPECT_EQ(time.utc_offset_minutes, c.minutes) << c.tz;
    EXPECT_EQ(time.utc_offset_seconds, c.seconds) << c.tz;
  }
  if (saved != nullptr) {
    ::setenv("TZ", before.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}
