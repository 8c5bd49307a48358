// Boards named on the command line, on the real binary: one board as RA
// would name it, several in one run with an output directory or on
// standard output, and the screen of such a run.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "areas/message_area_fields.h"
#include "boards/board_builder.h"
#include "json_check.h"
#include "program_runner.h"
#include "report_text.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::ReadFileText;
using testing::RunProgram;

constexpr std::string_view kEnvironmentTitle = " ENVIRONMENT & SYSTEM SETTINGS";

// The report up to its environment section, which lists the environment as
// it is; the one stamp before it (none in the text report) cannot differ.
std::string BeforeEnvironment(const std::string& report) {
  const std::size_t at = testing::TitlePosition(report, kEnvironmentTitle);
  return at == std::string::npos ? report : report.substr(0, at);
}

class BoardsTest : public ::testing::Test {
 protected:
  fs::path Board(const std::string& name) const { return dir_ / "boards" / name; }
  fs::path Work() const { return dir_ / "work"; }
  void SetUp() override { fs::create_directories(Work()); }
  fs::path WriteBoard(const std::string& name) {
    board::SampleBoard().WriteTo(Board(name));
    return Board(name);
  }
  ProgramResult Run(const std::vector<std::string>& args, std::vector<std::string> environment = {},
                    int timeout = 30) {
    return RunProgram(testing::QuillmarkBinary(), args, environment, Work(), timeout);
  }
  std::string Report(const std::string& name = "RACONFIG.TXT") const {
    return ReadFileText(Work() / name);
  }

  testing::TempDir dir_;
};

// `quillmark DIR` reports as `RA=DIR quillmark` does: the RA line shows
// DIR, the screen says RA was located, the board is DIR's; the listing
// shows the environment as it is.
TEST_F(BoardsTest, OneBoardAsAnOperandReportsAsRaWould) {
  const std::string board = WriteBoard("main").string();
  // A second board, which RA names in one case: without EVENTS.RA, so a
  // run that read it would stop.
  fs::remove(WriteBoard("other") / "EVENTS.RA");

  const ProgramResult reference = Run({}, {"RA=" + board});
  ASSERT_EQ(reference.exit_code, 0) << reference.errors;
  const std::string expected = BeforeEnvironment(Report());
  ASSERT_NE(expected.find("RA Environment Variable : " + board + "\r\n"), std::string::npos);

  const struct {
    const char* what;
    std::vector<std::string> environment;
    std::vector<std::string> args;
    std::string listed_ra;
  } cases[] = {
      {"RA unset", {}, {board}, ""},
      {"RA naming another board",
       {"RA=" + Board("other").string()},
       {board},
       "\r\n RA=" + Board("other").string() + "\r\n"},
      {"after --", {}, {"--", board}, ""},
      {"among options", {}, {"-o", "r.txt", board, "-o", "RACONFIG.TXT"}, ""},
  };
  for (const auto& c : cases) {
    const ProgramResult result = Run(c.args, c.environment);
    EXPECT_EQ(result.exit_code, 0) << c.what << "\n" << result.errors;
    EXPECT_EQ(result.errors, "") << c.what;
    EXPECT_NE(result.output.find(" \xE2\x96\xA0 - RA Environment Variable Located\n"),
              std::string::npos)
        << c.what << "\n"
        << result.output;
    const std::string report = Report();
    EXPECT_TRUE(testing::SameText(BeforeEnvironment(report), expected)) << c.what;
    const std::string listing = testing::SectionText(report, kEnvironmentTitle);
    if (c.listed_ra.empty()) {
      EXPECT_EQ(listing.find("\r\n RA="), std::string::npos) << c.what;
    } else {
      EXPECT_NE(listing.find(c.listed_ra), std::string::npos) << c.what << "\n" << listing;
    }
  }
}

