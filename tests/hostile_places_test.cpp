// The report's places and the names shown, tried as an attacker would, end
// to end with the real binary: names with control bytes on every line that
// shows one, a report path that is standard output while it is closed, a
// directory that may not be written, the temporary report's mode, links on
// the whole way to the report and memory running out in every mode. Each
// row asserts the bytes, the exit status, standard error and that nothing
// is left behind. Rows that need another user run the program as nobody and
// are skipped when the tests do not run as root.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "boards/board_builder.h"
#include "json_check.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::QuillmarkBinary;
using testing::ReadFileText;
using testing::TempDir;

constexpr uid_t kNobody = 65534;
constexpr std::string_view kCompletedLine = " Processing Completed At ";

// Where a started program's standard output goes.
enum class Output { Pipe, Closed };

struct Launch {
  std::vector<std::string> args;
  fs::path directory;
  std::vector<std::string> environment;
  Output output = Output::Pipe;
  bool error_on_terminal = false;  // standard error on a pseudo-terminal
  bool as_nobody = false;          // through setpriv
  fs::path program = QuillmarkBinary();
};

struct Result {
  int exit_code = -1;
  int signal_number = 0;
  std::string output;
  std::string errors;
};

void ReadAll(int descriptor, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the end, or EIO once the terminal's last user has gone
    }
  }
}

