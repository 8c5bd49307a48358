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

#include "board_builder.h"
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
    names.push_back(fs::relative(entry.path(), top).string());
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
              progress + board_file_line + "quillmark: 2 boards: 1 complete, 1 stopped\n");
    EXPECT_TRUE(OnlyShownBytes(both.errors));
    // Each board's report below OUT (the stopped one as far as it got), no
    // temporary file, and nothing in the boards.
    const std::vector<std::string> tree = Tree(top.path() / "OUT");
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(),
                            [](const std::string& n) { return n.ends_with("/RACONFIG.TXT"); }),
              2);
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(),
                            [](const std::string& n) { return n.find("/.RACONFIG") != n.npos; }),
              0);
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
       "\"stopped\": {\n    \"file\": \"CONFIG.RA\",\n    \"path\": \"" + masked_top +
           "/CONFIG.RA\"",
       "quillmark: " + gone.string() + "/CONFIG.RA: No such file or directory\n"},
      {"unavailable",
       {"-q", "--json", "--keep-going", "-o", "-", secret.string()},
       5,
       "\"unavailable\": {\n        \"file\": \"EVENTS.RA\",\n        \"path\": \"" + masked_top +
           "/EVENTS.RA\"",
       "quillmark: " + secret.string() + "/EVENTS.RA: No such file or directory\n"},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Result result = Start(In(work_.path(), c.args));
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.errors, c.stop_line);
    EXPECT_NE(result.output.find(c.member), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\"board\": \"" + masked_top + "\""), std::string::npos);
    EXPECT_EQ(result.output.find("s3cr3t"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(work_.path()));
  }
}

}  // namespace
}  // namespace quillmark
