// The Windows host on real files, under Windows or wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "boards/board_builder.h"
#include "platform/windows/windows_host.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileText;
using testing::TempDir;

// In C++20 u8string() yields char8_t, which does not convert to std::string, so the bytes are
// copied one by one. Calling path.string() instead would give the narrow native encoding on
// Windows, which need not be UTF-8.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// The length comes from the view, so no terminating zero is written and line ends go to the host
// just as the test spells them.
int Write(OutputFile& file, std::string_view text) {
  return file.Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(WindowsHost, EnvironmentComesFromTheWideBlockAsUtf8) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"QUILLMARK_TEST_TEXT", L"caf\u00E9 \u2592"));
  const WindowsHost host;
  // A null value deletes the variable. The host was built while it was set, so the lookup below
  // succeeds only if the constructor already took its copy of the environment.
  SetEnvironmentVariableW(L"QUILLMARK_TEST_TEXT", nullptr);
  const auto block = host.EnvironmentBlock();
  // U+00E9 becomes C3 A9 and U+2592 becomes E2 96 92. The space after \xA9 also ends that hex
  // escape, which would otherwise swallow any hex digits following it.
  EXPECT_NE(std::find(block.begin(), block.end(), "QUILLMARK_TEST_TEXT=caf\xC3\xA9 \xE2\x96\x92"),
            block.end());
}

TEST(WindowsHost, ClockAndVersionAreTheMachines) {
  WindowsHost host;
  const HostDate date = host.Date();
  EXPECT_GE(date.year, 2020);
  EXPECT_GE(date.month, 1);
  EXPECT_LE(date.month, 12);
  const HostTime time = host.Time();
  EXPECT_LT(time.hour, 24);
  EXPECT_LT(time.hundredths, 100);
  // The offsets in use run from UTC-12:00 to UTC+14:00.
  EXPECT_GE(time.utc_offset_minutes, -12 * 60);
  EXPECT_LE(time.utc_offset_minutes, 14 * 60);
  // Windows 7 is 6.1, Windows 10 and 11 are 10.0.
  EXPECT_GE(host.SystemVersion().major, 6u);
  EXPECT_FALSE(host.ShellVersion().has_value());
  EXPECT_FALSE(host.ProbeDesqview().present);
}

TEST(WindowsHost, InputFilesOpenOnlyWhenTheyAreFiles) {
  TempDir dir;
  board::WriteFileBytes(dir / "CONFIG.RA", std::vector<std::uint8_t>(10, 7));
  fs::create_directory(dir / "SUB");
  WindowsHost host;
  // A missing file and a missing directory on the way to it must give different errors. SUB and
  // NUL both exist as names, yet neither is a regular file, so both are refused.
  struct Case {
    std::string path;
    int error;
  } const cases[] = {
      {Utf8(dir / "CONFIG.RA"), io_error::None},
      {Utf8(dir / "config.ra"), io_error::None},  // the file system ignores case
      {Utf8(dir / "MISSING.RA"), io_error::FileNotFound},
      {Utf8(dir / "NODIR" / "CONFIG.RA"), io_error::PathNotFound},
      {Utf8(dir / "SUB"), io_error::AccessDenied},
      {"NUL", io_error::AccessDenied},
  };
  for (const Case& c : cases) {
    const OpenResult<InputFile> opened = host.OpenInput(c.path);
    EXPECT_EQ(opened.error, c.error) << c.path;
    // The pointer and the error must agree: a file comes back exactly when the error is None.
    EXPECT_EQ(opened.file != nullptr, c.error == io_error::None) << c.path;
  }
}

