// The labels of every section printed from the configuration record,
// written out by hand from the configuration screens' documented layout and
// not from the golden reports, against the text report of real runs.
// A golden report regenerated after a label or alignment fault still
// agrees with itself; this table does not: one space added to a label, a
// line left out or two lines swapped fails here.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "boards/board_builder.h"
#include "boards/maximal_board.h"
#include "console/headless_console.h"
#include "driver/run_report.h"
#include "memory_host.h"
#include "program_runner.h"
#include "report_text.h"

namespace quillmark {
namespace {

// What follows a label, as far as this test looks at it.
enum class Value {
  Blank,    // no label: an empty separator line
  Decimal,  // digits, a "-" first when negative
  // A shifted column shows up through this kind and through Decimal and Address, since none of the
  // three accepts a value that begins with a space. Text cannot show it, because a leading space
  // there may belong to the stored string.
  Word,     // a formatter's word or phrase: starts right after the label
  Text,     // a stored string, as stored (may be empty or start with a space)
  Address,  // zone:net/node.point
};

// One expected line of a section. The label is compared character by character, padding included,
// while the value is only checked by its kind, so the same table serves boards with quite
// different contents.
struct Line {
  // A view into a string literal, which lives as long as the program, so lines can be copied
  // freely without owning their text.
  std::string_view label;
  Value value;
};

// One section as the report should show it. The title also serves as the key for finding the
// section in the report and for looking up a known difference, so it must match the printed title
// exactly, leading space included.
struct Section {
  std::string_view title;
  // The width every label of the section has, as documented;
  // 0 where its groups differ.
  std::size_t label_width;
  // Only the lines between the heading and the closing empty line. The title, its underline and
  // the two empty lines around the body are not listed here; ExpectDocumentedSections adds four to
  // this count for them.
  std::vector<Line> lines;
};

// A separator inside a section. It also ends a group of aligned labels: in the first section the
// groups are 27, 15 and 35 characters wide, which is why that section gives 0 as its common width.
constexpr Line kBlank{"", Value::Blank};

// In report order. Titles, labels and blank lines exactly as documented;
// each label carries its own alignment and ": ".
const std::vector<Section>& DocumentedSections() {
  // Built on the first call and kept until the program ends, so callers may hold references to
  // sections and lines. The order of the entries matters, because ExpectDocumentedSections
  // requires each title to stand further on in the report than the one before.
  static const std::vector<Section> sections = {
      {" MESSAGES / GLOBAL OPTIONS",
       0,
       {
           {" Check For Mail At Logon : ", Value::Word},
           {" Full Mail Check         : ", Value::Word},
           {" Message Quote String    : ", Value::Text},
           {" Renumber Threshold      : ", Value::Decimal},
           kBlank,
           {" Ext. Editor : ", Value::Text},
           {" Origin Line : ", Value::Text},
           {" Reply Header: ", Value::Text},  // no space before its colon
           kBlank,
           {" Security For Optional CRASHmail : ", Value::Decimal},
           {" Security To Force CRASHmail     : ", Value::Decimal},
           {" Security For Netmail Attaches   : ", Value::Decimal},
       }},
      {" FILES / GLOBAL OPTIONS",
       27,
       {
           {" Upload Credit Factor    : ", Value::Decimal},
           {" Show File Dates         : ", Value::Word},
           {" Reset Upload File Dates : ", Value::Word},
           {" Show Missing Files      : ", Value::Word},
           {"+MISSING Display String  : ", Value::Text},
           {" Minimum Upload Space    : ", Value::Decimal},
           {" Scan New Files At Logon : ", Value::Word},
       }},
      {" FILES / INTERNAL PROTOCOLS",
       25,
       {
           {" Xmodem                : ", Value::Word},
           {" Xmodem/1K             : ", Value::Word},
           {" Xmodem/1K-g           : ", Value::Word},
           {" Ymodem                : ", Value::Word},
           {" Ymodem-g              : ", Value::Word},
           {" Z-Modem               : ", Value::Word},
       }},
      {" MODEM / SETUP",
       24,
       {
           {" Comport              : ", Value::Decimal},
           {" Maximum Baud         : ", Value::Decimal},
           {" Init Response        : ", Value::Text},
           {" Busy Response        : ", Value::Text},
           {" Ring String          : ", Value::Text},
           {" Error Free Connect   : ", Value::Text},
           {" Connect 300          : ", Value::Text},
           {" Connect 1200         : ", Value::Text},
           {" Connect 2400         : ", Value::Text},
           {" Connect 4800         : ", Value::Text},
           {" Connect 9600         : ", Value::Text},
           {" Connect 19k          : ", Value::Text},
           {" Connect 38k          : ", Value::Text},
           {" Automatic Answer     : ", Value::Word},
           {" Modem Delay          : ", Value::Decimal},
           {" Outbound Buffer Size : ", Value::Decimal},
           {" Send Break To Clear  : ", Value::Word},
       }},
      {" MODEM / INITIALISATION",
       24,
       {
           {" Initialisation Tries : ", Value::Decimal},
           {" Initialisation String: ", Value::Text},  // no space before its colon
           {" Busy String          : ", Value::Text},
           {" Answer String        : ", Value::Text},
       }},
      {" MODEM / ERRORLEVELS",
       24,
       {
           {" Local   Exit         : ", Value::Decimal},
           {" 300bps  Exit         : ", Value::Decimal},
           {" 1200bps Exit         : ", Value::Decimal},
           {" 2400bps Exit         : ", Value::Decimal},
           {" 4800bps Exit         : ", Value::Decimal},
           {" 9600bps Exit         : ", Value::Decimal},
           {" 19kbps  Exit         : ", Value::Decimal},
           {" 38kbps  Exit         : ", Value::Decimal},
       }},
      {" MODEM / RESTRICTIONS",
       35,
       {
           {" Minimum Baud To Log-On          : ", Value::Decimal},
           {" Minimum Baud For ANSI Graphics  : ", Value::Decimal},
           {" Minimum Baud For File Transfers : ", Value::Decimal},
           {" No 300 Baud Start Time          : ", Value::Text},
           {" No 300 Baud End Time            : ", Value::Text},
           {" Download Start Time             : ", Value::Text},
           {" Download End Time               : ", Value::Text},
       }},
      {" OTHER / PATHS",
       34,
       {
           {" System Directory               : ", Value::Text},
           {" Menus Directory                : ", Value::Text},
           {" Text Files Directory           : ", Value::Text},
           {" Message Base Directory         : ", Value::Text},
           {" Local File Attach Path         : ", Value::Text},
           {" Nodelist Directory             : ", Value::Text},
           {" File List Path                 : ", Value::Text},
       }},
      // Entry 0 has the menu's name; entries 1 to 9 only their number.
      {" OTHER / ADDRESSES",
       34,
       {
           {" Address Menu  ( 0 )            : ", Value::Address},
           {"               ( 1 )            : ", Value::Address},
           {"               ( 2 )            : ", Value::Address},
           {"               ( 3 )            : ", Value::Address},
           {"               ( 4 )            : ", Value::Address},
           {"               ( 5 )            : ", Value::Address},
           {"               ( 6 )            : ", Value::Address},
           {"               ( 7 )            : ", Value::Address},
           {"               ( 8 )            : ", Value::Address},
           {"               ( 9 )            : ", Value::Address},
       }},
      {" OTHER / NEW USER DEFAULTS",
       35,
       {
           {" Security                        : ", Value::Decimal},
           {" A Flag                          : ", Value::Word},
           {" B Flag                          : ", Value::Word},
           {" C Flag                          : ", Value::Word},
           {" D Flag                          : ", Value::Word},
           {" Netmail Credit                  : ", Value::Decimal},
           {" Group Number                    : ", Value::Decimal},
           {" ANSI Graphics                   : ", Value::Word},
           {" AVATAR Graphics                 : ", Value::Word},
           {" Clear Screen                    : ", Value::Word},
           {" More Prompt                     : ", Value::Word},
           {" Ask For Data Number             : ", Value::Word},
           {" Ask For Voice Number            : ", Value::Word},
           {" Allow One Word Names            : ", Value::Word},
           {" Handle                          : ", Value::Word},
           {" Date Of Birth                   : ", Value::Word},
           {" Use Hotkeys                     : ", Value::Word},
           {" Full Screen Msg Viewer          : ", Value::Word},
           {" Allow IEMSI Sessions            : ", Value::Word},
       }},
      {" OTHER / COLOURS",
       35,
       {
           {" Foreground                      : ", Value::Word},
           {" Background                      : ", Value::Word},
           {" Stat Line Foreground            : ", Value::Word},
           {" Stat Line Background            : ", Value::Word},
           {" Hilite Foreground               : ", Value::Word},
           {" Hilite Background               : ", Value::Word},
           {" Window Foreground               : ", Value::Word},
           {" Window Background               : ", Value::Word},
           {" Window Border Fore              : ", Value::Word},
           {" Window Border Back              : ", Value::Word},
           {" Hilite Prompt Fore              : ", Value::Word},
           {" Hilite Prompt Back              : ", Value::Word},
           {" CR Prompt Fore                  : ", Value::Word},
           {" CR Prompt Back                  : ", Value::Word},
       }},
      {" OTHER / VIDEO",
       35,
       {
           {" MonoChrome Mode                 : ", Value::Word},
           {" Direct Write Mode               : ", Value::Word},
           {" Snow Check                      : ", Value::Word},
       }},
      {" OTHER / USER OPTIONS",
       40,
       {
           {" Number Of Times To Try For Password  : ", Value::Decimal},
           {" Logons Before Forced Password Change : ", Value::Decimal},
           {" Time Limit For Logon Period (min)    : ", Value::Decimal},
           {" Maximum User Inactivity Period (sec) : ", Value::Decimal},
           {" Allow Users To Upload Messages       : ", Value::Word},
           {" Kill Netmail Messages After Sending  : ", Value::Word},
           {" Strict Password Checking             : ", Value::Word},
           {" Minimum Password Length              : ", Value::Decimal},
           {" Security Watchdog Message Area       : ", Value::Decimal},
           {"+Allow Netmail Replies To Echomail    : ", Value::Word},
           {"+Pwd Failure Msg Area                 : ", Value::Decimal},
           {" Ask For Message Delete Confirmation  : ", Value::Word},
       }},
      {" OTHER / PAGING",
       40,
       {
           {" Page Length                          : ", Value::Decimal},
           {" Maximum Pages                        : ", Value::Decimal},
           {" Paging Start Time                    : ", Value::Text},
           {" Paging End Time                      : ", Value::Text},
           {"+Ask For Page Reason                  : ", Value::Word},
           {"+Area For Msgs To Sysop               : ", Value::Decimal},
       }},
      {" OTHER / SYSTEM MESSAGES",
       28,
       {
           {" System Name              : ", Value::Text},
           {" Sysops Name              : ", Value::Text},
           {" System Location          : ", Value::Text},
           {" Loading Message          : ", Value::Text},
           {" List Prompt              : ", Value::Text},
           {" Logon Prompt             : ", Value::Text},
           {" Location Prompt          : ", Value::Text},
           {" Page Prompt              : ", Value::Text},
           {" User Search Msg          : ", Value::Text},
           {" CR Prompt                : ", Value::Text},
           {" Continue Prompt          : ", Value::Text},
           // One stored character each, whatever it is.
           {" Left Bracket             : ", Value::Text},
           {" Right Bracket            : ", Value::Text},
       }},
      {" OTHER / SYSTEM",
       40,
       {
           {" Allow Fast Logons                    : ", Value::Word},
           {" Check For Multi-logon                : ", Value::Word},
           {" Allow Sysop Remotely                 : ", Value::Word},
           {" Exclude Sysop From List              : ", Value::Word},
           {" Shells From Text Files               : ", Value::Word},
           {" System Log File Name                 : ", Value::Text},
           {" Log Style                            : ", Value::Word},
           {" Multi-line                           : ", Value::Word},
           {" Environment                          : ", Value::Word},
           {" Screen Blanker (secs)                : ", Value::Decimal},
           {" After System Messages                : ", Value::Decimal},
           {" Interactive EMSI                     : ", Value::Word},
       }},
      // A space, the key number right-aligned in two places, " : ", then
      // the key's text.
      {" OTHER / ALT FUNCTION KEYS",
       6,
       {
           {"  1 : ", Value::Text},
           {"  2 : ", Value::Text},
           {"  3 : ", Value::Text},
           {"  4 : ", Value::Text},
           {"  5 : ", Value::Text},
           {"  6 : ", Value::Text},
           {"  7 : ", Value::Text},
           {"  8 : ", Value::Text},
           {"  9 : ", Value::Text},
           {" 10 : ", Value::Text},
       }},
  };
  return sections;
}

// The report head's version line, followed by an empty line.
constexpr std::string_view kVersionLabel = " RemoteAccess Version ID : ";

// Where today's report and the documented layout disagree, the test expects
// today's label so that it guards everything else; each entry, with a
// comment saying why, is a decision still to be made. Empty: the report
// prints every label as documented.
struct KnownDifference {
  // The title and the documented label together select the line. Both must equal the table's text
  // exactly, padding and the final ": " included, or ExpectedLabel finds no match and the entry
  // has no effect there.
  std::string_view title;
  std::string_view documented;  // the documented label
  std::string_view today;       // the label the program prints
};
// An entry added here acts in two places: ExpectedLabel then expects today's label for that line,
// and EveryKnownDifferenceIsStillThere fails once the documented label turns up in the section.
// While the list is empty, both loops over it do nothing.
const std::vector<KnownDifference> kKnownDifferences = {};

// Gives the label to look for in the report: the documented one, unless a known difference with
// the same title and label replaces it. The first matching entry wins. The returned view refers to
// the caller's or the list's text, so nothing is copied.
std::string_view ExpectedLabel(std::string_view title, std::string_view documented) {
  for (const KnownDifference& difference : kKnownDifferences) {
    if (difference.title == title && difference.documented == documented) {
      return difference.today;
    }
  }
  return documented;
}

// Cuts the text at each CR LF pair; a lone CR or LF stays inside its line. A final CR LF does not
// produce an extra empty line: "a\r\n" gives one line, "a\r\n\r\n" gives "a" and "". The line
// count in ExpectDocumentedSections relies on this. The views point into the text passed in, which
// must outlive the result.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    // The last piece has no line end. It is kept as a line of its own, so trailing text after the
    // final CR LF still adds to the count.
    if (end == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, end));
    // Skips the line and the two characters of its CR LF. The text gets shorter on every pass, so
    // the loop ends even for a run of empty lines.
    text.remove_prefix(end + 2);
  }
  return lines;
}

