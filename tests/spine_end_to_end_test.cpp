// The real binary on real files: finding the board, the report's frame, and
// every way the run can stop.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>

#include "boards/board_builder.h"
#include "program_runner.h"
#include "report_text.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::ReadFileText;
using testing::RunProgram;
using testing::TempDir;
using testing::WithoutFooter;

// Kept with CR LF, as the report holds it. Tests of runs that stop early compare the whole file
// with this text, and the test of a complete run compares just the beginning.
constexpr const char* kHeader =
    "\r\n RemoteAccess 1.0x Quillmark 1.00 \r\n"
    " =============================================================\r\n\r\n";

// Board and work directory are siblings under one temporary directory, so what a run writes in its
// working directory stays apart from the board files. SetUp makes the work directory alone; a test
// sets up the board it needs.
class SpineTest : public ::testing::Test {
 protected:
  fs::path BoardDir() const { return dir_ / "board"; }
  fs::path WorkDir() const { return dir_ / "work"; }
  void SetUp() override { fs::create_directories(WorkDir()); }
  void WriteSampleBoard() { board::SampleBoard().WriteTo(BoardDir()); }

  // RA comes from the caller and is not added here, so a test can leave it out, leave it empty or
  // end it in a backslash.
  ProgramResult Run(std::vector<std::string> environment, std::vector<std::string> args = {}) {
    return RunProgram(testing::QuillmarkBinary(), args, environment, WorkDir(), 20);
  }
  ProgramResult RunOnBoard(std::vector<std::string> args = {}) {
    return Run({"RA=" + BoardDir().string()}, std::move(args));
  }
  // Reads the file as it is now. A test that runs the program twice must copy the first text
  // before the second run.
  std::string Report() const { return ReadFileText(WorkDir() / "RACONFIG.TXT"); }

  TempDir dir_;
};

TEST_F(SpineTest, CompleteRunWritesHeaderAndFooterAndExitsZero) {
  WriteSampleBoard();
  const ProgramResult result = RunOnBoard();
  ASSERT_EQ(result.exit_code, 0) << result.output << result.errors;
  const std::string report = Report();
  EXPECT_EQ(report.substr(0, std::string(kHeader).size()), kHeader);
  const std::size_t footer = report.rfind(" Processing Completed At ");
  ASSERT_NE(footer, std::string::npos);
  EXPECT_TRUE(report.ends_with("\r\n\r\n"));
  // The first CR after the footer's start must be the fourth byte from the end: in a report of
  // 1000 bytes, at 996. So the footer is one line, followed by its own line end and one blank
  // line.
  EXPECT_EQ(report.find('\r', footer) + 4, report.size());
  // No bare LF anywhere: every line ends in CR LF.
  for (std::size_t i = 0; i < report.size(); ++i) {
    if (report[i] == '\n') {
      // Stops the test before report[i - 1] could index below zero.
      ASSERT_GT(i, 0u);
      ASSERT_EQ(report[i - 1], '\r') << "at byte " << i;
    }
  }
  // The 24 characters are the fixed part of the line; what follows them is not compared. Standard
  // output uses a bare LF, unlike the report.
  EXPECT_EQ(result.output.substr(0, 24), "\n Processing Started At ");
  EXPECT_TRUE(result.errors.empty()) << result.errors;
}

TEST_F(SpineTest, MissingConfigStopsWithExitThreeAndOnlyTheHeader) {
  fs::create_directories(BoardDir());
  const ProgramResult result = RunOnBoard();
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(Report(), kHeader);
  EXPECT_TRUE(
      result.output.ends_with(" ■ Environment Variable Check Complete\n\n ■ ERROR - Failed To "
                              "Locate File - Config.Ra\n"))
      << result.output;
}

TEST_F(SpineTest, ConfigThatIsNotARegularFileCannotBeOpened) {
  fs::create_directories(BoardDir() / "CONFIG.RA");
  EXPECT_EQ(RunOnBoard().exit_code, 3);
#ifndef _WIN32
  // The empty directory has to go first, since mkfifo fails on a name that exists.
  fs::remove(BoardDir() / "CONFIG.RA");
  ASSERT_EQ(mkfifo((BoardDir() / "CONFIG.RA").c_str(), 0644), 0);
  const ProgramResult fifo = RunOnBoard();
  // A plain open of a FIFO for reading waits for a writer, and none comes here, so a hang is
  // checked apart from the exit code.
  EXPECT_FALSE(fifo.timed_out);
  EXPECT_EQ(fifo.exit_code, 3);
#endif
}

TEST_F(SpineTest, ConfigOneByteShortStopsWithIoError100) {
  WriteSampleBoard();
  // One byte less than the 3186-byte record, so the file opens but the record cannot be read
  // whole.
  fs::resize_file(BoardDir() / "CONFIG.RA", 3185);
  const ProgramResult result = RunOnBoard();
  EXPECT_EQ(result.exit_code, 100);
  EXPECT_TRUE(result.output.ends_with("Runtime error 100 at 0003:0020.\n")) << result.output;
  EXPECT_EQ(Report(), kHeader);
}

TEST_F(SpineTest, ConfigLongerThanOneRecordGivesTheSameReport) {
  WriteSampleBoard();
  ASSERT_EQ(RunOnBoard().exit_code, 0);
  const std::string exact = WithoutFooter(Report());
  // Grows the file to 6389 bytes, the added ones being zeros. The length is no multiple of 3186,
  // so neither a second record nor an odd remainder may change the report.
  fs::resize_file(BoardDir() / "CONFIG.RA", 3186 * 2 + 17);
  ASSERT_EQ(RunOnBoard().exit_code, 0);
  EXPECT_EQ(WithoutFooter(Report()), exact);
}