// Three boards below an output directory, one without EVENTS.RA: three
// reports at the boards' paths, the stop line and the summary, the
// stopped board's exit code.
TEST_F(BoardsTest, ThreeBoardsWithAnOutputDirectory) {
  const fs::path a = WriteBoard("a");
  const fs::path b = WriteBoard("b");
  const fs::path c = WriteBoard("c");
  fs::remove(b / "EVENTS.RA");
  const ProgramResult result = Run({"--output-dir", "out", a.string(), b.string(), c.string()});
  EXPECT_EQ(result.exit_code, 5);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors,
            "quillmark: " + b.string() +
                "/EVENTS.RA: No such file or directory\n"
                "quillmark: 3 boards: 2 complete, 0 complete with gaps, 1 stopped\n");
  const auto below = [&](const fs::path& board) {
    return Work() / "out" / fs::canonical(board).relative_path() / "RACONFIG.TXT";
  };
  for (const fs::path& board : {a, b, c}) {
    ASSERT_TRUE(fs::exists(below(board))) << below(board);
  }
  const std::string complete = ReadFileText(below(a));
  EXPECT_NE(complete.find(" Processing Completed At "), std::string::npos);
  EXPECT_NE(ReadFileText(below(c)).find(" Processing Completed At "), std::string::npos);
  const std::string stopped = ReadFileText(below(b));
  EXPECT_EQ(stopped.find(" Processing Completed At "), std::string::npos);
  EXPECT_NE(stopped.find(" FILES / EXTERNAL PROTOCOLS"), std::string::npos);
  // Nothing else is written: no report in the working directory.
  EXPECT_FALSE(fs::exists(Work() / "RACONFIG.TXT"));
}

// Two names for one board give one report path, which each run replaces
// whole; links are resolved where the path exists; JSON reports are
// RACONFIG.JSON.
TEST_F(BoardsTest, TwoNamesForOneBoardGiveOneReportPath) {
  const fs::path a = WriteBoard("a");
  fs::create_directory_symlink(dir_ / "boards", dir_ / "linked");
  const std::string names[] = {a.string(), a.string() + "/", (dir_ / "linked" / "a").string(),
                               (dir_ / "boards" / "." / "a" / ".." / "a").string(), "../boards/a"};
  for (const std::string& name : names) {
    fs::remove_all(Work() / "out");
    const ProgramResult result = Run({"--json", "--output-dir=out/", name});
    EXPECT_EQ(result.exit_code, 0) << name << "\n" << result.errors;
    const fs::path report = Work() / "out" / fs::canonical(a).relative_path() / "RACONFIG.JSON";
    EXPECT_TRUE(fs::exists(report)) << name;
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Work() / "out")) {
      files +=
          entry.is_regular_file() && entry.path().filename() != "quillmark-index.jsonl" ? 1 : 0;
    }
    EXPECT_EQ(files, 1u) << name;
  }
}

// RA's board below the output directory when no board is named.
TEST_F(BoardsTest, TheOutputDirectoryServesRasBoardToo) {
  const fs::path a = WriteBoard("a");
  const ProgramResult result = Run({"--output-dir", "out"}, {"RA=" + a.string()});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_TRUE(fs::exists(Work() / "out" / fs::canonical(a).relative_path() / "RACONFIG.TXT"));
}

// A directory that cannot be made: that board's report cannot be created
// (exit 1), the next board is still reported.
TEST_F(BoardsTest, AnOutputDirectoryThatCannotBeMadeStopsThatBoardOnly) {
  const fs::path a = WriteBoard("a");
  const fs::path b = WriteBoard("b");
  board::WriteFileBytes(Work() / "out", std::vector<std::uint8_t>{'x'});
  const ProgramResult result = Run({"--output-dir", "out", a.string(), b.string()});
  EXPECT_EQ(result.exit_code, 1);
  const std::string report_a = "out" + fs::canonical(a).string() + "/RACONFIG.TXT";
  const std::string report_b = "out" + fs::canonical(b).string() + "/RACONFIG.TXT";
  EXPECT_EQ(result.errors,
            "quillmark: " + report_a + ": Not a directory\nquillmark: " + report_b +
                ": Not a directory\n" +
                "quillmark: out/quillmark-index.jsonl: Not a directory\n"
                "quillmark: 2 boards: 0 complete, 0 complete with gaps, 2 stopped\n");
}