// Accepts one optional "-" and then at least one digit, with nothing else around them. "-12" and
// "007" pass; "", "-", "--5", "+5", " 5" and "5 " do not. Refusing the leading space is what
// reveals a number that is not directly after its label.
bool IsDecimal(std::string_view value) {
  if (value.starts_with('-')) {
    value.remove_prefix(1);
  }
  return !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
}

// Reads four numbers, each up to its own separator, the last one up to the end of the value. For
// "2:280/464.0" the parts are "2", "280", "464" and "0", with the start position moving from 0 to
// 2, 6 and 10. A missing separator, an empty part or a sign makes it fail.
bool IsAddress(std::string_view value) {
  std::size_t at = 0;
  // The '\0' is not searched for in the value; it marks the last part, which ends where the value
  // ends.
  for (const char separator : {':', '/', '.', '\0'}) {
    const std::size_t end = separator == '\0' ? value.size() : value.find(separator, at);
    // The order of these conditions matters. The npos test comes before the subtraction that uses
    // the position, and IsDecimal rejects an empty part before the character at its start is read,
    // which for a value such as "2:280/464." would lie past the end. The last condition refuses
    // the minus sign that IsDecimal allows.
    if (end == std::string_view::npos || !IsDecimal(value.substr(at, end - at)) ||
        value[at] == '-') {
      return false;
    }
    // Steps over the separator. Since that was found inside the value, the new start is at most
    // the value's size, which substr accepts. After the last part the position is not used again.
    at = end + 1;
  }
  return true;
}