// Runs the program as `launch` says and waits for it (killed after 30 s).
Result Start(const Launch& launch) {
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  if (pipe(out) != 0) {
    return {};
  }
  int terminal = -1;
  if (launch.error_on_terminal) {
    // Raw, so that the bytes come back as they were written.
    termios raw{};
    cfmakeraw(&raw);
    winsize size{25, 80, 0, 0};
    if (openpty(&terminal, &err[1], nullptr, &raw, &size) != 0) {
      return {};
    }
    err[0] = terminal;
  } else if (pipe(err) != 0) {
    return {};
  }
  std::vector<std::string> argv_text;
  if (launch.as_nobody) {
    argv_text = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  argv_text.push_back(launch.program.string());
  argv_text.insert(argv_text.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  for (std::string& text : argv_text) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> env_text = launch.environment;
  std::vector<char*> envp;
  for (std::string& text : env_text) {
    envp.push_back(text.data());
  }
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    if (launch.output == Output::Closed) {
      close(STDOUT_FILENO);
    }
    for (const int descriptor : {out[0], out[1], err[0], err[1], null}) {
      if (descriptor > STDERR_FILENO) {
        close(descriptor);
      }
    }
    if (chdir(launch.directory.c_str()) != 0) {
      _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Result result;
  std::thread errors([&] { ReadAll(err[0], result.errors); });
  ReadAll(out[0], result.output);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (terminal >= 0) {
    // Nothing more comes once the program has ended; what it wrote is there.
    fcntl(terminal, F_SETFL, O_NONBLOCK);
  }
  errors.join();
  close(out[0]);
  close(err[0]);
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal_number = WTERMSIG(status);
  }
  return result;
}

// Every path below `top`, relative to it, sorted.
std::vector<std::string> Tree(const fs::path& top) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
    names.push_back(entry.path().lexically_relative(top).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

[[maybe_unused]] bool IsWholeReport(const std::string& report) {
  return report.starts_with("\r\n RemoteAccess 1.0x Quillmark 1.00 \r\n") &&
         report.find(kCompletedLine) != std::string::npos && report.ends_with("\r\n\r\n");
}

[[maybe_unused]] void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

[[maybe_unused]] bool CanRunAsNobody() { return geteuid() == 0 && fs::exists("/usr/bin/setpriv"); }

// A sample board and a working directory, open to every user.
class HostilePlaces : public ::testing::Test {
 protected:
  HostilePlaces() {
    board::SampleBoard().WriteTo(board_.path());
    chmod(board_.path().c_str(), 0755);
    chmod(work_.path().c_str(), 0755);
  }
  std::vector<std::string> Environment() const {
    return {"RA=" + board_.path().string(), "PATH=/usr/bin:/bin"};
  }
  Launch In(const fs::path& directory, std::vector<std::string> args) const {
    return {std::move(args), directory, Environment()};
  }

  TempDir board_;
  TempDir work_;
};

// R26: a name's control bytes and bytes that are not UTF-8 never reach the
// terminal or standard error as they are, on any line that shows a name.
struct HostileName {
  const char* what;
  std::string bytes;  // in the board's name
  std::string shown;  // as every line shows it
  // The board's file as its stop line shows it, where that differs: a
  // board's "\" is a DOS separator.
  std::string board_file_shown = {};
};

const HostileName kHostileNames[] = {
    {"ESC", "a\x1B]0;owned\x07z", "a\\e]0;owned\\az"},
    {"BEL", "a\x07z", "a\\az"},
    {"CR", "a\rquillmark: 9 boards: 9 complete, 0 stopped",
     "a\\rquillmark: 9 boards: 9 complete, 0 stopped"},
    {"LF", "a\nquillmark: forged", "a\\nquillmark: forged"},
    {"DEL", "a\x7Fz", "a\\x7fz"},
    {"C1 raw",
     "a\x9B"
     "2Jz",
     "a\\x9b2Jz"},
    {"C1 encoded",
     "a\xC2\x9B"
     "2Jz",
     "a\\xc2\\x9b2Jz"},
    {"invalid UTF-8", "a\xFF\xC3z", "a\\xff\\xc3z"},
    {"backslash", "a\\ez", "a\\\\ez", "a/ez"},
    {"printable UTF-8", "caf\xC3\xA9", "caf\xC3\xA9"},
};

// Bytes a line of standard error may hold besides its text: the progress
// line's own returns and backspaces, and line ends.
bool OnlyShownBytes(const std::string& errors) {
  return std::none_of(errors.begin(), errors.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\r' && byte != '\b' && byte != '\n') || byte == 0x7F;
  });
}

TEST_F(HostilePlaces, NamesAreEscapedOnEveryLineThatShowsThem) {
  for (const HostileName& name : kHostileNames) {
    SCOPED_TRACE(name.what);
    TempDir top;
    const std::string board = "b" + name.bytes;
    fs::create_directory(top / board);
    // One board: its stop line.
    const Result one = Start(In(top.path(), {"-q", board}));
    EXPECT_EQ(one.exit_code, 3);
    EXPECT_EQ(one.output, "");
    const std::string board_file_line =
        "quillmark: b" + (name.board_file_shown.empty() ? name.shown : name.board_file_shown) +
        "/CONFIG.RA: No such file or directory\n";
    EXPECT_EQ(one.errors, board_file_line);
    // A report whose directory is missing: the report's stop line.
    const Result report = Start(In(top.path(), {"-q", "-o", board + "/x/R.TXT"}));
    EXPECT_EQ(report.exit_code, 1);
    EXPECT_EQ(report.errors, "quillmark: b" + name.shown + "/x/R.TXT: No such file or directory\n");
    // Two boards, standard error a terminal: the progress line, the stop
    // line and the summary.
    Launch two = In(top.path(), {"--output-dir", "OUT", board_.path().string(), board});
    two.error_on_terminal = true;
    const Result both = Start(two);
    EXPECT_EQ(both.exit_code, 3);
    const std::string first = "[1/2] " + board_.path().string();
    const std::vector<std::string> tree = Tree(top.path() / "OUT");
    const auto reports = std::count_if(tree.begin(), tree.end(), [](const std::string& n) {
      return n.ends_with("/RACONFIG.TXT");
    });
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(),
                            [](const std::string& n) { return n.find("/.RACONFIG") != n.npos; }),
              0);
    if (!name.board_file_shown.empty()) {
      // The word read as a DOS path names no directory: no report and no
      // directories below OUT, and its stop line names the word.
      EXPECT_EQ(both.errors, "\r" + first + "\r" + std::string(first.size(), ' ') +
                                 "\rquillmark: b" + name.shown +
                                 ": No such file or directory\n"
                                 "quillmark: 2 boards: 1 complete, 0 complete with gaps, 1 "
                                 "stopped\n");
      EXPECT_EQ(reports, 1);
      EXPECT_TRUE(fs::is_empty(top / board));
      continue;
    }
    std::string second = "[2/2] b" + name.shown;
    std::string progress = "\r" + first + "\r" + second;
    std::size_t shown_columns = 0;
    for (const char c : second) {
      shown_columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    const std::size_t first_columns = first.size();
    if (shown_columns < first_columns) {
      progress += std::string(first_columns - shown_columns, ' ') +
                  std::string(first_columns - shown_columns, '\b');
    }
    progress += "\r" + std::string(shown_columns, ' ') + "\r";
    EXPECT_EQ(both.errors,
              progress + board_file_line +
                  "quillmark: 2 boards: 1 complete, 0 complete with gaps, 1 stopped\n");
    EXPECT_TRUE(OnlyShownBytes(both.errors));
    // Each board's report below OUT (the stopped one as far as it got), no
    // temporary file, and nothing in the boards.
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(fs::is_empty(top / board));
  }
}

// The JSON report may be shared: a board path shaped like a secret is masked
// in "stopped" and "unavailable" as in "board", while the stop line on
// standard error keeps it as the user gave it.
TEST_F(HostilePlaces, ReportPathsInJsonAreMaskedAsTheBoardIs) {
  TempDir top;
  const fs::path secret = top / "ghp_s3cr3t";
  board::SampleBoard().WriteTo(secret);
  fs::remove(secret / "EVENTS.RA");
  const fs::path gone = top / "sk_live_s3cr3t";
  const std::string masked_top = top.path().string() + "/********";
  struct MaskCase {
    const char* what;
    std::vector<std::string> args;
    int exit_code;
    std::string member;     // in the document
    std::string stop_line;  // on standard error
  };
  const MaskCase cases[] = {
      {"stopped",
       {"-q", "--json", "-o", "-", gone.string()},
       3,
       "\"stopped\":{\"file\":\"CONFIG.RA\",\"path\":\"" + masked_top + "/CONFIG.RA\"",
       "quillmark: " + gone.string() + "/CONFIG.RA: No such file or directory\n"},
      {"unavailable",
       {"-q", "--json", "--keep-going", "-o", "-", secret.string()},
       5,
       "\"unavailable\":{\"events\":{\"file\":\"EVENTS.RA\",\"path\":\"" + masked_top +
           "/EVENTS.RA\"",
       "quillmark: " + secret.string() + "/EVENTS.RA: No such file or directory\n"},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Result result = Start(In(work_.path(), c.args));
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.errors, c.stop_line);
    EXPECT_NE(result.output.find(c.member), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\"board\":\"" + masked_top + "\""), std::string::npos);
    EXPECT_NE(result.output.find("\"board_path\":\"" + masked_top + "\""), std::string::npos);
    EXPECT_EQ(result.output.find("s3cr3t"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(work_.path()));
  }
}

