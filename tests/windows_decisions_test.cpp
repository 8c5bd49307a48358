// The Windows host's pure decisions, tested on every system: what standard
// output is, which console settings the run sets and gives back, what each
// console control event means, Windows error codes as exit codes, and the
// text between wide-character calls and the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_modes.h"
#include "platform/host.h"
#include "platform/io_error_numbers.h"
#include "platform/utf16.h"
#include "platform/windows_names.h"

namespace quillmark {
namespace {

namespace wc = windows_console;

TEST(WindowsConsole, OutputKindFollowsTheModeCalls) {
  // The second answer counts only when the first is true: without a console mode the output is
  // redirected, whatever `accepted` says. A console that does not accept the new mode is an old
  // one.
  struct Case {
    bool has_mode;
    bool accepted;
    wc::OutputKind kind;
  } const cases[] = {
      {false, false, wc::OutputKind::Redirected},
      {false, true, wc::OutputKind::Redirected},
      {true, false, wc::OutputKind::OldConsole},
      {true, true, wc::OutputKind::Terminal},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wc::ClassifyOutput(c.has_mode, c.accepted), c.kind) << c.has_mode << c.accepted;
  }
}

TEST(WindowsConsole, RunningSettingsAddEscapeSequencesUtf8AndCtrlCEvents) {
  // Output mode 2 lacks the bits 1 and 4, and input mode 0x01F6 lacks bit 1, so the results 7 and
  // 0x01F7 show that bits are added while the others stay.
  const wc::Settings saved{0x0002, 0x01F6, 437, wc::CursorInfo{25, true}};
  const wc::Settings running = wc::RunningSettings(saved);
  // Wrap-at-end-of-line is kept; processed output and escape sequences added.
  EXPECT_EQ(running.output_mode, 0x0002u | wc::kProcessedOutput | wc::kVirtualTerminalProcessing);
  EXPECT_EQ(running.input_mode, 0x01F6u | wc::kProcessedInput);
  EXPECT_EQ(running.output_code_page, wc::kUtf8CodePage);
  // The cursor is hidden by the enter sequence, not by a console call.
  EXPECT_FALSE(running.cursor.has_value());
  // What could not be read is not set either.
  EXPECT_EQ(wc::RunningSettings(wc::Settings{}), wc::Settings{});
}

std::vector<wc::RestoreStep> Steps(const wc::RestorePlan& plan) {
  return {plan.steps.begin(), plan.steps.begin() + static_cast<std::ptrdiff_t>(plan.count)};
}

TEST(WindowsConsole, RestoreSendsLeaveFirstThenGivesBackWhatChanged) {
  using S = wc::RestoreStep;
  struct Case {
    const char* what;
    wc::Settings saved;
    std::vector<S> steps;
  } const cases[] = {
      {"everything changed",
       {0x0003, 0x0086, 850, wc::CursorInfo{25, true}},
       {S::SendLeave, S::OutputMode, S::InputMode, S::OutputCodePage, S::Cursor}},
      {"already as the run wants it",
       {0x0007, 0x0007, wc::kUtf8CodePage, wc::CursorInfo{100, false}},
       {S::SendLeave, S::Cursor}},
      {"nothing could be read", {}, {S::SendLeave}},
      {"only the code page differs",
       {0x0005, 0x0001, 437, std::nullopt},
       {S::SendLeave, S::OutputCodePage}},
  };
  for (const Case& c : cases) {
    // A mode or code page is given back when its saved value differs from the running one. In the
    // first case 0x0003 became 0x0007, 0x0086 became 0x0087 and page 850 became UTF-8; in the
    // last, 5 and 1 already hold the added bits, so the code page alone remains. The cursor is
    // given back whenever it was saved, since the running settings hold none to compare.
    const wc::RestorePlan plan = wc::PlanRestore(c.saved, wc::RunningSettings(c.saved));
    EXPECT_EQ(Steps(plan), c.steps) << c.what;
    EXPECT_TRUE(plan.Has(S::SendLeave)) << c.what;
  }
}

TEST(WindowsConsole, ControlEventsMapToBreakOrSaveAndOnlySaveEndsThePause) {
  // A break is noticed after the next text, so it leaves the pause between
  // two screens alone; a closing window has no time to wait.
  struct Case {
    std::uint32_t event;
    wc::ControlAction action;
    bool ends_pause;
  } const cases[] = {
      {wc::kCtrlCEvent, wc::ControlAction::Break, false},
      {wc::kCtrlBreakEvent, wc::ControlAction::Break, false},
      {wc::kCtrlCloseEvent, wc::ControlAction::SaveAndEnd, true},
      {wc::kCtrlLogoffEvent, wc::ControlAction::SaveAndEnd, true},
      {wc::kCtrlShutdownEvent, wc::ControlAction::SaveAndEnd, true},
      {3, wc::ControlAction::NotOurs, false},
      {4, wc::ControlAction::NotOurs, false},
      {7, wc::ControlAction::NotOurs, false},
  };
  for (const Case& c : cases) {
    const wc::ControlAction action = wc::ActionForControlEvent(c.event);
    EXPECT_EQ(action, c.action) << c.event;
    EXPECT_EQ(wc::EndsPause(action), c.ends_pause) << c.event;
  }
  EXPECT_NE(wc::kConsoleGoneSignal, 0);
  // Windows gives a program about five seconds after a close event before ending it, so the wait
  // for the save must be shorter.
  EXPECT_LT(wc::kSaveWaitMilliseconds, 5000u);
}

TEST(WindowsErrorCodes, DosNumbersPassThroughTheRestAreGrouped) {
  struct Case {
    std::uint32_t windows;
    int exit_code;
  } const cases[] = {
      {2, io_error::FileNotFound},     {3, io_error::PathNotFound},
      {4, io_error::TooManyOpenFiles}, {5, io_error::AccessDenied},
      {6, io_error::InvalidHandle},    {38, io_error::ShortRead},
      {112, io_error::DiskFull},       {39, io_error::DiskFull},
      {19, io_error::WriteProtected},  {32, io_error::GeneralFailure},
      {123, io_error::GeneralFailure}, {1, io_error::GeneralFailure},
      {0, io_error::GeneralFailure},   {0xFFFFFFFF, io_error::GeneralFailure},
  };
  // Both of Windows' disk-full codes, 39 and 112, give one exit code. 32, 123 and 1 have no group
  // of their own, and 0, which means success, still comes out as a failure.
  for (const Case& c : cases) {
    EXPECT_EQ(IoErrorFromWindowsError(c.windows), c.exit_code) << c.windows;
  }
}

TEST(WindowsText, Utf16AndUtf8RoundTripAndBadUnitsBecomeReplacements) {
  struct Case {
    std::u16string wide;
    std::string utf8;
  } const cases[] = {
      {u"C:\\RA", "C:\\RA"},
      {u"Gr\u00FC\u00DFe",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {u"\u2592\u20AC", "\xE2\x96\x92\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromUtf16(c.wide), c.utf8);
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.wide);
  }
  EXPECT_EQ(Utf8FromUtf16(std::u16string(1, char16_t{0xD800}) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf8FromUtf16(std::u16string(1, char16_t{0xDC00})), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16FromUtf8("a\xFF"
                          "b"),
            u"a\uFFFDb");
  // C0 80 is an overlong form of NUL and must not turn into one. Each bad byte gives its own
  // replacement, as do the two bytes of the cut-off E2 82 below.
  EXPECT_EQ(Utf16FromUtf8("\xC0\x80"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utf16FromUtf8("\xE2\x82"), u"\uFFFD\uFFFD");
}

TEST(WindowsText, SystemMessagesLoseTheirLineEndAndFinalPeriod) {
  struct Case {
    std::u16string message;
    std::string reason;
  } const cases[] = {
      {u"Access is denied.\r\n", "Access is denied"},
      {u"The system cannot find the file specified.\r\n",
       "The system cannot find the file specified"},
      {u"There is not enough space on the disk. \r\n", "There is not enough space on the disk"},
      {u"File not found.", "File not found"},
      {u"No period\r\n", "No period"},
      {u"Zugriff verweigert\u2026\r\n", "Zugriff verweigert\xE2\x80\xA6"},
      {u"Ends in two..\r\n", "Ends in two."},
      {u"\r\n", ""},
      {u"", ""},
  };
  // The line end and the blank before it go first, then one period: "disk. \r\n" loses CR LF, the
  // space and the period, while "two.." keeps one. The ellipsis U+2026 is not a period and stays.
  for (const Case& c : cases) {
    EXPECT_EQ(ReasonFromSystemMessage(c.message), c.reason) << c.reason;
  }
}

TEST(WindowsText, EnvironmentBlockKeepsOrderAndDriveEntries) {
  // Strings end in NUL and the block in an empty string: the last \0 written here and the
  // literal's own terminator make that pair. The first entry starts with an equals sign, as
  // Windows keeps a drive's current directory, so a name must not be assumed before the first one.
  const char16_t block[] = u"=C:=C:\\RA\0RA=C:\\RA\0Path=C:\\Windows\0NAME=\u00E9t\u00E9\0";
  const std::vector<std::string> expected{"=C:=C:\\RA", "RA=C:\\RA", "Path=C:\\Windows",
                                          "NAME=\xC3\xA9t\xC3\xA9"};
  EXPECT_EQ(EnvironmentFromBlock(block), expected);
  EXPECT_TRUE(EnvironmentFromBlock(u"").empty());
  // No block at all gives the same empty list as an empty block.
  EXPECT_TRUE(EnvironmentFromBlock(nullptr).empty());
}

TEST(WindowsNames, DeviceNamesInAnyCaseFolderOrExtension) {
  struct Case {
    const char* path;
    bool device;
  } const cases[] = {
      {"NUL", true},
      {"nul", true},
      {"Con", true},
      {"PRN", true},
      {"aux", true},
      {"COM1", true},
      {"com9", true},
      {"LPT1", true},
      {"lpt9", true},
      {"NUL.txt", true},
      {"con.tar.gz", true},
      {"C:\\out\\NUL", true},
      {"out/aux.txt", true},
      {"C:nul", true},
      {"NUL .txt", true},
      {"COM0", false},
      {"COM10", false},
      {"LPT", false},
      {"NULL", false},
      {"CONSOLE.TXT", false},
      {"RACONFIG.TXT", false},
      {"NUL\\report.txt", false},
      {"", false},
      {"xcon", false},
  };
  for (const Case& c : cases) {
    // The last part of the path counts, up to its first period and without trailing spaces: "NUL
    // .txt" and "C:nul" are devices, "NUL\report.txt" is a file in a folder. Port digits run from
    // 1 to 9, so COM0 and COM10 are not devices.
    EXPECT_EQ(!WindowsDeviceName(c.path).empty(), c.device) << c.path;
  }
}

TEST(WindowsNames, TheDeviceIsNamedAlone) {
  struct Case {
    const char* path;
    const char* device;
  } const cases[] = {
      {"C:\\out\\nul.txt", "NUL"},
      {"sub/Com3 .log", "COM3"},
      {"report.txt", ""},
      // A trailing colon, as DOS wrote its devices, names the device too.
      {"NUL:", "NUL"},
      {"con:", "CON"},
      {"sub\\prn:", "PRN"},
      {"LPT1:", "LPT1"},
      {"C:", ""},
      {"NUL::", ""},
      // The console's own names, alone and in any case; in a folder or with
      // an extension they are files.
      {"CONOUT$", "CONOUT$"},
      {"conout$:", "CONOUT$"},
      {"CONIN$", "CONIN$"},
      {"Conin$", "CONIN$"},
      {"sub\\CONOUT$", ""},
      {"CONOUT$.txt", ""},
  };
  for (const Case& c : cases) {
    // The name comes back in capitals without folder, extension or colon, so "sub/Com3 .log" gives
    // COM3. One final colon is dropped, not two, and C: is a drive with no name after it.
    EXPECT_EQ(WindowsDeviceName(c.path), c.device) << c.path;
  }
}

TEST(WindowsNames, TheConsolesOutputIsConOrConout) {
  for (const char* device : {"CON", "CONOUT$"}) {
    EXPECT_TRUE(IsConsoleOutputDevice(device)) << device;
  }
  for (const char* device : {"CONIN$", "NUL", "PRN", "COM1", ""}) {
    EXPECT_FALSE(IsConsoleOutputDevice(device)) << device;
  }
}

TEST(WindowsNames, PathsUseBackslashesThroughout) {
  // Slashes change and nothing else: the capitals and the backslash already there stay.
  EXPECT_EQ(WithBackslashes("/bbs/main\\Config.Ra"), "\\bbs\\main\\Config.Ra");
  EXPECT_EQ(WithBackslashes("C:\\RA\\CONFIG.RA"), "C:\\RA\\CONFIG.RA");
}

}  // namespace
}  // namespace quillmark