// Checks one value by its kind; empty when it fits.
std::string ValueProblem(Value kind, std::string_view value) {
  switch (kind) {
    case Value::Decimal:
      return IsDecimal(value) ? "" : "not a decimal number";
    case Value::Word:
      // The empty test must come first, because front() on an empty view is undefined. The word
      // itself is not compared, so a wrong word in the right place passes this test.
      return !value.empty() && value.front() != ' ' ? "" : "no word right after the label";
    case Value::Address:
      return IsAddress(value) ? "" : "not an address";
    // A stored string may hold anything, including nothing, so there is nothing to check. Blank
    // lines do not get here: ExpectDocumentedSections compares them with "" itself and goes on to
    // the next line.
    case Value::Text:
    case Value::Blank:
      return "";
  }
  // Needed for the compiler's sake: a scoped enum can hold a value outside its enumerators, so the
  // switch alone does not count as returning on every path.
  return "";
}

// Every documented section of `report`: title, underline and empty line,
// then its lines in order, each beginning with its label and its value
// right after it, then the closing empty line and nothing more; the
// sections in the documented order.
void ExpectDocumentedSections(const std::string& report, const std::string& board) {
  // Starts at 0 and is compared with "greater than", so even the first title may not stand at the
  // very beginning of the report.
  std::size_t previous = 0;
  for (const Section& section : DocumentedSections()) {
    const std::string what = board + ", section \"" + std::string(section.title) + "\"";
    const std::size_t at = testing::TitlePosition(report, section.title);
    // An ASSERT leaves only this function, which is why it returns void. The sections after a
    // missing one are then not examined, but the calling test carries on.
    ASSERT_NE(at, std::string::npos) << what << ": not in the report";
    // Equal positions fail too. This matters for titles that begin alike: " OTHER / SYSTEM" is the
    // start of " OTHER / SYSTEM MESSAGES", which comes earlier, so a search that stopped at the
    // longer title would give a position that is not greater than the previous one.
    EXPECT_GT(at, previous) << what << ": out of order";
    previous = at;
    // Must stay a named string: the lines below are views into it and are used until the end of
    // this pass of the loop.
    const std::string text = testing::SectionText(report, section.title);
    const std::vector<std::string_view> lines = SplitLines(text);
    // The four extra lines are the title, the underline, the empty line after it and the closing
    // empty line. " MODEM / ERRORLEVELS" has 8 labels, so its text must split into 12 lines.
    const std::size_t expected_lines = section.lines.size() + 4;
    // Stops on a wrong count, because the indexes below depend on it. With the count right,
    // lines[1], lines[2] and lines[i + 3] all exist. The whole section is printed, since one line
    // missing or added would otherwise be hard to locate.
    ASSERT_EQ(lines.size(), expected_lines) << what << ":\n" << testing::Printable(text);
    // As long as the title, with the first character turned back into a space to match the title's
    // own leading space. " MODEM / SETUP" has 14 characters, so its underline is one space and 13
    // equals signs.
    std::string underline(section.title.size(), '=');
    underline[0] = ' ';
    EXPECT_EQ(lines[1], underline) << what;
    EXPECT_EQ(lines[2], "") << what << ": no empty line after the underline";
    EXPECT_EQ(lines.back(), "") << what << ": no empty line at the end";
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
      const Line& line = section.lines[i];
      const std::string_view printed = lines[i + 3];
      const std::string where =
          what + ", line " + std::to_string(i + 1) + " \"" + testing::Printable(printed) + "\"";
      if (line.value == Value::Blank) {
        EXPECT_EQ(printed, "") << where << ": the separator line is missing";
        continue;
      }
      const std::string_view label = ExpectedLabel(section.title, line.label);
      // A wrong label is reported and the loop moves on, so one run lists all such lines of the
      // section. The value is not looked at in that case, because the place where it starts is
      // unknown.
      if (!printed.starts_with(label)) {
        ADD_FAILURE() << where << ": does not begin with its label \"" << label << "\"";
        continue;
      }
      // Everything after the label is the value. When the line ends with its label this is an
      // empty view, which fits Text but not Decimal, Word or Address.
      const std::string problem = ValueProblem(line.value, printed.substr(label.size()));
      // Columns are counted from 1 here: after a label of 24 characters the value begins at column
      // 25.
      EXPECT_EQ(problem, "") << where << ": the value at column " << label.size() + 1;
    }
  }
}

