// The board check on the real binary: one damaged board for each kind of
// finding, with its exact lines and exit status, and several boards with
// every exit status of a check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "areas/event_fields.h"
#include "areas/message_area_fields.h"
#include "areas/protocol_fields.h"
#include "boards/board_builder.h"
#include "boards/maximal_board.h"
#include "config/config_fields.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
namespace c = config_field;
namespace m = message_area_field;
namespace e = event_field;
namespace p = protocol_field;
using testing::ProgramResult;
using testing::ReadFileText;
using testing::RunProgram;

// Each test gets a fresh fixture, and so its own temporary directory, with the boards under
// boards/ and the program's working directory beside them in work/. The split keeps files that a
// run makes by relative name out of the tree that the -r case searches. The usual path is
// WriteBoard, then Check, then a comparison of the result's output, errors and exit code.
class BoardCheckTest : public ::testing::Test {
 protected:
  // This only forms a path and creates nothing, which lets a test name a board that does not
  // exist.
  fs::path Board(const std::string& name) const { return dir_ / "boards" / name; }
  fs::path Work() const { return dir_ / "work"; }
  void SetUp() override { fs::create_directories(Work()); }
  // The arguments are taken by value, so putting --check in front leaves the caller's list, often
  // a row of a table, as it was. Relative names among them are resolved against Work().
  ProgramResult Check(std::vector<std::string> args) {
    args.insert(args.begin(), "--check");
    return RunProgram(testing::QuillmarkBinary(), args, {}, Work(), 60);
  }
  // The sample board, changed by `damage`, written as `name`.
  std::string WriteBoard(const std::string& name,
                         const std::function<void(board::Board&)>& damage = {}) {
    // Every call starts from a new sample board, so the damage of one call cannot carry over into
    // the next.
    board::Board b = board::SampleBoard();
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (damage) {
      damage(b);
    }
    // The path is returned as text because the findings begin with the board exactly as it was
    // given on the command line.
    b.WriteTo(Board(name));
    return Board(name).string();
  }

  testing::TempDir dir_;
};