TEST(WindowsHost, RecordsAreReadWhileAnotherProgramWritesTheFile) {
  TempDir dir;
  board::WriteFileBytes(dir / "FILES.RA", std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7});
  // The writer stays open during all the reads. Windows lets a second open succeed only if its
  // share mode permits the access already granted, so the host has to share writing.
  const HANDLE writer =
      CreateFileW((dir / "FILES.RA").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  WindowsHost host;
  OpenResult<InputFile> opened = host.OpenInput(Utf8(dir / "FILES.RA"));
  ASSERT_NE(opened.file, nullptr) << opened.error;
  // Seven bytes in records of three: 1 2 3, then 4 5 6, then the lone 7, which is too little for a
  // record and gives ShortRead.
  std::array<std::uint8_t, 3> record{};
  EXPECT_EQ(opened.file->ReadRecord(record), io_error::None);
  EXPECT_EQ(record, (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(opened.file->ReadRecord(record), io_error::None);
  EXPECT_EQ(opened.file->ReadRecord(record), io_error::ShortRead);
  EXPECT_EQ(opened.file->Close(), io_error::None);
  CloseHandle(writer);
}

TEST(WindowsHost, TheReportReplacesTheOldOneOnlyWhenClosed) {
  TempDir dir;
  const fs::path report = dir / "RACONFIG.TXT";
  board::WriteFileBytes(report, std::vector<std::uint8_t>{'o', 'l', 'd'});
  WindowsHost host;
  {
    // This file is destroyed at the end of the block without Close, which must discard its text
    // and leave the old report in place.
    OpenResult<OutputFile> dropped = host.CreateOutput(Utf8(report));
    ASSERT_NE(dropped.file, nullptr) << dropped.error;
    EXPECT_EQ(Write(*dropped.file, "never closed"), io_error::None);
  }
  EXPECT_EQ(ReadFileText(report), "old");
  OpenResult<OutputFile> created = host.CreateOutput(Utf8(report));
  ASSERT_NE(created.file, nullptr) << created.error;
  EXPECT_EQ(Write(*created.file, "new report\r\n"), io_error::None);
  // Even after a successful Write the old text is still there; Close alone makes the switch.
  EXPECT_EQ(ReadFileText(report), "old");
  EXPECT_EQ(created.file->Close(), io_error::None);
  EXPECT_EQ(ReadFileText(report), "new report\r\n");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WindowsHost, AReportThatCannotBeReplacedIsNotCreated) {
  TempDir dir;
  fs::create_directory(dir / "ISDIR.TXT");
  board::WriteFileBytes(dir / "LOCKED.TXT", std::vector<std::uint8_t>{'x'});
  // The read-only attribute makes an existing ordinary file irreplaceable, and CreateOutput must
  // say so at once instead of leaving the failure to Close.
  ASSERT_TRUE(SetFileAttributesW((dir / "LOCKED.TXT").c_str(), FILE_ATTRIBUTE_READONLY));
  WindowsHost host;
  struct Case {
    std::string path;
    int error;
  } const cases[] = {
      {Utf8(dir / "ISDIR.TXT"), io_error::AccessDenied},
      {Utf8(dir / "LOCKED.TXT"), io_error::AccessDenied},
      {Utf8(dir / "NODIR" / "RACONFIG.TXT"), io_error::PathNotFound},
  };
  for (const Case& c : cases) {
    const OpenResult<OutputFile> created = host.CreateOutput(c.path);
    EXPECT_EQ(created.file, nullptr) << c.path;
    EXPECT_EQ(created.error, c.error) << c.path;
  }
  // Windows refuses a plain delete of a read-only file, so the attribute is cleared before the
  // temporary directory goes away.
  SetFileAttributesW((dir / "LOCKED.TXT").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsHost, PipedStandardOutputIsNotATerminal) {
  // ctest gives the tests a pipe or a file, never a console.
  WindowsHost host;
  EXPECT_FALSE(host.StandardOutputIsTerminal());
  // Nothing here raises a signal or a break, so a fresh host must report zero and false.
  EXPECT_EQ(host.PendingTerminationSignal(), 0);
  EXPECT_FALSE(host.TakeBreakRequest());
}

}  // namespace
}  // namespace quillmark