// Checks the version line of the report head, which belongs to no section and so is not covered by
// the table. It wants an empty line before, two unsigned numbers joined by a dot, and an empty
// line after. The number itself is left open.
void ExpectVersionLine(const std::string& report, const std::string& board) {
  // The first CR LF ends the preceding line and the second is the empty line, so the label is
  // found only at the start of a line that follows an empty one.
  const std::string line_start = "\r\n\r\n" + std::string(kVersionLabel);
  const std::size_t at = report.find(line_start);
  ASSERT_NE(at, std::string::npos) << board << ": no version line after an empty line";
  const std::size_t value_at = at + line_start.size();
  const std::size_t end = report.find("\r\n", value_at);
  ASSERT_NE(end, std::string::npos) << board;
  // A view into the report, from just after the label up to the line end; valid because the report
  // outlives this function.
  const std::string_view version = std::string_view(report).substr(value_at, end - value_at);
  const std::size_t dot = version.find('.');
  // The conditions run left to right, and each guards the next: both parts are known to be
  // non-empty before their first characters are read. "2.10" passes as "2" and "10"; "2", "2." and
  // "-2.1" fail, and so does "2.1.1", because everything after the first dot must be digits.
  EXPECT_TRUE(dot != std::string_view::npos && IsDecimal(version.substr(0, dot)) &&
              IsDecimal(version.substr(dot + 1)) && version.front() != '-' &&
              version[dot + 1] != '-')
      << board << ": version \"" << version << "\"";
  // The first CR LF ends the version line and the second is the empty line. If fewer than four
  // characters are left, substr returns what there is and the comparison fails.
  EXPECT_EQ(report.substr(end, 4), "\r\n\r\n") << board << ": no empty line after the version";
}