TEST_F(SpineTest, ReportThatCannotBeCreatedStopsWithExitOne) {
  WriteSampleBoard();
  fs::create_directories(WorkDir() / "RACONFIG.TXT");
  const ProgramResult result = RunOnBoard();
  EXPECT_EQ(result.exit_code, 1);
  // Compared whole: the run stops before it prints its "Processing Started At" line.
  EXPECT_EQ(result.output, "\n\n ■ ERROR -  Unable To Open Output file\n");
}

// FIFOs, /dev/full and file-size limits are Linux's.
#ifndef _WIN32
TEST_F(SpineTest, ReportThatIsAFifoWithoutAReaderDoesNotStallTheRun) {
  WriteSampleBoard();
  ASSERT_EQ(mkfifo((WorkDir() / "RACONFIG.TXT").c_str(), 0644), 0);
  const ProgramResult result = RunOnBoard();
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 1);
}

TEST_F(SpineTest, DiskFullStopsWithIoError101AndTheRuntimeErrorLine) {
  WriteSampleBoard();
  // /dev/full opens normally and fails each write with "no space left", so the run gets past the
  // open that gives exit code 1 and stops in a write.
  fs::create_symlink("/dev/full", WorkDir() / "RACONFIG.TXT");
  const ProgramResult result = RunOnBoard();
  EXPECT_EQ(result.exit_code, 101);
  EXPECT_TRUE(result.output.ends_with("\nRuntime error 101 at 0002:0010.\n")) << result.output;
  EXPECT_EQ(result.output.find("Processing Completed"), std::string::npos);
}

TEST_F(SpineTest, FileSizeLimitStopsWithIoError101) {
  WriteSampleBoard();
  // POSIX sh counts this limit in 512-byte blocks, so 8 means 4096 bytes. Crossing it raises
  // SIGXFSZ, which by default kills the process; exit code 101 therefore needs the program to
  // survive the signal and see the write fail. exec makes the program's ending the shell's own.
  const std::string command = "ulimit -f 8 && exec " + testing::QuillmarkBinary().string();
  const ProgramResult result =
      RunProgram("/bin/sh", {"-c", command}, {"RA=" + BoardDir().string()}, WorkDir(), 20);
  EXPECT_EQ(result.exit_code, 101) << result.output;
  EXPECT_TRUE(result.output.ends_with("\nRuntime error 101 at 0002:0010.\n")) << result.output;
}

#endif

TEST_F(SpineTest, UnsetOrEmptyRaLooksInTheRootDirectory) {
  // A real board in the root directory would be found and the expected stop would not happen.
  if (fs::exists("/Config.Ra") || fs::exists("/CONFIG.RA") || fs::exists("/config.ra")) {
    GTEST_SKIP() << "this machine has a board in its root directory";
  }
  for (const auto& environment : {std::vector<std::string>{}, std::vector<std::string>{"RA="}}) {
    const ProgramResult result = Run(environment);
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_NE(result.output.find(" ■ - RA Environment Variable Located Has Not Been Located !\n"),
              std::string::npos);
  }
}

TEST_F(SpineTest, TrailingBackslashAndFileNameCaseChangeNothing) {
  board::FileNames lower{"config.ra", "messages.ra", "files.ra", "protocol.ra", "events.ra"};
  board::SampleBoard().WriteTo(BoardDir(), lower);
  ASSERT_EQ(RunOnBoard().exit_code, 0);
  const std::string plain = WithoutFooter(Report());

  const std::string with_backslash = "RA=" + BoardDir().string() + "\\";
  ASSERT_EQ(Run({with_backslash}).exit_code, 0);
  // The path stands in the report twice, in the RA line and in the environment listing. Adding the
  // backslash at both places gives the expected text, so any other difference fails.
  std::string expected = plain;
  const std::string ra_line = "RA Environment Variable : " + BoardDir().string();
  expected.replace(expected.find(ra_line), ra_line.size(), ra_line + "\\");
  const std::string listing = "\r\n RA=" + BoardDir().string();
  expected.replace(expected.find(listing), listing.size(), listing + "\\");
  EXPECT_EQ(WithoutFooter(Report()), expected);
}

TEST_F(SpineTest, ReadOnlyBoardIsStillReported) {
  WriteSampleBoard();
  for (const auto& entry : fs::directory_iterator(BoardDir())) {
    fs::permissions(entry.path(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  // Read and search permission remain, enough to list the directory and open its files; nothing
  // can be created there, unless the superuser runs the test.
  fs::permissions(BoardDir(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(RunOnBoard().exit_code, 0);
}

TEST_F(SpineTest, ExistingReportIsEmptiedFirst) {
  WriteSampleBoard();
  // One MiB is far longer than the sample board's report, so old bytes would remain at the end if
  // the file were merely overwritten from the start.
  board::WriteFileBytes(WorkDir() / "RACONFIG.TXT", std::vector<std::uint8_t>(1 << 20, 'z'));
  ASSERT_EQ(RunOnBoard().exit_code, 0);
  // Looks for nine in a row, so a single z in the report's own text does no harm.
  EXPECT_EQ(Report().find('z' + std::string(8, 'z')), std::string::npos);
}

}  // namespace
}  // namespace quillmark
