// The modem and Other sections of the report: every value of every section
// from the real binary on boards at the edges, and single-value edge cases
// run in-process. Whole sections of the reference boards are in the golden
// reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "boards/board_builder.h"
#include "config/config_fields.h"
#include "console/headless_console.h"
#include "driver/run_report.h"
#include "memory_host.h"
#include "program_runner.h"
#include "report_text.h"

namespace quillmark {
namespace {

namespace f = config_field;
using Values = std::vector<std::string>;

// ---------------------------------------------------------------------------
// Sections by their values.

// The configuration sections of a report: from the modem set-up up to the
// environment section. Empty when either is missing.
std::string ConfigSections(const std::string& report) {
  const std::size_t first = report.find("\r\n MODEM / SETUP\r\n");
  const std::size_t after = report.find("\r\n ENVIRONMENT & SYSTEM SETTINGS\r\n");
  return first == std::string::npos || after == std::string::npos
             ? std::string()
             : report.substr(first + 2, after - first);
}

// The configuration sections of `report` against those of the sample
// board's golden report with every line's value replaced by the next of
// `expected` (one Values per section, in report order). A line's value is
// what follows the first ": " of its label. The golden file fixes titles,
// labels and layout; these tables give only the values.
void ExpectSectionValues(const std::string& report, const std::vector<Values>& expected) {
  const std::string sections = ConfigSections(
      testing::ReadFileText(std::filesystem::path(QUILLMARK_GOLDEN_DIR) / "sample.txt"));
  ASSERT_FALSE(sections.empty()) << "no configuration sections in the golden sample report";
  std::vector<std::string_view> lines;
  for (std::string_view rest = sections; !rest.empty();) {
    const std::size_t end = rest.find("\r\n");
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  const auto underlines = [](std::string_view title, std::string_view line) {
    return title.size() >= 2 && line == " " + std::string(title.size() - 1, '=');
  };
  std::string text;
  std::vector<std::size_t> rows;  // per section
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const bool title = i + 1 < lines.size() && underlines(line, lines[i + 1]);
    if (title) {
      rows.push_back(0);
    }
    if (line.empty() || title || (i > 0 && underlines(lines[i - 1], line))) {
      text.append(line).append("\r\n");
      continue;
    }
    const std::size_t label_end = line.find(": ");
    ASSERT_NE(label_end, std::string_view::npos) << "no label in \"" << line << "\"";
    ASSERT_TRUE(!rows.empty() && rows.size() <= expected.size()) << "more sections than values";
    const Values& values = expected[rows.size() - 1];
    const std::size_t row = rows.back()++;
    text.append(line.substr(0, label_end + 2))
        .append(row < values.size() ? values[row] : "<no value given>")
        .append("\r\n");
  }
  ASSERT_EQ(rows.size(), expected.size()) << "sections";
  for (std::size_t s = 0; s < rows.size(); ++s) {
    EXPECT_EQ(expected[s].size(), rows[s]) << "values for section " << s + 1;
  }
  EXPECT_TRUE(testing::SameText(ConfigSections(report), text));
}

// ---------------------------------------------------------------------------
// Running boards.

// `tag` repeated up to exactly `size` characters: a text that fills a field.
std::string Full(std::string_view tag, std::size_t size) {
  // Characters are taken from `tag` in rotation, so the last copy may be cut short: "/ARQ" at size
  // 15 gives "/ARQ/ARQ/ARQ/AR". `tag` must not be empty for a size above zero, because the index
  // is taken modulo its length.
  std::string text;
  while (text.size() < size) {
    text += tag[text.size() % tag.size()];
  }
  return text;
}

// The report of the real binary run on `board`.
std::string RunBinary(const board::Board& board) {
  // The board goes into a subdirectory and the program is pointed to it through the RA variable,
  // while the report is read from the temporary directory above it. The text is copied into the
  // returned string before `dir` goes out of scope.
  testing::TempDir dir;
  board.WriteTo(dir / "board");
  const testing::ProgramResult result = testing::RunProgram(
      testing::QuillmarkBinary(), {}, {"RA=" + (dir / "board").string()}, dir.path());
  // A non-fatal check is needed here because gtest's ASSERT macros return without a value and so
  // only work in void functions. After a failed run the report is still read, and the section
  // comparisons then fail as well.
  EXPECT_EQ(result.exit_code, 0) << result.output << result.errors;
  return testing::ReadFileText(dir / "RACONFIG.TXT");
}

// What one in-process run leaves behind. The exit code starts at -1, so it cannot pass for success
// before RunReport has set it.
struct InProcessRun {
  int exit_code = -1;
  std::string report;
  std::string screen;  // UTF-8, LF line ends
};

// Runs the same report code without a child process or real files: the board's five records become
// files in a MemoryHost. This suits the single-value tests, which need a separate run for every
// case.
InProcessRun RunInProcess(board::Board& board) {
  testing::MemoryHost host;
  // The directory named by RA has to match the prefix of the files added below, or they would not
  // be found where the variable points.
  host.SetEnvironment({"RA=C:\\BOARD"});
  host.AddFile("C:\\BOARD\\CONFIG.RA", board.config_bytes());
  host.AddFile("C:\\BOARD\\MESSAGES.RA", board.messages_bytes());
  host.AddFile("C:\\BOARD\\FILES.RA", board.files_bytes());
  host.AddFile("C:\\BOARD\\PROTOCOL.RA", board.protocols_bytes());
  host.AddFile("C:\\BOARD\\EVENTS.RA", board.events_bytes());
  InProcessRun run;
  // The callback appends to `run.screen` through a reference, so `run` is declared before the
  // console and outlives it. Text may arrive in several pieces, and they are joined in order.
  HeadlessConsole console([&run](std::string_view text) {
    run.screen += text;
    return 0;
  });
  // The run has to finish before the report is copied from the host, since the report is its
  // product.
  run.exit_code = RunReport(host, console).exit_code;
  run.report.assign(host.report().begin(), host.report().end());
  return run;
}

// ---------------------------------------------------------------------------
// Every value of every section, real binary.

// Every field at the far end of its range: strings filling their fields,
// numbers at their largest or most negative, the highest defined codes.
board::Board ExtremeBoard() {
  // Writes through `config` end up in `board`, which is then returned by value. The values must
  // stay in step with the expected lists in EveryFieldAtItsExtreme, which are spelled out
  // separately there.
  board::Board board;
  RecordWriter config = board.Config();
  config.Set(f::ComPort, 255);
  config.Set(f::MaximumBaud, std::numeric_limits<std::int32_t>::min());
  config.Set(f::InitialisationTries, 255);
  config.Set(f::InitialisationString, Full("Init ", 70));
  config.Set(f::BusyString, Full("Busy ", 70));
  config.Set(f::InitResponse, Full("InitOK ", 40));
  config.Set(f::BusyResponse, Full("BusyOK ", 40));
  for (std::size_t k = 0; k < f::ConnectStrings.count; ++k) {
    // The index is part of the text, so each of these neighbouring fields has its own content and
    // a mix-up between two of them shows. The tag "Connect0 " has nine characters, so 40
    // characters hold four copies and then "Conn".
    config.Set(f::ConnectStrings[k], Full("Connect" + std::to_string(k) + " ", 40));
  }
  config.Set(f::AutomaticAnswer, 1);
  config.Set(f::RingString, Full("Ring ", 20));
  config.Set(f::AnswerString, Full("Answer ", 20));
  // The signed baud and delay fields get both ends of the 16-bit range and -1, while the outbound
  // buffer gets 65535. Reading one with the other's signedness would change the printed number,
  // for example -1 into 65535.
  config.Set(f::ModemDelay, std::numeric_limits<std::int16_t>::min());
  config.Set(f::MinimumLogonBaud, std::numeric_limits<std::int16_t>::max());
  config.Set(f::MinimumGraphicsBaud, std::numeric_limits<std::int16_t>::min());
  config.Set(f::MinimumTransferBaud, -1);
  config.Set(f::No300BaudStartTime, "23:59");
  config.Set(f::No300BaudEndTime, "00:01");
  config.Set(f::DownloadStartTime, "12:00");
  config.Set(f::DownloadEndTime, "06:30");
  for (std::size_t k = 0; k < f::ExitErrorLevels.count; ++k) {
    // Counts down from 255, giving 255 to 248 for the eight exit levels, so all lie near the top
    // of the byte and no two are equal.
    config.Set(f::ExitErrorLevels[k], static_cast<std::uint8_t>(255 - k));
  }
  config.Set(f::OutboundBufferSize, 65535);
  config.Set(f::ErrorFreeConnect, Full("/ARQ", 15));
  config.Set(f::SendBreakToClear, 1);

  config.Set(f::SystemDirectory, Full("System\\", 60));
  config.Set(f::MenusDirectory, Full("Menus\\", 60));
  config.Set(f::TextFilesDirectory, Full("Text\\", 60));
  config.Set(f::MessageBaseDirectory, Full("MsgBase\\", 60));
  config.Set(f::LocalFileAttachPath, Full("Attach\\", 60));
  config.Set(f::NodelistDirectory, Full("Nodelist\\", 60));
  config.Set(f::FileListPath, Full("FileList\\", 60));
  namespace a = f::network_address;
  // Each address takes four consecutive numbers, so all 40 words differ and a wrong offset or
  // stride is visible. For k = 0 this gives 65535:65534/65533.65532, and for k = 9 `top` is 65535
  // - 36 = 65499, giving 65499:65498/65497.65496.
  for (std::size_t k = 0; k < f::AddressCount; ++k) {
    const std::size_t base = f::AddressTableOffset + a::Size * k;
    const auto top = static_cast<std::uint16_t>(65535 - 4 * k);
    config.Set(WordField{base + a::Zone.offset}, top);
    config.Set(WordField{base + a::Net.offset}, static_cast<std::uint16_t>(top - 1));
    config.Set(WordField{base + a::Node.offset}, static_cast<std::uint16_t>(top - 2));
    config.Set(WordField{base + a::Point.offset}, static_cast<std::uint16_t>(top - 3));
  }

  config.Set(f::NewUserSecurity, 65535);
  // These patterns pin down the bit order. The lowest bit is the leftmost column, so 0xFE prints
  // as "-XXXXXXX" and 0x7F as "XXXXXXX-"; a reversed order would swap them. The array needs at
  // least `NewUserFlags.count` entries, as the loop below runs to that count.
  const std::uint8_t flags[] = {0xFF, 0xFE, 0x7F, 0x81};
  for (std::size_t set = 0; set < f::NewUserFlags.count; ++set) {
    config.Set(f::NewUserFlags[set], flags[set]);
  }
  config.Set(f::NewUserNetmailCredit, 65535);
  config.Set(f::NewUserGroup, 255);
  // 2 is the highest code of the three-way fields and prints as ask; 3 is already unknown, as
  // CodedBytesAtTheirEdges checks. KillNetmailAfterSending belongs here even though it sits in
  // another section.
  for (const ByteField field : {f::NewUserAnsiGraphics, f::NewUserAvatarGraphics,
                                f::NewUserClearScreen, f::NewUserMorePrompt, f::NewUserHotkeys,
                                f::NewUserFullScreenViewer, f::KillNetmailAfterSending}) {
    config.Set(field, 2);
  }
  // The plain yes/no fields go up to 1 only. With 2 they would print "Unknown (2)" instead of yes.
  for (const ByteField field :
       {f::AskForDataNumber, f::AskForVoiceNumber, f::AllowOneWordNames, f::NewUserHandle,
        f::NewUserDateOfBirth, f::MonochromeMode, f::DirectWriteMode, f::SnowCheck,
        f::AllowUploadMessages, f::StrictPasswordChecking, f::AllowNetmailReplies,
        f::AskMessageDeleteConfirm, f::AskPageReason, f::AllowFastLogons, f::CheckMultiLogon,
        f::AllowSysopRemote, f::ExcludeSysopFromList, f::ShellsFromTextFiles, f::MultiLine}) {
    config.Set(field, 1);
  }
  // This byte has no unknown values: any non-zero value prints as yes, so its extreme is 255 and
  // not 1. InteractiveEmsi, set further down, behaves the same way.
  config.Set(f::AllowIemsi, 255);
  // In report order, 143 down to 130: every colour blinking.
  const ByteField colours[] = {f::NormalForeground,   f::NormalBackground, f::StatLineForeground,
                               f::StatLineBackground, f::HiliteForeground, f::HiliteBackground,
                               f::WindowForeground,   f::WindowBackground, f::WindowBorderFore,
                               f::WindowBorderBack,   f::HilitePromptFore, f::HilitePromptBack,
                               f::CrPromptFore,       f::CrPromptBack};
  // Blinking codes are 128 plus the plain colour, so 143 is a blinking 15, White, and 142 a
  // blinking 14, Yellow. Because the array follows the report order, the first line shows White
  // and the fourteenth, with 130, shows Green.
  for (std::size_t k = 0; k < std::size(colours); ++k) {
    config.Set(colours[k], static_cast<std::uint8_t>(143 - k));
  }

  for (const WordField field : {f::PasswordTries, f::LogonsBeforePasswordChange, f::LogonTimeLimit,
                                f::MaxUserInactivity, f::PageLength, f::MaximumPages}) {
    config.Set(field, 65535);
  }
  // Most of these are plain numbers and print as 255. The exceptions are LogStyle, where 255 still
  // prints "FrontDoor", and InteractiveEmsi, which prints yes.
  for (const ByteField field :
       {f::MinimumPasswordLength, f::SecurityWatchdogArea, f::PwdFailureMsgArea, f::SysopMsgArea,
        f::ScreenBlankerSecs, f::AfterSystemMessages, f::LogStyle, f::InteractiveEmsi}) {
    config.Set(field, 255);
  }
  config.Set(f::PagingStartTime, "18:45");
  config.Set(f::PagingEndTime, "07:15");
  config.Set(f::SystemName, Full("Name ", 30));
  config.Set(f::SysopName, Full("Sysop ", 35));
  config.Set(f::SystemLocation, Full("Location ", 40));
  config.Set(f::LoadingMessage, Full("Loading ", 70));
  config.Set(f::ListPrompt, Full("List ", 70));
  config.Set(f::LogonPrompt, Full("Logon ", 40));
  config.Set(f::LocationPrompt, Full("Where ", 60));
  config.Set(f::PagePrompt, Full("Page ", 60));
  config.Set(f::UserSearchMsg, Full("Search ", 40));
  config.Set(f::CrPrompt, Full("CR ", 40));
  config.Set(f::ContinuePrompt, Full("More ", 40));
  // Bytes above 127 check that the report carries the stored character through unchanged: the
  // expected values are the single bytes 0xAE and 0xAF, not a UTF-8 form of them.
  config.Set(f::LeftBracket, 0xAE);
  config.Set(f::RightBracket, 0xAF);
  config.Set(f::SystemLogFileName, Full("Log\\", 60));
  // The highest defined environment code, printed as "Pc-Mos/386"; 7 is reported as unknown.
  config.Set(f::MultitaskerEnvironment, 6);
  for (std::size_t k = 0; k < f::AltFunctionKeys.count; ++k) {
    // The number is `k + 1` so that the text agrees with the label: the line " 1 : " starts with
    // "Key1" and the line " 10 : " with "Key10".
    config.Set(f::AltFunctionKeys[k], Full("Key" + std::to_string(k + 1) + " ", 60));
  }
  return board;
}

TEST(ConfigSections, EveryFieldAtItsExtreme) {
  const std::string yes = "Yes [ No ]";
  const std::string ask = "Ask [ No/Yes ]";
  Values connects;
  for (int k = 0; k < 7; ++k) {
    connects.push_back(Full("Connect" + std::to_string(k) + " ", 40));
  }
  Values setup = {
      "255",           "-2147483648", Full("InitOK ", 40), Full("BusyOK ", 40), Full("Ring ", 20),
      Full("/ARQ", 15)};
  setup.insert(setup.end(), connects.begin(), connects.end());
  setup.insert(setup.end(), {yes, "-32768", "65535", yes});
  Values keys;
  for (int k = 1; k <= 10; ++k) {
    keys.push_back(Full("Key" + std::to_string(k) + " ", 60));
  }
  const std::vector<Values> expected = {
      setup,
      {"255", Full("Init ", 70), Full("Busy ", 70), Full("Answer ", 20)},
      {"255", "254", "253", "252", "251", "250", "249", "248"},
      {"32767", "-32768", "-1", "23:59", "00:01", "12:00", "06:30"},
      {Full("System\\", 60), Full("Menus\\", 60), Full("Text\\", 60), Full("MsgBase\\", 60),
       Full("Attach\\", 60), Full("Nodelist\\", 60), Full("FileList\\", 60)},
      {"65535:65534/65533.65532", "65531:65530/65529.65528", "65527:65526/65525.65524",
       "65523:65522/65521.65520", "65519:65518/65517.65516", "65515:65514/65513.65512",
       "65511:65510/65509.65508", "65507:65506/65505.65504", "65503:65502/65501.65500",
       "65499:65498/65497.65496"},
      {"65535", "XXXXXXXX", "-XXXXXXX", "XXXXXXX-", "X------X", "65535", "255", ask, ask, ask, ask,
       yes, yes, yes, yes, yes, ask, ask, yes},
      {"White         * Blinking * ", "Yellow        * Blinking * ", "Light Magenta * Blinking * ",
       "Light Red     * Blinking * ", "Light Cyan    * Blinking * ", "Light Green   * Blinking * ",
       "Light Blue    * Blinking * ", "Dark Gray     * Blinking * ", "Light Gray    * Blinking * ",
       "Brown         * Blinking * ", "Magenta       * Blinking * ", "Red           * Blinking * ",
       "Cyan          * Blinking * ", "Green         * Blinking * "},
      {yes, yes, yes},
      {"65535", "65535", "65535", "65535", yes, ask, yes, "255", "255", yes, "255", yes},
      {"65535", "65535", "18:45", "07:15", yes, "255"},
      {Full("Name ", 30), Full("Sysop ", 35), Full("Location ", 40), Full("Loading ", 70),
       Full("List ", 70), Full("Logon ", 40), Full("Where ", 60), Full("Page ", 60),
       Full("Search ", 40), Full("CR ", 40), Full("More ", 40), "\xAE", "\xAF"},
      {yes, yes, yes, yes, yes, Full("Log\\", 60), "FrontDoor", yes, "Pc-Mos/386", "255", "255",
       yes},
      keys,
  };
  ExpectSectionValues(RunBinary(ExtremeBoard()), expected);
}

// A record of 0xFF bytes: every length byte above its capacity and every
// coded byte outside its codes. Strings show their whole field, undefined
// codes show "Unknown (255)", and the run completes.
TEST(ConfigSections, DamagedRecordOfAllOnes) {
  board::Board board;
  board.Config().Fill(0xFF);
  const std::string unknown = "Unknown (255)";
  const std::string yes = "Yes [ No ]";
  const auto ones = [](std::size_t count) { return std::string(count, '\xFF'); };
  Values setup = {"255", "-1", ones(40), ones(40), ones(20), ones(15)};
  setup.insert(setup.end(), 7, ones(40));
  setup.insert(setup.end(), {unknown, "-1", "65535", unknown});
  const std::vector<Values> expected = {
      setup,
      {"255", ones(70), ones(70), ones(20)},
      Values(8, "255"),
      {"-1", "-1", "-1", ones(5), ones(5), ones(5), ones(5)},
      Values(7, ones(60)),
      Values(10, "65535:65535/65535.65535"),
      {"65535", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "65535", "255", unknown, unknown,
       unknown, unknown, unknown, unknown, unknown, unknown, unknown, unknown, unknown, yes},
      Values(14, unknown),
      Values(3, unknown),
      {"65535", "65535", "65535", "65535", unknown, unknown, unknown, "255", "255", unknown, "255",
       unknown},
      {"65535", "65535", ones(5), ones(5), unknown, "255"},
      {ones(30), ones(35), ones(40), ones(70), ones(70), ones(40), ones(60), ones(60), ones(40),
       ones(40), ones(40), ones(1), ones(1)},
      {unknown, unknown, unknown, unknown, unknown, ones(60), "FrontDoor", unknown, unknown, "255",
       "255", yes},
      Values(10, ones(60)),
  };
  ExpectSectionValues(RunBinary(board), expected);
}

// ---------------------------------------------------------------------------
// Single values, in-process.

TEST(ConfigSections, ProgressLinesInOrder) {
  board::Board board;
  // Checks what the run prints on screen rather than the report. A blank board is enough, as the
  // progress lines name the sections and not their contents.
  const InProcessRun run = RunInProcess(board);
  ASSERT_EQ(run.exit_code, 0) << run.screen;
  const std::string bullet = " \xE2\x96\xA0 - ";  // "■" as UTF-8
  std::string lines;
  // The screen names are not the report titles: "Other/New Users" stands for the section " OTHER /
  // NEW USER DEFAULTS". There are 14 of them, as many as there are section forms, in the same
  // order.
  for (const char* screen :
       {"Modem/Setup", "Modem/Initialisation", "Modem/ErrorLevels", "Modem/Restrictions",
        "Other/Paths", "Other/Addresses", "Other/New Users", "Other/Colours", "Other/Video",
        "Other/Users", "Other/Paging", "Other/Messages", "Other/System", "Other/ALT Fkeys"}) {
    lines += bullet + screen + "\n";
  }
  // The next stage has no dash after its bullet. Including it in the block proves that no further
  // section line comes after the last one.
  lines += " \xE2\x96\xA0 Detailing Environment & System Settings\n";
  // All lines are searched for as a single block, so a swapped, missing or additional line in
  // between makes the search fail. The "\n" in front makes the first bullet start its own line.
  EXPECT_NE(run.screen.find("\n" + lines), std::string::npos) << run.screen;
}

// One change to a blank record and the report line it should lead to. `what` is only used in
// failure messages. `title` is a view, so it has to refer to text that outlives the case, such as
// the string literals used below.
struct ValueCase {
  std::string what;
  std::function<void(RecordWriter&)> set;
  std::string_view title;
  std::string line;  // the whole report line, without its line end
};

void ExpectLines(const std::vector<ValueCase>& cases) {
  for (const ValueCase& c : cases) {
    board::Board board;
    RecordWriter config = board.Config();
    c.set(config);
    const InProcessRun run = RunInProcess(board);
    ASSERT_EQ(run.exit_code, 0) << c.what << "\n" << run.screen;
    const std::string section = testing::SectionText(run.report, c.title);
    EXPECT_NE(section.find("\r\n" + c.line + "\r\n"), std::string::npos)
        << c.what << "\nexpected line: " << c.line << "\nsection:\n"
        << section;
  }
}

// A byte printed as yes or no that holds neither 0 nor 1 shows the stored
// value; negative bytes (128 and up) included.
TEST(ConfigSections, BooleanBytesOutsideZeroAndOneShowUnknown) {
  struct Boolean {
    ByteField field;
    std::string_view title;
    std::string_view label;
  };
  const Boolean booleans[] = {
      {f::AutomaticAnswer, " MODEM / SETUP", " Automatic Answer     : "},
      {f::SendBreakToClear, " MODEM / SETUP", " Send Break To Clear  : "},
      {f::AskForDataNumber, " OTHER / NEW USER DEFAULTS", " Ask For Data Number             : "},
      {f::AskForVoiceNumber, " OTHER / NEW USER DEFAULTS", " Ask For Voice Number            : "},
      {f::AllowOneWordNames, " OTHER / NEW USER DEFAULTS", " Allow One Word Names            : "},
      {f::NewUserHandle, " OTHER / NEW USER DEFAULTS", " Handle                          : "},
      {f::NewUserDateOfBirth, " OTHER / NEW USER DEFAULTS", " Date Of Birth                   : "},
      {f::MonochromeMode, " OTHER / VIDEO", " MonoChrome Mode                 : "},
      {f::DirectWriteMode, " OTHER / VIDEO", " Direct Write Mode               : "},
      {f::SnowCheck, " OTHER / VIDEO", " Snow Check                      : "},
      {f::AllowUploadMessages, " OTHER / USER OPTIONS", " Allow Users To Upload Messages       : "},
      {f::StrictPasswordChecking, " OTHER / USER OPTIONS",
       " Strict Password Checking             : "},
      {f::AllowNetmailReplies, " OTHER / USER OPTIONS", "+Allow Netmail Replies To Echomail    : "},
      {f::AskMessageDeleteConfirm, " OTHER / USER OPTIONS",
       " Ask For Message Delete Confirmation  : "},
      {f::AskPageReason, " OTHER / PAGING", "+Ask For Page Reason                  : "},
      {f::AllowFastLogons, " OTHER / SYSTEM", " Allow Fast Logons                    : "},
      {f::CheckMultiLogon, " OTHER / SYSTEM", " Check For Multi-logon                : "},
      {f::AllowSysopRemote, " OTHER / SYSTEM", " Allow Sysop Remotely                 : "},
      {f::ExcludeSysopFromList, " OTHER / SYSTEM", " Exclude Sysop From List              : "},
      {f::ShellsFromTextFiles, " OTHER / SYSTEM", " Shells From Text Files               : "},
      {f::MultiLine, " OTHER / SYSTEM", " Multi-line                           : "},
  };
  std::vector<ValueCase> cases;
  for (const Boolean& b : booleans) {
    // 1 is the last defined value, 2 the first undefined one and 128 the first byte that is
    // negative when read as signed. For 128 the text must be "Unknown (128)", so printing it as
    // -128 would fail.
    for (const int value : {1, 2, 128}) {
      const std::string text =
          value == 1 ? "Yes [ No ]" : "Unknown (" + std::to_string(value) + ")";
      // The closure is stored and called later by ExpectLines, so it holds copies of `b` and
      // `value` instead of references to the loop variables.
      cases.push_back({std::string(b.label) + "= " + std::to_string(value),
                       [b, value](RecordWriter& config) {
                         config.Set(b.field, static_cast<std::uint8_t>(value));
                       },
                       b.title, std::string(b.label) + text});
    }
  }
  ExpectLines(cases);
}

// Codes outside a formatter's table, and the bytes that any non-zero value
// turns to yes.
TEST(ConfigSections, CodedBytesAtTheirEdges) {
  // Makes the setter for a case that changes a single byte. Field and value are captured by copy
  // because the returned closure outlives this call.
  const auto byte = [](ByteField field, std::uint8_t value) {
    return [field, value](RecordWriter& config) { config.Set(field, value); };
  };
  // The colour cases sit on both sides of the gaps: 16 and 127 lie between the plain and the
  // blinking codes, and 144 is just past the last blinking one. A bracket byte of CR is written as
  // it is, so that report line ends in CR CR LF, and SplitLines must keep the first CR as part of
  // the value.
  const std::vector<ValueCase> cases = {
      {"colour 16", byte(f::NormalForeground, 16), " OTHER / COLOURS",
       " Foreground                      : Unknown (16)"},
      {"colour 127", byte(f::CrPromptBack, 127), " OTHER / COLOURS",
       " CR Prompt Back                  : Unknown (127)"},
      {"colour 142", byte(f::HilitePromptFore, 142), " OTHER / COLOURS",
       " Hilite Prompt Fore              : Yellow        * Blinking * "},
      {"colour 143", byte(f::HiliteBackground, 143), " OTHER / COLOURS",
       " Hilite Background               : White         * Blinking * "},
      {"colour 144", byte(f::HiliteForeground, 144), " OTHER / COLOURS",
       " Hilite Foreground               : Unknown (144)"},
      {"colour 14", byte(f::WindowBorderBack, 14), " OTHER / COLOURS",
       " Window Border Back              : Yellow       "},
      {"yes/no/ask 3", byte(f::NewUserMorePrompt, 3), " OTHER / NEW USER DEFAULTS",
       " More Prompt                     : Unknown (3)"},
      {"yes/no/ask 255", byte(f::NewUserFullScreenViewer, 255), " OTHER / NEW USER DEFAULTS",
       " Full Screen Msg Viewer          : Unknown (255)"},
      {"kill netmail 3", byte(f::KillNetmailAfterSending, 3), " OTHER / USER OPTIONS",
       " Kill Netmail Messages After Sending  : Unknown (3)"},
      {"multitasker 7", byte(f::MultitaskerEnvironment, 7), " OTHER / SYSTEM",
       " Environment                          : Unknown (7)"},
      {"multitasker 6", byte(f::MultitaskerEnvironment, 6), " OTHER / SYSTEM",
       " Environment                          : Pc-Mos/386"},
      {"log style 0", byte(f::LogStyle, 0), " OTHER / SYSTEM",
       " Log Style                            : Opus"},
      {"log style 1", byte(f::LogStyle, 1), " OTHER / SYSTEM",
       " Log Style                            : FrontDoor"},
      {"log style 255", byte(f::LogStyle, 255), " OTHER / SYSTEM",
       " Log Style                            : FrontDoor"},
      {"IEMSI 1", byte(f::AllowIemsi, 1), " OTHER / NEW USER DEFAULTS",
       " Allow IEMSI Sessions            : Yes [ No ]"},
      {"IEMSI 2", byte(f::AllowIemsi, 2), " OTHER / NEW USER DEFAULTS",
       " Allow IEMSI Sessions            : Yes [ No ]"},
      {"interactive EMSI 255", byte(f::InteractiveEmsi, 255), " OTHER / SYSTEM",
       " Interactive EMSI                     : Yes [ No ]"},
      {"flags set A 1", byte(f::NewUserFlags[0], 1), " OTHER / NEW USER DEFAULTS",
       " A Flag                          : X-------"},
      {"flags set D 128", byte(f::NewUserFlags[3], 128), " OTHER / NEW USER DEFAULTS",
       " D Flag                          : -------X"},
      {"left bracket CR", byte(f::LeftBracket, '\r'), " OTHER / SYSTEM MESSAGES",
       " Left Bracket             : \r"},
      {"right bracket 0xFE", byte(f::RightBracket, 0xFE), " OTHER / SYSTEM MESSAGES",
       " Right Bracket            : \xFE"},
  };
  ExpectLines(cases);
}

// Numbers: signed where the record holds integers, unsigned elsewhere.
TEST(ConfigSections, NumbersKeepTheirSignedness) {
  // Makes a setter that stores raw bytes from `offset` on, lowest byte first. This avoids the
  // typed setters, so the byte order and width the report code reads are tested without relying on
  // how the builder encodes a number.
  const auto bytes_at = [](std::size_t offset, std::vector<std::uint8_t> bytes) {
    return [offset, bytes](RecordWriter& config) {
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        config.Set(ByteField{offset + i}, bytes[i]);
      }
    };
  };
  // The bytes 00 96 are 0x9600, or 38400. The four-byte baud field holds that, but a signed 16-bit
  // field shows 38400 - 65536 = -27136. With the top bit of the baud field also set, the result is
  // 38400 - 2147483648 = -2147445248. The address case picks entry 9 at eight bytes per entry, and
  // the net two bytes into it.
  const std::vector<ValueCase> cases = {
      {"baud 38400", bytes_at(f::MaximumBaud.offset, {0x00, 0x96, 0x00, 0x00}), " MODEM / SETUP",
       " Maximum Baud         : 38400"},
      {"baud top bit", bytes_at(f::MaximumBaud.offset, {0x00, 0x96, 0x00, 0x80}), " MODEM / SETUP",
       " Maximum Baud         : -2147445248"},
      {"delay 00 96", bytes_at(f::ModemDelay.offset, {0x00, 0x96}), " MODEM / SETUP",
       " Modem Delay          : -27136"},
      {"logon baud 00 96", bytes_at(f::MinimumLogonBaud.offset, {0x00, 0x96}),
       " MODEM / RESTRICTIONS", " Minimum Baud To Log-On          : -27136"},
      {"graphics baud FF FF", bytes_at(f::MinimumGraphicsBaud.offset, {0xFF, 0xFF}),
       " MODEM / RESTRICTIONS", " Minimum Baud For ANSI Graphics  : -1"},
      {"transfer baud 32767", bytes_at(f::MinimumTransferBaud.offset, {0xFF, 0x7F}),
       " MODEM / RESTRICTIONS", " Minimum Baud For File Transfers : 32767"},
      {"outbound buffer FF FF", bytes_at(f::OutboundBufferSize.offset, {0xFF, 0xFF}),
       " MODEM / SETUP", " Outbound Buffer Size : 65535"},
      {"net FF FF", bytes_at(f::AddressTableOffset + 8 * 9 + 2, {0xFF, 0xFF}), " OTHER / ADDRESSES",
       "               ( 9 )            : 0:65535/0.0"},
      {"security FF FF", bytes_at(f::NewUserSecurity.offset, {0xFF, 0xFF}),
       " OTHER / NEW USER DEFAULTS", " Security                        : 65535"},
      {"page length FF FF", bytes_at(f::PageLength.offset, {0xFF, 0xFF}), " OTHER / PAGING",
       " Page Length                          : 65535"},
      {"logons FF FF", bytes_at(f::LogonsBeforePasswordChange.offset, {0xFF, 0xFF}),
       " OTHER / USER OPTIONS", " Logons Before Forced Password Change : 65535"},
      {"errorlevel 38k 255", bytes_at(f::ExitErrorLevels[7].offset, {0xFF}), " MODEM / ERRORLEVELS",
       " 38kbps  Exit         : 255"},
  };
  ExpectLines(cases);
}

// A length byte above the field's capacity shows the whole field and
// nothing of what follows it; bytes beyond a valid length never show.
TEST(ConfigSections, StringLengthBytes) {
  struct Text {
    StringField field;
    std::string_view title;
    std::string_view label;
  };
  // The sample covers eight of the section types that print strings and includes the last entries
  // of two arrays, ConnectStrings[6] and AltFunctionKeys[9], where a wrong stride would add up to
  // the largest error.
  const Text texts[] = {
      {f::RingString, " MODEM / SETUP", " Ring String          : "},
      {f::ErrorFreeConnect, " MODEM / SETUP", " Error Free Connect   : "},
      {f::ConnectStrings[6], " MODEM / SETUP", " Connect 38k          : "},
      {f::AnswerString, " MODEM / INITIALISATION", " Answer String        : "},
      {f::DownloadEndTime, " MODEM / RESTRICTIONS", " Download End Time               : "},
      {f::SystemDirectory, " OTHER / PATHS", " System Directory               : "},
      {f::PagingEndTime, " OTHER / PAGING", " Paging End Time                      : "},
      {f::ContinuePrompt, " OTHER / SYSTEM MESSAGES", " Continue Prompt          : "},
      {f::SystemLogFileName, " OTHER / SYSTEM", " System Log File Name                 : "},
      {f::AltFunctionKeys[9], " OTHER / ALT FUNCTION KEYS", " 10 : "},
  };
  std::vector<ValueCase> cases;
  for (const Text& t : texts) {
    // The text fills the field to its exact capacity: a five-character time field gets "abcde",
    // and longer ones repeat the ten letters. The characters differ from their neighbours, so a
    // cut or a shift by one is visible.
    const std::string full = Full("abcdefghij", t.field.capacity);
    // The byte after the field, which a runaway length would show first.
    const auto fill_field_and_next = [t, full](RecordWriter& config) {
      config.Set(t.field, full);
      // "#" does not occur in `full`, so it can only reach the line if the report reads past the
      // field. It overwrites the start of whatever is stored next, which does not disturb the
      // check, since a case compares only its own line.
      config.Set(ByteField{t.field.offset + t.field.Size()}, '#');
    };
    // The smallest length that is too large and the largest a byte can hold. For a capacity of 5
    // these are 6 and 255, and both must show the same five characters.
    for (const std::uint8_t length :
         {static_cast<std::uint8_t>(t.field.capacity + 1), std::uint8_t{255}}) {
      cases.push_back({std::string(t.label) + "length " + std::to_string(length),
                       [t, length, fill_field_and_next](RecordWriter& config) {
                         // The order matters: setting the text also stores its valid length, so
                         // the raw length has to be written afterwards or it would be lost.
                         fill_field_and_next(config);
                         config.SetRawLength(t.field, length);
                       },
                       t.title, std::string(t.label) + full});
    }
    // The valid counterpart of the cases above: the length equals the capacity, which must not be
    // treated as too large or lose its last character.
    cases.push_back({std::string(t.label) + "full length", fill_field_and_next, t.title,
                     std::string(t.label) + full});
    // The field still holds its full text, but the length says 2, so only "ab" may appear. This is
    // how a longer old value looks after a shorter one was stored over it.
    cases.push_back({std::string(t.label) + "length 2 of a full field",
                     [t, fill_field_and_next](RecordWriter& config) {
                       fill_field_and_next(config);
                       config.SetRawLength(t.field, 2);
                     },
                     t.title, std::string(t.label) + "ab"});
    // A length of zero leaves the label with its trailing space and nothing after it. The
    // whole-line match in ExpectLines is what makes this case meaningful.
    cases.push_back({std::string(t.label) + "empty",
                     [t](RecordWriter& config) { config.Set(t.field, ""); }, t.title,
                     std::string(t.label)});
  }
  ExpectLines(cases);
}

}  // namespace
}  // namespace quillmark
