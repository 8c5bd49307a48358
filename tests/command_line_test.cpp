// The real binary's command line and its standard error: help, version and
// usage errors touch no file; a stop names its file and reason in one line.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "boards/board_builder.h"
#include "driver/command_line.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::ReadFileText;
using testing::RunProgram;
using testing::TempDir;

// Lists the names directly inside the directory, without descending into folders. The set gives a
// fixed order, so a caller can compare it with an exact list although directory_iterator promises
// no order.
std::set<std::string> Entries(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Wraps the bare reason in the fixed start and end of a usage error: "invalid option -- 'x'"
// becomes "quillmark: invalid option -- 'x' (see 'quillmark --help')" and a newline. The rows
// below then hold only what differs between them.
std::string SeeHelp(const std::string& error) {
  return "quillmark: " + error + " (see 'quillmark --help')\n";
}

// The board words are views of the process's words, which outlive the
// run; here the test's words are kept as long as the tests run.
CommandLine Parse(const std::vector<std::string>& words) {
  // Static, so the words outlive the call and the boards of a returned CommandLine can still be
  // read. A deque also leaves references to its earlier elements valid when it grows at the end,
  // so each parse adds to it without disturbing the lines parsed before.
  static std::deque<std::vector<std::string>> kept;
  const std::vector<std::string>& held = kept.emplace_back(words);
  // Made from the kept copy and not from the parameter, which may be a temporary of the caller.
  // This vector of views ends with the call; only the characters behind the views stay.
  const std::vector<std::string_view> arguments(held.begin(), held.end());
  return ParseCommandLine(arguments);
}

// Copies the views into strings, so that they compare directly with the expected vectors of
// strings and print as text when a check fails.
std::vector<std::string> Words(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

// Builds the label for failure messages only. Nothing is quoted, so a word with a space in it
// looks like two, and an empty list gives just "quillmark".
std::string Joined(const std::vector<std::string>& words) {
  std::string text = "quillmark";
  for (const std::string& word : words) {
    text += " " + word;
  }
  return text;
}

// Words that are not options name boards, options stand anywhere before
// "--", and every word after "--" is a board.
TEST(CommandLine, BoardsAndOptionsInAnyOrder) {
  // Each row gives the words and everything they should set. Short options may be bundled and the
  // last may take a value: "-qo x.txt" is quiet plus an output, and "-o-" carries its value "-" in
  // the same word. A lone "-" is a board. Only the first "--" ends the options, so "a -- -- -q"
  // names the boards "a", "--" and "-q".
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> boards;
    // Empty when the words name no report file; "-" is kept as written.
    std::string output;
    std::string output_dir;
    bool json;
    bool keep_going;
    bool quiet;
  } cases[] = {
      {{}, {}, "", "", false, false, false},
      {{"board"}, {"board"}, "", "", false, false, false},
      {{"-o", "-", "a", "b"}, {"a", "b"}, "-", "", false, false, false},
      {{"a", "-o", "-", "b", "--json"}, {"a", "b"}, "-", "", true, false, false},
      {{"a", "--output-dir", "out", "b"}, {"a", "b"}, "", "out", false, false, false},
      {{"--output-dir=out", "a", "b", "c"}, {"a", "b", "c"}, "", "out", false, false, false},
      {{"a", "--keep-going", "-q"}, {"a"}, "", "", false, true, true},
      {{"--quiet", "-qo", "x.txt"}, {}, "x.txt", "", false, false, true},
      {{"-"}, {"-"}, "", "", false, false, false},
      {{"-o-", "--", "-V", "--json"}, {"-V", "--json"}, "-", "", false, false, false},
      {{"-o", "-", "a", "--", "--", "-q"}, {"a", "--", "-q"}, "-", "", false, false, false},
      {{"--output-dir", "o", "C:\\RA", "boards\\main"},
       {"C:\\RA", "boards\\main"},
       "",
       "o",
       false,
       false,
       false},
  };
  for (const auto& c : cases) {
    const CommandLine line = Parse(c.args);
    const std::string what = Joined(c.args);
    // Stops the test at the first wrong action, since the other fields mean little for a line that
    // was not taken as a report. The parser's own error text goes into the message.
    ASSERT_EQ(line.action, CommandAction::Report) << what << ": " << line.error;
    EXPECT_EQ(Words(line.boards), c.boards) << what;
    EXPECT_EQ(line.options.output, c.output) << what;
    EXPECT_EQ(line.output_dir, c.output_dir) << what;
    // Compares two truth values: a row with false accepts every format but Json.
    EXPECT_EQ(line.options.format == ReportFormat::Json, c.json) << what;
    EXPECT_EQ(line.options.keep_going, c.keep_going) << what;
    EXPECT_EQ(line.quiet, c.quiet) << what;
  }
}

TEST(CommandLine, VersionNamesTheHolderAndTheLicence) {
  const std::string version = VersionText();
  EXPECT_NE(version.find("\nCopyright (C) 2026 The Quillmark authors\n"), std::string::npos)
      << version;
  EXPECT_NE(version.find("\nLicense MIT: "), std::string::npos) << version;
  EXPECT_TRUE(version.ends_with("There is NO WARRANTY, to the extent permitted by law.\n"))
      << version;
}

// Help, version and usage errors: exit code, exact standard output and
// error, and the current directory as it was (an old report byte for byte,
// its time unchanged, nothing new). The board is never read: RA names one
// that does not exist.
TEST(CommandLine, HelpVersionAndUsageErrorsTouchNoFile) {
  // The expected texts come from the functions linked into this test, while the output comes from
  // the real binary, so both must be built from the same sources.
  const std::string usage(UsageText());
  const std::string version = VersionText();
  // The two texts are compared with themselves in effect, so a text that went wrong in both places
  // would pass. Checking how each begins guards against that, and a failure here ends the test
  // before any program is run.
  ASSERT_TRUE(version.starts_with("quillmark 1.00 (")) << version;
  ASSERT_TRUE(usage.starts_with("Usage: quillmark [OPTION]... [BOARD]...\n")) << usage;
  // The rows also fix which answer wins. Help beats version in either order ("-V --help", "-hV")
  // and beats a bad combination ("a b --help"), but an unknown option beats help even when it
  // comes later ("--help --frobnicate"). Repeating "--html" is no conflict with itself; the row
  // with two of them fails on "--utf8". A conflict with "--check" names "--check" first, even for
  // "--utf8 --check".
  const struct {
    std::vector<std::string> args;
    // Either 0 with text on standard output and no errors, or 64 with one error line and no
    // output.
    int exit_code;
    std::string output;
    std::string errors;
  } cases[] = {
      {{"--help"}, 0, usage, ""},
      {{"-h"}, 0, usage, ""},
      {{"/?"}, 0, usage, ""},
      {{"some", "words", "-h"}, 0, usage, ""},
      {{"-q", "-V"}, 0, version, ""},
      {{"--version"}, 0, version, ""},
      {{"-V"}, 0, version, ""},
      {{"-V", "--help"}, 0, usage, ""},
      {{"-hV"}, 0, usage, ""},
      {{"--frobnicate"}, 64, "", SeeHelp("unrecognized option '--frobnicate'")},
      {{"--help", "--frobnicate"}, 64, "", SeeHelp("unrecognized option '--frobnicate'")},
      {{"-x"}, 64, "", SeeHelp("invalid option -- 'x'")},
      {{"-hx"}, 64, "", SeeHelp("invalid option -- 'x'")},
      {{"--help=x"}, 64, "", SeeHelp("option '--help' doesn't allow an argument")},
      {{"--version="}, 64, "", SeeHelp("option '--version' doesn't allow an argument")},
      {{"-o"}, 64, "", SeeHelp("option requires an argument -- 'o'")},
      {{"--output"}, 64, "", SeeHelp("option '--output' requires a file name")},
      {{"--output="}, 64, "", SeeHelp("option '--output' requires a file name")},
      {{"--output-dir"}, 64, "", SeeHelp("option '--output-dir' requires a directory name")},
      {{"--keep-going=yes"}, 64, "", SeeHelp("option '--keep-going' doesn't allow an argument")},
      {{"a", "b"},
       64,
       "",
       SeeHelp("several boards need '--output-dir DIR' or '-o -' for their reports")},
      {{"a", "--", "b"},
       64,
       "",
       SeeHelp("several boards need '--output-dir DIR' or '-o -' for their reports")},
      // The number of boards is known only once the tree is walked.
      {{"-r", "a"},
       64,
       "",
       SeeHelp("option '--recursive' needs '--output-dir DIR' or '-o -' for its reports")},
      {{"--recursive", "-o", "r.txt", "a"},
       64,
       "",
       SeeHelp("option '--recursive' needs '--output-dir DIR' or '-o -' for its reports")},
      {{"a", "b", "-o", "all.txt"},
       64,
       "",
       SeeHelp("several boards cannot share one report file 'all.txt': use '--output-dir DIR' or "
               "'-o -'")},
      {{"--output-dir", "out", "-o", "-"},
       64,
       "",
       SeeHelp("options '--output' and '--output-dir' cannot be used together")},
      {{"a", "-o", "x", "--output-dir=out"},
       64,
       "",
       SeeHelp("options '--output' and '--output-dir' cannot be used together")},
      {{"a", "b", "--help"}, 0, usage, ""},
      // A check's findings of every board go to one stream.
      {{"--check", "--output-dir", "out", "a"},
       64,
       "",
       SeeHelp("options '--check' and '--output-dir' cannot be used together: the findings of "
               "every board go to standard output or '-o FILE'")},
      {{"--check=all"}, 64, "", SeeHelp("option '--check' doesn't allow an argument")},
      {{"--check", "-h"}, 0, usage, ""},
      {{"--check", "--html", "a"},
       64,
       "",
       SeeHelp("options '--check' and '--html' cannot be used together: each chooses what is "
               "written")},
      {{"--utf8", "--check"},
       64,
       "",
       SeeHelp("options '--check' and '--utf8' cannot be used together: each chooses what is "
               "written")},
      {{"--json", "--html"},
       64,
       "",
       SeeHelp("options '--json' and '--html' cannot be used together: each chooses the "
               "report's format")},
      {{"--utf8", "a", "--json"},
       64,
       "",
       SeeHelp("options '--utf8' and '--json' cannot be used together: each chooses the "
               "report's format")},
      {{"--html", "--html", "--utf8"},
       64,
       "",
       SeeHelp("options '--html' and '--utf8' cannot be used together: each chooses the "
               "report's format")},
      {{"--html", "-o", "-", "a", "b"},
       64,
       "",
       SeeHelp("several boards cannot share one page on standard output: use '--output-dir "
               "DIR'")},
      {{"-r", "--html", "-o-", "a"},
       64,
       "",
       SeeHelp("several boards cannot share one page on standard output: use '--output-dir "
               "DIR'")},
      {{"--html=yes"}, 64, "", SeeHelp("option '--html' doesn't allow an argument")},
      {{"--no-environment=1"},
       64,
       "",
       SeeHelp("option '--no-environment' doesn't allow an argument")},
  };
  for (const auto& c : cases) {
    std::string what = "quillmark";
    for (const std::string& arg : c.args) {
      what += " " + arg;
    }
    // A new directory for each row, so nothing that one run leaves can hide or cause a difference
    // in the next.
    TempDir work;
    const fs::path report = work / "RACONFIG.TXT";
    board::WriteFileBytes(report, std::vector<std::uint8_t>{'o', 'l', 'd', '\r', '\n'});
    // The time is set far back so that rewriting the file shows even if the same bytes were
    // written again: the new time would be about 400 days later.
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(report, old_time);

    // The temporary directory is the working directory, so relative names in the rows, such as
    // "out", "r.txt" and "all.txt", would be created there and seen by the last check.
    const ProgramResult result =
        RunProgram(testing::QuillmarkBinary(), c.args, {"RA=" + (work / "no-board").string()},
                   work.path(), 20);
    EXPECT_EQ(result.exit_code, c.exit_code) << what;
    EXPECT_EQ(result.output, c.output) << what;
    EXPECT_EQ(result.errors, c.errors) << what;
    EXPECT_EQ(ReadFileText(report), "old\r\n") << what;
    EXPECT_EQ(fs::last_write_time(report), old_time) << what;
    // Compares the whole list of names, so an extra file or folder fails just as a missing old
    // report does.
    EXPECT_EQ(Entries(work.path()), std::set<std::string>{"RACONFIG.TXT"}) << what;
  }
}

// After a stop, one line on standard error names the file and the reason;
// after a complete run standard error stays empty.
class StopLineTest : public ::testing::Test {
 protected:
  // Board and work directory lie side by side under one temporary directory, so the report is
  // written outside the board and each can be removed without touching the other.
  fs::path Board() const { return dir_ / "board"; }
  fs::path Work() const { return dir_ / "work"; }
  // Runs before each test by the framework, and is called again by the loops below once they have
  // removed both directories. It must therefore work from nothing and keep no state besides the
  // files.
  void SetUp() override {
    board::SampleBoard().WriteTo(Board());
    fs::create_directories(Work());
  }
  // Runs the program through a shell so that a test can set a limit first. The word after the
  // command string becomes $0, which is quoted, so a path with spaces stays whole. With exec the
  // program replaces the shell: it inherits the limit, and the exit code is its own. A prefix has
  // to end in a separator such as "&& ". No board is given as a word; it comes from RA.
  ProgramResult Run(const std::string& shell_prefix = "") {
    return RunProgram("/bin/sh",
                      {"-c", shell_prefix + "exec \"$0\"", testing::QuillmarkBinary().string()},
                      {"RA=" + Board().string()}, Work(), 20);
  }

  TempDir dir_;
};

TEST_F(StopLineTest, NoneAfterACompleteRun) {
  const ProgramResult result = Run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.errors, "");
}