// The text report of `board`, run in-process.
std::string ReportOf(board::Board& board) {
  // The host holds the environment and the files in memory, so this run needs no directory on
  // disk. The RA variable names the same directory under which the board's files are added below;
  // the two must be changed together.
  testing::MemoryHost host;
  host.SetEnvironment({"RA=C:\\BOARD"});
  host.AddFile("C:\\BOARD\\CONFIG.RA", board.config_bytes());
  host.AddFile("C:\\BOARD\\MESSAGES.RA", board.messages_bytes());
  host.AddFile("C:\\BOARD\\FILES.RA", board.files_bytes());
  host.AddFile("C:\\BOARD\\PROTOCOL.RA", board.protocols_bytes());
  host.AddFile("C:\\BOARD\\EVENTS.RA", board.events_bytes());
  HeadlessConsole console([](std::string_view) { return 0; });
  // EXPECT rather than ASSERT, because an ASSERT returns without a value and would not compile in
  // a function that returns a string. After a failed run the report is still returned and checked
  // by the caller.
  EXPECT_EQ(RunReport(host, console).exit_code, 0);
  // Copies the report into a string of its own, since the host is destroyed on return.
  return {host.report().begin(), host.report().end()};
}

// The table itself: every group of labels between blank lines has one
// width, the one documented for the section.
TEST(ConfigLabels, TheTableKeepsTheDocumentedWidths) {
  // Checks the table against itself, without running the program, so that a slip made while typing
  // a label is told apart from a fault in the report.
  for (const Section& section : DocumentedSections()) {
    std::size_t group_width = 0;
    for (const Line& line : section.lines) {
      if (line.value == Value::Blank) {
        // Zero means that the next label opens a new group and sets its width. That works because
        // a real label is never empty: it has to end with ": ".
        group_width = 0;
        continue;
      }
      EXPECT_TRUE(line.label.ends_with(": ")) << section.title << ": \"" << line.label << "\"";
      if (group_width == 0) {
        group_width = line.label.size();
      }
      // Labels in a group are compared with the group's first label. This is the only width check
      // for a section whose documented width is 0; elsewhere the test below also pins the width to
      // the documented number, which catches a group that is uniformly too wide or too narrow.
      EXPECT_EQ(line.label.size(), group_width) << section.title << ": \"" << line.label << "\"";
      if (section.label_width != 0) {
        EXPECT_EQ(line.label.size(), section.label_width)
            << section.title << ": \"" << line.label << "\"";
      }
    }
  }
}