// One board for each kind of finding, its lines whole: "BOARD: " is added
// before each expected line. A file's bytes are changed after the builder
// wrote it.
TEST_F(BoardCheckTest, EachKindOfFindingHasItsLine) {
  // Sixty characters fill the origin line to its capacity, so the expected finding can quote them
  // all. The lambda in the table captures this string by reference, so it must be declared before
  // the table and outlive it.
  const std::string sixty(60, 'x');
  const struct {
    const char* what;
    // Changes the board in memory before it is written. The two short-file cases use it with
    // `after` to show how far the check goes: EVENTS.RA cut to 100 bytes still reports the bad
    // byte in event 1, while CONFIG.RA cut to 3185 bytes must say nothing of its time 99:99.
    std::function<void(board::Board&)> damage;
    // Works on the written files, for states such as a missing file or a wrong size. For example,
    // growing PROTOCOL.RA to 8257 bytes against the expected 8250 gives the 7 extra bytes named in
    // the finding.
    std::function<void(const fs::path&)> after;
    // Lines stand in the order the program prints them, without the board prefix or the newline.
    // An empty list demands empty output.
    std::vector<std::string> lines;
    int exit_code;
  } cases[] = {
      {"the sample board is clean", {}, {}, {}, 0},
      {"a coded byte with no word",
       [](board::Board& b) { b.MessageArea(1).Set(m::MailType, 9); },
       {},
       {"MESSAGES.RA: area 1: type_of_mail: no word for byte 9"},
       1},
      {"a colour byte with no word, CONFIG.RA's key is its section's and its own",
       [](board::Board& b) { b.Config().Set(c::NormalForeground, 0x20); },
       {},
       {"CONFIG.RA: other_colours.foreground: no word for byte 32"},
       1},
      {"a length byte past the capacity",
       [&](board::Board& b) {
         // The text goes in first and the raw length last, so that 200 is the length byte left in
         // the record.
         b.MessageArea(1).Set(m::AreaOriginLine, sixty);
         b.MessageArea(1).SetRawLength(m::AreaOriginLine, 200);
       },
       {},
       {"MESSAGES.RA: area 1: origin_line: length byte 200 is past its 60 characters (" + sixty +
        ")"},
       1},
      {"a control byte in a CONFIG.RA text, shown escaped",
       [](board::Board& b) { b.Config().Set(c::FileListPath, "C:\\RA\x1b[2J"); },
       {},
       {"CONFIG.RA: other_paths.file_list_path: control byte \\e at character 6 (C:\\\\RA\\e[2J)"},
       1},
      {"a NUL in an area's name; a name in code page 437 is shown in UTF-8",
       [](board::Board& b) {
         // The explicit length 6 is needed because a string built from the bare literal would end
         // at the NUL. Byte 0x82 is é in code page 437, which becomes the two bytes C3 A9 in
         // UTF-8. The NUL is still character 5, since positions count the characters of the field
         // and not the UTF-8 bytes.
         b.MessageArea(1).Set(m::MessageAreaName, std::string("Caf\x82\0x", 6));
       },
       {},
       {"MESSAGES.RA: area 1: name: NUL at character 5 (Caf\xC3\xA9\\x00x)"},
       1},
      {"texts of records not in use are not checked: a protocol without a name, a deleted event",
       [](board::Board& b) {
         // Both texts hold bytes that would be findings in a record in use. The case therefore
         // depends on the sample board leaving protocol 15 and event 20 unused.
         b.Protocol(15).Set(p::ProtocolLogFileName, std::string("A\0B", 3));
         b.Event(20).Set(e::EventTime, std::string("\x01\x02", 2));
       },
       {},
       {},
       0},
      {"an AKA index outside the address table",
       [](board::Board& b) { b.MessageArea(2).Set(m::AkaIndex, 12); },
       {},
       {"MESSAGES.RA: area 2: aka_address: index 12 is outside the address table"},
       1},
      {"times of day that read as none",
       [](board::Board& b) {
         // Three ways to miss the format: an hour past 23, a dot for the colon, and a single
         // minute digit. The event's line is expected first although it is set last, because the
         // order follows the check and not the changes made here.
         b.Config().Set(c::DownloadStartTime, "24:00");
         b.Config().Set(c::PagingEndTime, "9.30");
         b.Event(1).Set(e::EventTime, "7:5");
         b.Config().Set(c::No300BaudStartTime, "");  // empty is no time set
         // The lowest time, with a one-digit hour, is valid and so has no expected line.
         b.Config().Set(c::No300BaudEndTime, "0:00");
       },
       {},
       {"EVENTS.RA: event 1: time: not a time of day, H:MM or HH:MM from 0:00 to 23:59 (7:5)",
        "CONFIG.RA: modem_restrictions.download_start_time: not a time of day, H:MM or HH:MM "
        "from 0:00 to 23:59 (24:00)",
        "CONFIG.RA: other_paging.paging_end_time: not a time of day, H:MM or HH:MM from 0:00 to "
        "23:59 "
        "(9.30)"},
       1},
      {"a default combined member that names an area not in use",
       [](board::Board& b) { b.Config().Set(c::DefaultCombinedAreas[0], 0x0F); },
       {},
       {"CONFIG.RA: messages_default_combined_settings: member area 3 names no message area in "
        "use"},
       1},
      {"a missing record file",
       {},
       [](const fs::path& board) { fs::remove(board / "EVENTS.RA"); },
       {"EVENTS.RA: cannot be read: No such file or directory"},
       1},
      {"a short record file, checked as far as it goes",
       [](board::Board& b) { b.Event(1).Set(e::EventForced, 7); },
       [](const fs::path& board) { fs::resize_file(board / "EVENTS.RA", 100); },
       {"EVENTS.RA: 100 bytes, not 380: shorter than its records (a report stops with exit 100); "
        "what it holds is checked",
        "EVENTS.RA: event 1: forced: no word for byte 7"},
       1},
      {"a longer record file",
       {},
       [](const fs::path& board) { fs::resize_file(board / "PROTOCOL.RA", 8257); },
       {"PROTOCOL.RA: 8257 bytes, not 8250: the 7 bytes after its records are not read"},
       1},
      {"a CONFIG.RA of another version",
       {},
       [](const fs::path& board) { fs::resize_file(board / "CONFIG.RA", 4210); },
       {"CONFIG.RA: 4210 bytes, not 3186: only the first 3186 are read; the file may come from "
        "another version"},
       1},
      {"a short CONFIG.RA is one finding, nothing else of it",
       [](board::Board& b) { b.Config().Set(c::DownloadStartTime, "99:99"); },
       [](const fs::path& board) { fs::resize_file(board / "CONFIG.RA", 3185); },
       {"CONFIG.RA: 3185 bytes, not 3186: shorter than its record; nothing else of it is checked"},
       1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // All cases share the name "b", so the last case's directory goes first; no removed, cut or
    // grown file can reach the next case.
    fs::remove_all(Board("b"));
    const std::string board = WriteBoard("b", test.damage);
    if (test.after) {
      // This must follow WriteBoard, since it changes files that exist only once the board is
      // written.
      test.after(board);
    }
    const ProgramResult result = Check({board});
    std::string expected;
    for (const std::string& line : test.lines) {
      expected += board + ": " + line + "\n";
    }
    // The whole output is compared, so an extra finding or another order fails as well as a
    // missing one.
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.exit_code, test.exit_code);
    // A check must not leave a RACONFIG.TXT in its working directory.
    EXPECT_FALSE(fs::exists(Work() / "RACONFIG.TXT"));
  }
}