// A file that is not there is named by the upper-case name the report
// uses, in the board directory, whatever spelling was looked for.
TEST_F(StopLineTest, AMissingFileIsNamedAsTheReportNamesIt) {
  // The exit code depends on the file, but not one to one: PROTOCOL.RA and EVENTS.RA both give 5.
  const struct {
    const char* name;
    int exit_code;
  } cases[] = {
      {"CONFIG.RA", 3}, {"MESSAGES.RA", 7}, {"FILES.RA", 6}, {"PROTOCOL.RA", 5}, {"EVENTS.RA", 5},
  };
  for (const auto& c : cases) {
    // The row before deleted a file and may have left a report, so both directories are rebuilt.
    // Otherwise the second row would still lack CONFIG.RA and stop there with 3 instead of 7.
    fs::remove_all(Board());
    fs::remove_all(Work());
    SetUp();
    fs::remove(Board() / c.name);
    const ProgramResult result = Run();
    EXPECT_EQ(result.exit_code, c.exit_code) << c.name;
    EXPECT_EQ(result.errors,
              "quillmark: " + Board().string() + "/" + c.name + ": No such file or directory\n")
        << c.name;
  }
}

TEST_F(StopLineTest, EachStopKindGivesItsPathAndReason) {
  // Taken once for the whole table. The paths stay right when the board is rebuilt, because it
  // returns to the same place under the same temporary directory.
  const std::string config = (Board() / "CONFIG.RA").string();
  const std::string files = (Board() / "FILES.RA").string();
  const struct {
    const char* what;
    // Held as a function because the table is built before the loop rebuilds the board; a change
    // made at once would be undone. The captures are references, which is fine as the table is
    // used only inside this test.
    std::function<void()> prepare;
    // In the 512-byte units of POSIX, "ulimit -f 8" allows 4096 bytes, so the sample report has to
    // be longer than that. Writing past the limit raises SIGXFSZ, which by default kills the
    // process, so the expected message and exit code need a program that does not leave that
    // signal at its default.
    std::string shell_prefix;
    // A short CONFIG.RA gives 100. A report that opens but fails while being written gives 101, as
    // with /dev/full, where opening works and writing reports a full disk. A report that cannot be
    // opened at all, such as a directory, gives 1.
    int exit_code;
    std::string errors;
  } cases[] = {
      {"CONFIG.RA one byte short", [&] { fs::resize_file(config, 3185); }, "", 100,
       "quillmark: " + config + ": file is shorter than its records (3185 of 3186 bytes)\n"},
      {"CONFIG.RA empty", [&] { fs::resize_file(config, 0); }, "", 100,
       "quillmark: " + config + ": file is shorter than its records (0 of 3186 bytes)\n"},
      {"FILES.RA a directory",
       [&] {
         // The file has to go first, since a directory cannot be created under a name that a
         // regular file holds.
         fs::remove(files);
         fs::create_directory(files);
       },
       "", 6, "quillmark: " + files + ": not a regular file\n"},
      {"the report on a full disk",
       [&] { fs::create_symlink("/dev/full", Work() / "RACONFIG.TXT"); }, "", 101,
       "quillmark: RACONFIG.TXT: No space left on device\n"},
      {"the report over the file size limit", [] {}, "ulimit -f 8 && ", 101,
       "quillmark: RACONFIG.TXT: File too large\n"},
      {"the report a directory", [&] { fs::create_directory(Work() / "RACONFIG.TXT"); }, "", 1,
       "quillmark: RACONFIG.TXT: Is a directory\n"},
  };
  for (const auto& c : cases) {
    fs::remove_all(Board());
    fs::remove_all(Work());
    SetUp();
    // Must follow SetUp, which has just written a whole board and an empty work directory for it
    // to spoil.
    c.prepare();
    const ProgramResult result = Run(c.shell_prefix);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.what << "\n" << result.output;
    EXPECT_EQ(result.errors, c.errors) << c.what;
  }
}

TEST_F(StopLineTest, AReportDirectoryThatMayNotBeWrittenGivesTheSystemsReason) {
  // Permission bits do not stop root, so the report would be written and the test would fail for
  // no fault of the program.
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may write any directory";
  }
  // Replaces all the bits. The program can still enter and list the directory, but cannot create a
  // file in it.
  fs::permissions(Work(), fs::perms::owner_read | fs::perms::owner_exec);
  const ProgramResult result = Run();
  // Put back right after the run and before the checks, so the directory can be written and
  // removed again whatever they find.
  fs::permissions(Work(), fs::perms::owner_all);
  // The same code as for a directory in the report's place: in both cases the report could not be
  // opened.
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.errors, "quillmark: RACONFIG.TXT: Permission denied\n");
}

}  // namespace
}  // namespace quillmark