// Runs the built program as a process of its own, with the board written to disk, while the next
// test calls RunReport directly in memory. The two share the checks, so a failure in only one of
// them points to the part that differs.
TEST(ConfigLabels, TheRealProgramPrintsTheDocumentedLabelsForTheSampleBoard) {
  const board::Board board = board::SampleBoard();
  testing::TempDir dir;
  board.WriteTo(dir / "board");
  const testing::ProgramResult result = testing::RunProgram(
      testing::QuillmarkBinary(), {}, {"RA=" + (dir / "board").string()}, dir.path());
  // Comes before the report is read, so a failed run is shown with the program's own output and
  // not as a list of missing sections.
  ASSERT_EQ(result.exit_code, 0) << result.output << result.errors;
  // The report is read from the directory handed to the run, not from the "board" directory below
  // it that the RA variable names.
  const std::string report = testing::ReadFileText(dir / "RACONFIG.TXT");
  ExpectVersionLine(report, "sample board");
  ExpectDocumentedSections(report, "sample board");
}

// The same layout must hold whatever the records contain, so the boards include two made from a
// single byte value, 0x00 and 0xFF, besides the sample and maximal ones.
TEST(ConfigLabels, EveryBoardGetsTheDocumentedLabels) {
  struct Case {
    const char* name;
    board::Board board;
  };
  Case cases[] = {
      {"sample board", board::SampleBoard()},
      {"maximal board", board::MaximalBoard()},
      {"all-zero board", board::Board(0x00)},
      {"all-FF board", board::Board(0xFF)},
  };
  // The reference is not const because ReportOf takes its board that way. An ASSERT that fails
  // inside a helper leaves only that helper, so the remaining boards are still run, and the name
  // passed along says which board a message belongs to.
  for (Case& c : cases) {
    const std::string report = ReportOf(c.board);
    ExpectVersionLine(report, c.name);
    ExpectDocumentedSections(report, c.name);
  }
}

// An entry of the known differences that the report no longer shows is a
// decision made: the entry goes.
TEST(ConfigLabels, EveryKnownDifferenceIsStillThere) {
  board::Board board = board::SampleBoard();
  const std::string report = ReportOf(board);
  for (const KnownDifference& difference : kKnownDifferences) {
    const std::string text = testing::SectionText(report, difference.title);
    // The CR LF in front ties the search to the start of a line, so the label's text inside
    // another line's value does not count. It can be required because labels follow the heading
    // and are never a section's first line.
    EXPECT_EQ(text.find("\r\n" + std::string(difference.documented)), std::string::npos)
        << difference.title << ": the report prints \"" << difference.documented
        << "\" as documented; remove its entry from the known differences";
  }
}

}  // namespace
}  // namespace quillmark