// Several boards on standard output: text reports back to back, each as a
// single run writes it.
TEST_F(BoardsTest, SeveralTextReportsOnStandardOutput) {
  const fs::path a = WriteBoard("a");
  const fs::path b = WriteBoard("b");
  const ProgramResult one = Run({"-o", "-", a.string()});
  ASSERT_EQ(one.exit_code, 0);
  const ProgramResult both = Run({"-o", "-", a.string(), b.string()});
  ASSERT_EQ(both.exit_code, 0) << both.errors;
  EXPECT_EQ(both.errors, "");
  const std::string header = "\r\n RemoteAccess 1.0x Quillmark 1.00 \r\n";
  ASSERT_TRUE(one.output.starts_with(header));
  const std::size_t second = both.output.find(header, 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_TRUE(testing::SameText(BeforeEnvironment(both.output.substr(0, second)),
                                BeforeEnvironment(one.output)));
  std::string expected_b = BeforeEnvironment(one.output);
  const std::string ra_a = "RA Environment Variable : " + a.string();
  expected_b.replace(expected_b.find(ra_a), ra_a.size(), "RA Environment Variable : " + b.string());
  EXPECT_TRUE(testing::SameText(BeforeEnvironment(both.output.substr(second)), expected_b));
  // The first report is whole, footer included, before the second begins.
  EXPECT_TRUE(both.output.substr(0, second).ends_with("\r\n\r\n"));
  EXPECT_NE(both.output.substr(0, second).rfind(" Processing Completed At "), std::string::npos);
}

// With --json, JSON Lines: one compact document a line, each strict JSON
// naming its board.
TEST_F(BoardsTest, JsonLinesOnStandardOutput) {
  std::vector<std::string> args = {"--json", "-o", "-"};
  for (const char* name : {"a", "b", "c"}) {
    args.push_back(WriteBoard(name).string());
  }
  fs::remove(Board("c") / "PROTOCOL.RA");
  const ProgramResult result = Run(args);
  EXPECT_EQ(result.exit_code, 5);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < result.output.size();) {
    const std::size_t end = result.output.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the last line has its line end";
    lines.push_back(result.output.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 3u) << result.output.substr(0, 400);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    fuzzing::JsonTree document;
    ASSERT_TRUE(fuzzing::StrictJsonReader(lines[i]).Read(document)) << lines[i].substr(0, 200);
    const std::string board = args[3 + i];
    const fuzzing::JsonTree* named = document.Find("board");
    if (named == nullptr) {
      named = document.Find("ra");  // the RA line's value, which names the board
    }
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->text, board);
    EXPECT_EQ(document.Find("stopped") != nullptr &&
                  document.Find("stopped")->type != fuzzing::JsonTree::Type::Null,
              i == 2)
        << i;
    // No whitespace outside strings: the line is its own compact form.
    bool in_string = false;
    bool escaped = false;
    for (const char ch : lines[i]) {
      if (in_string) {
        in_string = escaped || ch != '"';
        escaped = !escaped && ch == '\\';
      } else {
        ASSERT_TRUE(ch != ' ' && ch != '\t' && ch != '\r') << i;
        in_string = ch == '"';
      }
    }
  }
}