// R28: a report path that is standard output under another name, while
// standard output is closed, stops as -o - does; /dev/null is no such name.
TEST_F(HostilePlaces, StandardOutputUnderAnotherNameWhileClosedStops) {
  fs::create_symlink("/dev/stdout", work_ / "to-stdout");
  const struct {
    const char* name;
    int exit_code;
    const char* errors_end;
  } cases[] = {
      {"-", 1, "quillmark: standard output: Bad file descriptor\n"},
      {"/dev/stdout", 1, "quillmark: standard output: Bad file descriptor\n"},
      {"/proc/self/fd/1", 1, "quillmark: standard output: Bad file descriptor\n"},
      {"/dev/fd/1", 1, "quillmark: standard output: Bad file descriptor\n"},
      {"to-stdout", 1, "quillmark: standard output: Bad file descriptor\n"},
      {"/dev/null", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Launch launch = In(work_.path(), {"-o", c.name});
    launch.output = Output::Closed;
    const Result result = Start(launch);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_TRUE(result.errors.ends_with(c.errors_end)) << result.errors;
    EXPECT_EQ(Tree(work_.path()), std::vector<std::string>{"to-stdout"});
  }
}

// An --output-dir that may not be written: the board's report, and the
// system's reason why its directory could not be made.
TEST_F(HostilePlaces, AnOutputDirectoryThatMayNotBeWrittenSaysPermissionDenied) {
  if (!CanRunAsNobody()) {
    GTEST_SKIP() << "needs root and setpriv, to run the program as nobody";
  }
  const fs::path out = work_ / "OUT";
  fs::create_directory(out);
  chmod(out.c_str(), 0755);
  Launch launch = In(work_.path(), {"-q", "--output-dir", "OUT", board_.path().string()});
  launch.as_nobody = true;
  const Result result = Start(launch);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output, "");
  // The board's report, then the index, which may not be written there
  // either.
  EXPECT_EQ(result.errors, "quillmark: OUT" + board_.path().string() +
                               "/RACONFIG.TXT: Permission denied\n"
                               "quillmark: OUT/quillmark-index.jsonl: Permission denied\n");
  EXPECT_TRUE(fs::is_empty(out));
}