// The largest board a board can be is as sound as the sample.
TEST_F(BoardCheckTest, TheMaximalBoardIsClean) {
  // Written directly, because WriteBoard always starts from the sample board.
  board::MaximalBoard().WriteTo(Board("max"));
  const ProgramResult result = Check({Board("max").string()});
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.exit_code, 0);
}

// Several boards: every board's findings on one stream in run order; the
// highest of 1 (a finding) and 2 (a board not checked at all) is the status.
TEST_F(BoardCheckTest, SeveralBoardsGiveTheHighestStatus) {
  const std::string clean = WriteBoard("clean");
  const std::string damaged =
      WriteBoard("damaged", [](board::Board& b) { b.MessageArea(1).Set(m::MailType, 9); });
  const std::string no_config = WriteBoard("no-config");
  // The directory and its other files stay, so the error names CONFIG.RA; for "missing" there is
  // no directory, and the error names the board itself.
  fs::remove(fs::path(no_config) / "CONFIG.RA");
  const std::string missing = Board("missing").string();
  // An existing directory without a board, for the -r case that must find none.
  fs::create_directories(Board("empty"));
  const std::string finding = damaged + ": MESSAGES.RA: area 1: type_of_mail: no word for byte 9\n";

  // The boards are written once and shared by all rows, so a row must not change them. The rows
  // pair the same kinds of board in both orders: a status 2 before or after a finding's 1 still
  // gives 2, and the finding is printed either way.
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string output;
    std::string errors;
    int exit_code;
  } cases[] = {
      {"clean boards", {clean, clean}, "", "", 0},
      {"a finding", {clean, damaged}, finding, "", 1},
      {"no CONFIG.RA",
       {no_config, clean},
       "",
       "quillmark: " + no_config + "/CONFIG.RA: No such file or directory\n",
       2},
      {"not a directory, and a finding: 2 wins",
       {missing, damaged},
       finding,
       "quillmark: " + missing + ": No such file or directory\n",
       2},
      {"a finding after a board not checked: 2 still wins",
       {damaged, no_config},
       finding,
       "quillmark: " + no_config + "/CONFIG.RA: No such file or directory\n",
       2},
      {"-r finds every board below a word", {"-r", (dir_ / "boards").string()}, finding, "", 1},
      {"-r with no board below it",
       {"-r", Board("empty").string()},
       "",
       "quillmark: " + Board("empty").string() + ": no CONFIG.RA at or below it\n",
       2},
      {"-q: the exit status alone", {"-q", clean, damaged}, "", "", 1},
      {"a usage error",
       {"--output-dir", "out", clean},
       "",
       "quillmark: options '--check' and '--output-dir' cannot be used together: the findings of "
       "every board go to standard output or '-o FILE' (see 'quillmark --help')\n",
       64},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const ProgramResult result = Check(test.args);
    // The row is picked by the first words of its text, so rewording that text sends it to the
    // other branch, where the error stream is compared too.
    if (std::string(test.what).starts_with("-r finds")) {
      // The board without CONFIG.RA is no board; the others are found.
      EXPECT_EQ(result.output, finding);
    } else {
      EXPECT_EQ(result.output, test.output);
      EXPECT_EQ(result.errors, test.errors);
    }
    EXPECT_EQ(result.exit_code, test.exit_code);
  }
}

// -o FILE takes every board's findings, replaced whole; a file that cannot
// be made is trouble.
TEST_F(BoardCheckTest, FindingsGoToTheOutputFile) {
  const std::string damaged =
      WriteBoard("damaged", [](board::Board& b) { b.MessageArea(1).Set(m::MailType, 9); });
  {
    // The inner block closes the stream, so the old text is on disk before the program runs. Were
    // the findings appended, this text would still stand in front of them.
    std::ofstream old(Work() / "found.txt");
    old << "an older list, longer than the new one\n";
  }
  // The same board given twice is checked twice, hence two equal lines in the file.
  ProgramResult result = Check({"-o", "found.txt", damaged, damaged});
  const std::string line = damaged + ": MESSAGES.RA: area 1: type_of_mail: no word for byte 9\n";
  EXPECT_EQ(ReadFileText(Work() / "found.txt"), line + line);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.exit_code, 1);

  // The missing directory is not created, and the findings do not fall back to standard output.
  // The status is 2, where the board's finding alone would give 1.
  result = Check({"-o", "no-such-directory/found.txt", damaged});
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "quillmark: no-such-directory/found.txt: No such file or directory\n");
  EXPECT_EQ(result.exit_code, 2);

  // Findings that cannot be written are trouble; a clean board writes none.
  if (fs::exists("/dev/full")) {
    // On Linux /dev/full can be opened but every write to it fails for lack of space, so this
    // reaches the failure of writing, where the run before it failed at opening.
    result = Check({"-o", "/dev/full", damaged});
    EXPECT_EQ(result.errors, "quillmark: /dev/full: No space left on device\n");
    EXPECT_EQ(result.exit_code, 2);
  }
}

}  // namespace
}  // namespace quillmark