// -q: nothing on the screen; a stop still has its line on standard error.
TEST_F(BoardsTest, QuietShowsNothing) {
  const fs::path a = WriteBoard("a");
  const ProgramResult complete = Run({"-q", a.string()});
  EXPECT_EQ(complete.exit_code, 0);
  EXPECT_EQ(complete.output, "");
  EXPECT_EQ(complete.errors, "");
  EXPECT_NE(Report().find(" Processing Completed At "), std::string::npos);

  fs::resize_file(a / "FILES.RA", 10);
  const ProgramResult stopped = Run({"--quiet", a.string()});
  EXPECT_EQ(stopped.exit_code, 100);
  EXPECT_EQ(stopped.output, "") << "no runtime-error line either";
  EXPECT_EQ(stopped.errors,
            "quillmark: " + a.string() +
                "/FILES.RA: file is shorter than its records (10 of 25200 bytes)\n");
}

// --keep-going without EVENTS.RA and without MESSAGES.RA: the sections that
// need them have their title and one line, every other section is as in
// the complete report, the footer follows; the stop lines name both files,
// the exit code is the first file's.
TEST_F(BoardsTest, KeepGoingWritesEverySectionAndTheFooter) {
  const fs::path a = WriteBoard("a");
  const ProgramResult complete = Run({a.string()});
  ASSERT_EQ(complete.exit_code, 0);
  const std::string full = Report();
  std::string expected = testing::WithoutFooter(full);
  const auto unavailable = [&](std::string_view title, const std::string& file) {
    const std::string section = testing::SectionText(expected, title);
    ASSERT_FALSE(section.empty()) << title;
    const std::string replaced = std::string(title) + "\r\n " + std::string(title.size() - 1, '=') +
                                 "\r\n\r\n ** " + file +
                                 " Could Not Be Read: No such file or directory **\r\n\r\n";
    expected.replace(expected.find(section), section.size(), replaced);
  };
  unavailable(" MESSAGES / MESSAGE AREAS", "MESSAGES.RA");
  unavailable(" MESSAGES / DEFAULT COMBINED SETTINGS", "MESSAGES.RA");
  unavailable(" EVENTS", "EVENTS.RA");
  fs::remove(a / "EVENTS.RA");
  fs::remove(a / "MESSAGES.RA");

  const ProgramResult result = Run({"--keep-going", a.string()});
  EXPECT_EQ(result.exit_code, 7);
  EXPECT_EQ(result.errors, "quillmark: " + a.string() +
                               "/MESSAGES.RA: No such file or directory\nquillmark: " + a.string() +
                               "/EVENTS.RA: No such file or directory\n");
  const std::string report = Report();
  EXPECT_TRUE(testing::SameText(testing::WithoutFooter(report), expected));
  EXPECT_NE(report.find(" Processing Completed At "), std::string::npos);
  // The screen shows each file's error line and goes on to the end.
  for (const char* line : {"\n \xE2\x96\xA0 ERROR - Could Not Open MESSAGES.RA\n",
                           "\n \xE2\x96\xA0 ERROR - Could Not Open EVENTS.RA\n"}) {
    EXPECT_NE(result.output.find(line), std::string::npos) << line << result.output;
  }
  EXPECT_NE(result.output.find("\n Processing Completed At "), std::string::npos);
}

// A short record file with --keep-going: its reason, its exit code, the
// runtime-error line on the screen, and the run goes on.
TEST_F(BoardsTest, KeepGoingPastAShortFile) {
  const fs::path a = WriteBoard("a");
  fs::resize_file(a / "PROTOCOL.RA", 550);
  const ProgramResult result = Run({"--keep-going", a.string()});
  EXPECT_EQ(result.exit_code, 100);
  EXPECT_EQ(result.errors, "quillmark: " + a.string() +
                               "/PROTOCOL.RA: file is shorter than its records (550 of 8250 "
                               "bytes)\n");
  const std::string report = Report();
  EXPECT_NE(report.find(" FILES / EXTERNAL PROTOCOLS\r\n ==========================\r\n\r\n"
                        " ** PROTOCOL.RA Could Not Be Read: file is shorter than its records "
                        "(550 of 8250 bytes) **\r\n\r\n EVENTS\r\n"),
            std::string::npos);
  EXPECT_NE(report.find(" Processing Completed At "), std::string::npos);
  EXPECT_NE(result.output.find("Runtime error 100 at 0006:0020."), std::string::npos)
      << result.output;
  // CONFIG.RA still stops the run.
  fs::remove(a / "CONFIG.RA");
  EXPECT_EQ(Run({"--keep-going", a.string()}).exit_code, 3);
}