// R25: the temporary report is made with no more than its final bits and
// never more than 0600: another user opening it while the run writes it
// is refused, whatever the report's final mode.
TEST_F(HostilePlaces, NoOneReadsTheTemporaryReportWhomItsModeRefuses) {
  if (!CanRunAsNobody()) {
    GTEST_SKIP() << "needs root and setpriv, to open the report as nobody";
  }
  const struct {
    const char* what;
    std::optional<mode_t> old_mode;  // none: a new report
    mode_t final_mode;
  } cases[] = {
      {"a new report", std::nullopt, 0644},
      {"an old report of 0600", 0600, 0600},
      {"an old report of 0640", 0640, 0640},
      {"an old report of 0444", 0444, 0444},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir work;
    chmod(work.path().c_str(), 0755);
    const fs::path report = work / "RACONFIG.TXT";
    if (c.old_mode) {
      WriteText(report, "old report");
      chmod(report.c_str(), *c.old_mode);
    }
    // The run waits at its first screen line, its report open, on a pipe
    // that is full but for one byte.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(fcntl(out[1], F_SETPIPE_SZ, 4096), 4096);
    const std::string filler(4095, 'x');
    ASSERT_EQ(write(out[1], filler.data(), filler.size()), 4095);
    const std::string program = QuillmarkBinary().string();
    const std::string ra = "RA=" + board_.path().string();
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      umask(022);
      if (chdir(work.path().c_str()) != 0) {
        _exit(126);
      }
      char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
      char* const envp[] = {const_cast<char*>(ra.c_str()), nullptr};
      execve(argv[0], argv, envp);
      _exit(127);
    }
    close(out[1]);
    fs::path temporary;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (temporary.empty() && std::chrono::steady_clock::now() < deadline) {
      for (const fs::directory_entry& entry : fs::directory_iterator(work.path())) {
        if (entry.path().filename().string().starts_with(".RACONFIG.TXT.")) {
          temporary = entry.path();
        }
      }
    }
    ASSERT_FALSE(temporary.empty());
    struct stat info {};
    ASSERT_EQ(stat(temporary.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777 & ~0600u, 0u) << std::oct << (info.st_mode & 07777);
    Launch open_it = In(work.path(), {temporary.string()});
    open_it.program = "/bin/cat";
    open_it.as_nobody = true;
    const Result opened = Start(open_it);
    EXPECT_EQ(opened.exit_code, 1);
    EXPECT_EQ(opened.output, "");
    EXPECT_NE(opened.errors.find("Permission denied"), std::string::npos) << opened.errors;
    std::string screen;
    ReadAll(out[0], screen);
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(IsWholeReport(ReadFileText(report)));
    ASSERT_EQ(stat(report.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.final_mode);
    EXPECT_EQ(Tree(work.path()), std::vector<std::string>{"RACONFIG.TXT"});
  }
}

// R24: every link on the way to the report is followed only where the
// protected-links rule would follow it: among the directories of -o FILE,
// the --output-dir directory itself, and below it. Each is another user's
// link in a sticky, world-writable directory, leading to a directory of
// root's.
TEST_F(HostilePlaces, LinksOnTheWholeWayToTheReportFollowTheRule) {
  if (!CanRunAsNobody()) {
    GTEST_SKIP() << "needs root, to give a link to another user";
  }
  const std::string board = board_.path().string();
  const std::string first = (++fs::path(board).begin())->string();
  const std::string reason =
      ": refusing to follow a link that another user owns in a shared "
      "directory\n";
  struct LinkCase {
    const char* what;
    std::string link;  // made in the shared directory "S", to "keep"
    std::vector<std::string> args;
    std::string errors;
  };
  const LinkCase cases[] = {
      {"a directory of -o FILE", "S/dlink", {"-o", "S/dlink/X.TXT"}, "quillmark: S/dlink" + reason},
      {"a directory of -o FILE, deeper",
       "S/dlink",
       {"-o", "./S/dlink/sub/X.TXT"},
       "quillmark: S/dlink" + reason},
      {"the --output-dir directory",
       "S/dlink",
       {"--output-dir", "S/dlink"},
       "quillmark: S/dlink" + reason},
      {"below --output-dir", "S/" + first, {"--output-dir", "S"}, "quillmark: S/" + first + reason},
      {"on the way to a link's target",
       "S/dlink",
       {"-o", "hop/X.TXT"},
       "quillmark: " + (fs::path("S") / "dlink").string() + reason},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir work;
    chmod(work.path().c_str(), 0755);
    fs::create_directory(work / "S");
    chmod((work / "S").c_str(), 01777);
    fs::create_directory(work / "keep");
    const fs::path link = work / c.link;
    fs::create_symlink(work / "keep", link);
    ASSERT_EQ(lchown(link.c_str(), kNobody, kNobody), 0);
    // A link of root's own whose target passes the foreign link.
    fs::create_symlink("S/dlink/sub", work / "hop");
    fs::create_directory(work / "keep" / "sub");
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.args[0] == "--output-dir") {
      args.push_back(board);
    }
    const Result result = Start(In(work.path(), args));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, "");
    // The report's stop line; where the index would lie past the refused
    // link too, the index's after it.
    std::string expected = c.errors;
    if (c.args[0] == "--output-dir" && c.args[1] == c.link) {
      expected += "quillmark: " + c.link + "/quillmark-index.jsonl" +
                  c.errors.substr(("quillmark: " + c.link).size());
    }
    EXPECT_EQ(result.errors, expected);
    EXPECT_EQ(Tree(work / "keep"), std::vector<std::string>{"sub"});
    // The same links are followed where the directory is not shared.
    chmod((work / "S").c_str(), 0755);
    const Result followed = Start(In(work.path(), args));
    EXPECT_EQ(followed.exit_code, 0) << followed.errors;
    EXPECT_GT(Tree(work / "keep").size(), 1u);
  }
}

// R24 over many boards: the directories made for one board's report are
// kept open for the next, and a link another user planted in a shared
// directory on the next board's way is still refused (that board stops)
// while the boards around it are reported.
TEST_F(HostilePlaces, ALinkPlantedOnTheNextBoardsWayIsRefused) {
  if (!CanRunAsNobody()) {
    GTEST_SKIP() << "needs root, to give a link to another user";
  }
  TempDir work;
  chmod(work.path().c_str(), 0755);
  const fs::path boards = fs::canonical(work.path()) / "boards";
  for (const char* name : {"b1", "b2", "b3"}) {
    board::SampleBoard().WriteTo(boards / name);
  }
  // The boards' directory below OUT made beforehand, shared and sticky,
  // with another user's link where the second board's reports go.
  const fs::path shared = work / "OUT" / boards.relative_path();
  fs::create_directories(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  fs::create_directory(work / "keep");
  fs::create_symlink(work / "keep", shared / "b2");
  ASSERT_EQ(lchown((shared / "b2").c_str(), kNobody, kNobody), 0);
  const Result result =
      Start(In(work.path(), {"-q", "--output-dir", "OUT", (boards / "b1").string(),
                             (boards / "b2").string(), (boards / "b3").string()}));
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.errors, "quillmark: " + ("OUT" / boards.relative_path() / "b2").string() +
                               ": refusing to follow a link that another user owns in a shared "
                               "directory\n");
  EXPECT_EQ(Tree(work / "keep"), std::vector<std::string>{});
  EXPECT_TRUE(IsWholeReport(ReadFileText(shared / "b1" / "RACONFIG.TXT")));
  EXPECT_TRUE(IsWholeReport(ReadFileText(shared / "b3" / "RACONFIG.TXT")));
}