// The same in JSON: a complete document in which each such section is null
// and the document's "unavailable" holds {"file", "path", "reason"} under
// its key, every other section as the complete document has it.
TEST_F(BoardsTest, KeepGoingInJson) {
  const fs::path a = WriteBoard("a");
  const ProgramResult complete = Run({"--json", "-o", "-", a.string()});
  ASSERT_EQ(complete.exit_code, 0);
  fuzzing::JsonTree full;
  ASSERT_TRUE(fuzzing::StrictJsonReader(complete.output).Read(full));
  fs::remove(a / "EVENTS.RA");
  fs::remove(a / "MESSAGES.RA");
  const ProgramResult result = Run({"--keep-going", "--json", "-o", "-", a.string()});
  EXPECT_EQ(result.exit_code, 7);
  fuzzing::JsonTree document;
  ASSERT_TRUE(fuzzing::StrictJsonReader(result.output).Read(document)) << result.output;
  const fuzzing::JsonTree* sections = document.Find("sections");
  const fuzzing::JsonTree* full_sections = full.Find("sections");
  ASSERT_TRUE(sections != nullptr && full_sections != nullptr);
  EXPECT_EQ(sections->keys, full_sections->keys);
  const struct {
    const char* key;
    std::string file;
  } missing[] = {{"messages_message_areas", "MESSAGES.RA"},
                 {"messages_default_combined_settings", "MESSAGES.RA"},
                 {"events", "EVENTS.RA"}};
  const fuzzing::JsonTree* why = document.Find("unavailable");
  ASSERT_NE(why, nullptr);
  EXPECT_EQ(why->keys, (std::vector<std::string>{"messages_message_areas",
                                                 "messages_default_combined_settings", "events"}));
  for (const auto& m : missing) {
    const fuzzing::JsonTree* section = sections->Find(m.key);
    ASSERT_NE(section, nullptr) << m.key;
    EXPECT_EQ(section->type, fuzzing::JsonTree::Type::Null) << m.key;
    ASSERT_NE(why->Find(m.key), nullptr) << m.key;
    const fuzzing::JsonTree& unavailable = *why->Find(m.key);
    ASSERT_EQ(unavailable.keys, (std::vector<std::string>{"file", "path", "reason"})) << m.key;
    EXPECT_EQ(unavailable.items[0].text, m.file);
    EXPECT_EQ(unavailable.items[1].text, a.string() + "/" + m.file);
    EXPECT_EQ(unavailable.items[2].text, "No such file or directory");
  }
  const fuzzing::JsonTree* completed = document.Find("completed");
  ASSERT_NE(completed, nullptr);
  EXPECT_EQ(completed->type, fuzzing::JsonTree::Type::String);
  const fuzzing::JsonTree* stopped = document.Find("stopped");
  EXPECT_TRUE(stopped == nullptr || stopped->type == fuzzing::JsonTree::Type::Null);
}

// Several boards and -q: the stop lines alone on standard error, no
// summary, nothing on standard output.
TEST_F(BoardsTest, QuietBoardsKeepTheirStopLinesOnly) {
  const fs::path a = WriteBoard("a");
  const fs::path b = WriteBoard("b");
  fs::remove(a / "FILES.RA");
  const ProgramResult result = Run({"-q", "--output-dir", "out", a.string(), b.string()});
  EXPECT_EQ(result.exit_code, 6);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "quillmark: " + a.string() + "/FILES.RA: No such file or directory\n");
}

// The program on a pseudo-terminal as its standard input, output and
// error; what the terminal received, and the exit code.
struct PtyResult {
  std::string output;
  int exit_code = -1;
  double seconds = 0;
};