// R27: memory running out at any point, in each mode of the screen: the
// runtime-error line goes where the screen's lines go (standard output;
// standard error with -o -; nowhere with -q), never among the report's
// bytes, and "quillmark: out of memory" always to standard error.
TEST_F(HostilePlaces, OutOfMemoryFollowsTheScreenInEveryMode) {
  const fs::path probe = QUILLMARK_OOM_PROBE;
  constexpr std::string_view kLine = "Runtime error 203 at 0000:0000.\n";
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool line_on_output;
    bool line_on_errors;
    const char* report;  // the file it writes, if any
  } modes[] = {
      {"text to a file", {}, true, false, "RACONFIG.TXT"},
      {"-o -", {"-o", "-"}, false, true, nullptr},
      {"-q", {"-q"}, false, false, "RACONFIG.TXT"},
      {"-q -o -", {"-qo-"}, false, false, nullptr},
      {"JSON to a file", {"--json"}, true, false, "RACONFIG.JSON"},
      {"JSON on -o -", {"--json", "-o", "-"}, false, true, nullptr},
  };
  for (const auto& mode : modes) {
    // How many allocations a complete run of this mode makes.
    Launch counting = In(work_.path(), mode.args);
    counting.program = probe;
    counting.environment.push_back("QUILLMARK_PROBE_COUNT=1");
    const Result whole = Start(counting);
    ASSERT_EQ(whole.exit_code, 0) << whole.errors;
    const long total = std::atol(
        whole.errors.substr(whole.errors.rfind('\n', whole.errors.size() - 2) + 1).c_str());
    ASSERT_GT(total, 50) << whole.errors;
    for (const long n : {1L, 2L, 3L, 5L, 8L, 13L, total / 3, total / 2, total - 1, total}) {
      SCOPED_TRACE(std::string(mode.what) + ", allocation " + std::to_string(n));
      fs::remove_all(work_.path());
      fs::create_directory(work_.path());
      Launch failing = In(work_.path(), mode.args);
      failing.program = probe;
      failing.environment.push_back("QUILLMARK_PROBE_FAIL_AT=" + std::to_string(n));
      const Result result = Start(failing);
      EXPECT_EQ(result.exit_code, 203);
      EXPECT_EQ(result.output.find(kLine) != std::string::npos, mode.line_on_output)
          << result.output;
      EXPECT_EQ(result.errors.find(kLine) != std::string::npos, mode.line_on_errors)
          << result.errors;
      EXPECT_TRUE(result.errors.ends_with("quillmark: out of memory\n")) << result.errors;
      if (mode.args.empty() || mode.args[0] == "-q") {
        EXPECT_EQ(result.errors.find("quillmark:"), result.errors.rfind("quillmark:"));
      }
      const std::vector<std::string> left = Tree(work_.path());
      EXPECT_TRUE(left.empty() ||
                  (mode.report != nullptr && left == std::vector<std::string>{mode.report}));
    }
  }
}