PtyResult RunOnPty(const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, const fs::path& directory) {
  PtyResult result;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    return result;
  }
  const std::string slave_name = ptsname(master);
  const std::string program = testing::QuillmarkBinary().string();
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_text) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> env_text = environment;
  std::vector<char*> envp;
  for (std::string& entry : env_text) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);
    ioctl(slave, TIOCSCTTY, 0);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(slave, TIOCSWINSZ, &size);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(master);
    if (chdir(directory.c_str()) != 0) {
      _exit(126);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  char buffer[4096];
  while (true) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 30000) <= 0) {
      break;
    }
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) {
      break;  // EIO once the last holder of the terminal has gone
    }
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  waitpid(child, &status, 0);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(master);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Nine boards at a terminal: no panels and no pauses; standard error, the
// same terminal, shows one progress line redrawn in place and cleared at
// the end. With panels the nine runs would pause 1.4 s each.
TEST_F(BoardsTest, NineBoardsOnATerminalShowOneProgressLine) {
  std::vector<std::string> args = {"--output-dir", "out"};
  std::string expected;
  for (int i = 1; i <= 9; ++i) {
    const std::string name = "b" + std::to_string(i);
    board::SampleBoard().WriteTo(Work() / name);
    args.push_back(name);
    expected += "\r[" + std::to_string(i) + "/9] " + name;
  }
  expected += "\r        \r";
  const PtyResult result = RunOnPty(args, {"TERM=xterm", "PATH=/usr/bin:/bin"}, Work());
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, expected);
  EXPECT_LT(result.seconds, 9 * 1.4);
  for (int i = 1; i <= 9; ++i) {
    const fs::path report = Work() / "out" /
                            fs::canonical(Work() / ("b" + std::to_string(i))).relative_path() /
                            "RACONFIG.TXT";
    EXPECT_TRUE(fs::exists(report)) << report;
  }
}

// A stop line on the terminal starts in the first column, after the
// progress line is cleared; the summary follows the last board.
TEST_F(BoardsTest, AStopLineOnATerminalClearsTheProgressLineFirst) {
  board::SampleBoard().WriteTo(Work() / "b1");
  board::SampleBoard().WriteTo(Work() / "b2");
  fs::remove(Work() / "b1" / "MESSAGES.RA");
  const PtyResult result =
      RunOnPty({"-o", "/dev/null", "b1", "--output-dir", "out", "b2"}, {"TERM=xterm"}, Work());
  EXPECT_EQ(result.exit_code, 64) << result.output;
  const PtyResult stopped = RunOnPty({"--output-dir", "out", "b1", "b2"}, {"TERM=xterm"}, Work());
  EXPECT_EQ(stopped.exit_code, 7);
  EXPECT_EQ(stopped.output,
            "\r[1/2] b1\r        \rquillmark: b1/MESSAGES.RA: No such file or directory\r\n"
            "\r[2/2] b2\r        \rquillmark: 2 boards: 1 complete, 0 complete with gaps, 1 "
            "stopped\r\n");
}

// A check of several boards on a terminal: no panels; the progress line on
// standard error is cleared before a board's findings, which land in the
// first column, and redrawn for the next board.
TEST_F(BoardsTest, ACheckOnATerminalShowsTheProgressLineBetweenFindings) {
  for (const char* name : {"b1", "b2", "b3"}) {
    board::Board b = board::SampleBoard();
    if (std::string_view(name) == "b2") {
      b.MessageArea(1).Set(message_area_field::MailType, 9);
    }
    b.WriteTo(Work() / name);
  }
  const PtyResult result = RunOnPty({"--check", "b1", "b2", "b3"}, {"TERM=xterm"}, Work());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output,
            "\r[1/3] b1\r[2/3] b2\r        \rb2: MESSAGES.RA: area 1: type_of_mail: no word for "
            "byte 9\r\n\r[3/3] b3\r        \r");
}

}  // namespace
}  // namespace quillmark