// R27 in JSON Lines: with several boards' JSON reports on standard output,
// memory running out at every allocation in turn leaves every line one
// closed document; the board it ran out in ends its line as a stopped
// document (no file, "out of memory", exit code 203), and nothing but the
// documents is on standard output.
TEST_F(HostilePlaces, OutOfMemoryInJsonLinesClosesTheLine) {
  const fs::path probe = QUILLMARK_OOM_PROBE;
  const std::vector<std::string> args = {"--json", "-o", "-", board_.path().string(),
                                         board_.path().string() + "/"};
  Launch counting = In(work_.path(), args);
  counting.program = probe;
  counting.environment.push_back("QUILLMARK_PROBE_COUNT=1");
  const Result whole = Start(counting);
  ASSERT_EQ(whole.exit_code, 0) << whole.errors;
  const long total =
      std::atol(whole.errors.substr(whole.errors.rfind('\n', whole.errors.size() - 2) + 1).c_str());
  ASSERT_GT(total, 100) << whole.errors;
  int stopped_lines = 0;
  for (long n = 1; n < total; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
    Launch failing = In(work_.path(), args);
    failing.program = probe;
    failing.environment.push_back("QUILLMARK_PROBE_FAIL_AT=" + std::to_string(n));
    const Result result = Start(failing);
    ASSERT_EQ(result.exit_code, 203) << result.errors;
    EXPECT_TRUE(result.errors.ends_with("quillmark: out of memory\n")) << result.errors;
    ASSERT_TRUE(result.output.empty() || result.output.ends_with('\n')) << result.output;
    std::size_t lines = 0;
    bool seen_stop = false;
    for (std::size_t at = 0; at < result.output.size(); ++lines) {
      const std::size_t end = result.output.find('\n', at);
      const std::string_view line = std::string_view(result.output).substr(at, end - at);
      at = end + 1;
      fuzzing::JsonDocument document;
      fuzzing::StrictJsonReader reader(line);
      ASSERT_TRUE(reader.Read(document))
          << reader.error() << ": ..."
          << line.substr(line.size() - std::min<std::size_t>(line.size(), 200));
      fuzzing::KeepJsonDocument(line);
      const fuzzing::Json* stopped = document.Find("stopped");
      const fuzzing::Json* code = document.Find("exit_code");
      ASSERT_NE(stopped, nullptr);
      ASSERT_NE(code, nullptr);
      if (stopped->type == fuzzing::Json::Type::Null) {
        EXPECT_FALSE(seen_stop) << "a board run with no memory left";
        EXPECT_EQ(code->text, "0");
        continue;
      }
      seen_stop = true;
      ++stopped_lines;
      const fuzzing::Json* file = stopped->Find("file");
      const fuzzing::Json* reason = stopped->Find("reason");
      ASSERT_TRUE(file != nullptr && reason != nullptr);
      EXPECT_EQ(file->type, fuzzing::Json::Type::Null);
      EXPECT_EQ(reason->text, "out of memory");
      EXPECT_EQ(code->text, "203");
      EXPECT_EQ(document.Find("completed")->type, fuzzing::Json::Type::Null);
    }
    EXPECT_LE(lines, 2u);
  }
  // Most allocations fall inside a board's document.
  EXPECT_GT(stopped_lines, total / 2);
}

}  // namespace
}  // namespace quillmark
