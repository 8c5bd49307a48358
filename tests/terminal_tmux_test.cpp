// The program in a real terminal: tmux runs it at 80 x 25 and the tests read
// the pane. Skipped when tmux is not installed.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "boards/board_builder.h"
#include "program_runner.h"

namespace quillmark::testing {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::optional<fs::path> FindTmux() {
  const char* path = std::getenv("PATH");
  std::stringstream entries(path != nullptr ? path : "/usr/bin:/bin");
  std::string entry;
  while (std::getline(entries, entry, ':')) {
    const fs::path candidate = fs::path(entry.empty() ? "." : entry) / "tmux";
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) {
    lines.push_back(line);
  }
  return lines;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One tmux server of its own (own socket directory and name), killed at the
// end; one session "t" whose pane runs `script`.
class TmuxPane {
 public:
  TmuxPane(const fs::path& tmux, const std::string& script, int columns = 80, int rows = 25)
      : tmux_(tmux) {
    static std::atomic<int> count{0};
    socket_ = "qm" + std::to_string(getpid()) + "-" + std::to_string(count++);
    const fs::path script_path = dir_ / "pane.sh";
    std::ofstream(script_path) << script;
    environment_ = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + dir_.path().string(),
                    "LC_ALL=C.UTF-8", "SHELL=/bin/sh", "TMUX_TMPDIR=" + dir_.path().string()};
    // The server's own output goes nowhere.
    Tmux({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-s", "t",
          "sh " + script_path.string()});
  }
  ~TmuxPane() { Tmux({"kill-server"}); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  const TempDir& dir() const { return dir_; }

  // Runs a tmux command; its standard output. The server that the first
  // command starts keeps no pipe of ours open.
  std::string Tmux(std::vector<std::string> args, bool capture = true) {
    args.insert(args.begin(), {tmux_.string(), "-L", socket_, "-f", "/dev/null"});
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment_) {
      envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
      return {};
    }
    const pid_t child = fork();
    if (child == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(capture ? out[1] : null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      // Everything but the standard streams is closed, so a server forked
      // from here holds nothing of the test's.
      for (int fd = 3; fd < 1024; ++fd) {
        close(fd);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    std::string output;
    char buffer[8192];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
      if (got > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
      }
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return output;
  }
  std::string Capture(bool escapes) {
    return escapes ? Tmux({"capture-pane", "-p", "-e", "-t", "t"})
                   : Tmux({"capture-pane", "-p", "-t", "t"});
  }
  // Cursor, cursor visibility, autowrap, insert mode, alternate screen.
  std::string Modes() {
    return Tmux({"display-message", "-p", "-t", "t",
                 "#{cursor_x},#{cursor_y} cursor=#{cursor_flag} wrap=#{wrap_flag} "
                 "insert=#{insert_flag} alternate=#{alternate_on}"});
  }
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "t"};
    args.insert(args.end(), keys.begin(), keys.end());
    Tmux(args);
  }

  // Polls the pane until `done` holds for its text; the last text seen.
  std::optional<std::string> WaitForPane(const std::function<bool(const std::string&)>& done,
                                         int seconds = 10) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
      std::string text = Capture(false);
      if (done(text)) {
        return text;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }
  // Waits for the file `name` in the test directory; its contents.
  std::optional<std::string> WaitForFile(const std::string& name, int seconds = 15) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
      if (fs::exists(dir_ / name)) {
        return ReadFileText(dir_ / name);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }
  // Lets a script waiting on the FIFO `gate` go on.
  bool OpenGate() {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      const int fd = open((dir_ / "gate").c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        close(fd);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // The process the pane's shell is running now, or 0.
  pid_t PaneChild() {
    const std::string pane = Tmux({"display-message", "-p", "-t", "t", "#{pane_pid}"});
    const std::string children =
        ReadFileText("/proc/" + std::to_string(std::atoi(pane.c_str())) + "/task/" +
                     std::to_string(std::atoi(pane.c_str())) + "/children");
    return static_cast<pid_t>(std::atoi(children.c_str()));
  }

 private:
  fs::path tmux_;
  TempDir dir_;
  std::string socket_;
  std::vector<std::string> environment_;
};

class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<fs::path> tmux = FindTmux();
    if (!tmux) {
      GTEST_SKIP() << "tmux is not installed";
    }
    tmux_ = *tmux;
    board::SampleBoard().WriteTo(board_.path());
  }

  // A pane script: something on the screen, the terminal modes noted, a wait
  // for the test, the program (in `work`, a directory of its own), its exit
  // status and the modes after it; then it holds the pane without printing.
  std::string GatedScript(const std::string& ra, const std::string& extra = "") const {
    return "cd \"$(dirname \"$0\")\" && mkdir work && mkfifo gate\n"
           "printf 'before the run\\n\\033[1;33mcoloured\\033[0m text\\n'\n"
           "stty -g > modes.before\n" +
           extra +
           "cat gate > /dev/null\n"
           "exec 2> errors\n"
           "(cd work && RA='" +
           ra + "' '" + QuillmarkBinary().string() +
           "')\n"
           "echo $? > rc.part && mv rc.part rc\n"
           "stty -g > modes.part && mv modes.part modes.after\n"
           "exec sleep 60\n";
  }

  fs::path tmux_;
  TempDir board_;
  TempDir empty_;
};

bool ShowsPanels(const std::string& pane) {
  const std::vector<std::string> lines = Lines(pane);
  return lines.size() >= 24 && lines[0].starts_with("┌───") &&
         Contains(lines[1], "■ RemoteAccess 1.0x Quillmark - 1.00  ■") &&
         lines[3].starts_with("     ┌") && Contains(lines[3], " Quillmark 1.00 ") &&
         lines[16].starts_with("     ┌────") && lines[23].starts_with("     └────");
}

TEST_F(TerminalRun, PanelsDuringTheRunAndTheScreenAsBeforeAfterIt) {
  TmuxPane pane(tmux_, GatedScript(board_.path().string()));
  ASSERT_TRUE(pane.WaitForPane([](const std::string& text) { return Contains(text, "coloured"); }));
  const std::string before = pane.Capture(true);
  const std::string modes_before = pane.Modes();
  ASSERT_TRUE(pane.OpenGate());

  const std::optional<std::string> running = pane.WaitForPane(
      [](const std::string& text) { return ShowsPanels(text) && Contains(text, "│ ■ - Other/"); });
  ASSERT_TRUE(running) << pane.Capture(false);
  const std::vector<std::string> lines = Lines(*running);
  EXPECT_EQ(lines[1].find("■ RemoteAccess"), std::string("│").size() + 18) << lines[1];
  EXPECT_TRUE(Contains(lines[13], "Every setting of the board")) << *running;
  EXPECT_EQ(lines[15], "") << "row 16 keeps what the screen showed";
  const std::string coloured = pane.Capture(true);
  EXPECT_TRUE(Contains(coloured, "\x1b[96m")) << "light cyan progress lines";
  EXPECT_TRUE(Contains(coloured, "\x1b[93m")) << "yellow credit frame";

  const std::optional<std::string> rc = pane.WaitForFile("rc");
  ASSERT_TRUE(rc);
  EXPECT_EQ(*rc, "0\n");
  ASSERT_TRUE(pane.WaitForFile("modes.after"));
  EXPECT_EQ(pane.Capture(true), before);
  EXPECT_EQ(pane.Modes(), modes_before);
  EXPECT_TRUE(Contains(modes_before, "alternate=0")) << modes_before;
  EXPECT_EQ(ReadFileText(pane.dir() / "modes.after"), ReadFileText(pane.dir() / "modes.before"));
  EXPECT_TRUE(fs::exists(pane.dir() / "work" / "RACONFIG.TXT"));
  EXPECT_EQ(ReadFileText(pane.dir() / "errors"), "");
}

TEST_F(TerminalRun, AMissingConfigLeavesTheErrorOnScreenAndTheShellUsable) {
  // Room below the picture for the line on standard error and the shell's.
  TmuxPane pane(tmux_, "cd \"$(dirname \"$0\")\"\nPS1='ready> ' exec sh -i\n", 80, 30);
  ASSERT_TRUE(pane.WaitForPane([](const std::string& text) { return Contains(text, "ready>"); }));
  pane.Keys({"cd " + pane.dir().path().string() + " && RA='" + empty_.path().string() + "' '" +
                 QuillmarkBinary().string() + "'; echo \"status:$?\"",
             "Enter"});
  // The typed line holds "status:$?"; only the answer has a digit there.
  const std::optional<std::string> after = pane.WaitForPane([](const std::string& text) {
    const std::size_t at = text.find("status:", text.find("status:$?") + 1);
    return at != std::string::npos && at + 7 < text.size() && std::isdigit(text[at + 7]) != 0;
  });
  ASSERT_TRUE(after) << pane.Capture(false);
  EXPECT_TRUE(Contains(*after, "\nstatus:3")) << *after;
  EXPECT_TRUE(Contains(*after, "\nquillmark: " + empty_.path().string() +
                                   "/CONFIG.RA: No such file or directory\nstatus:3"))
      << *after;
  EXPECT_TRUE(Contains(*after, "     │ ■ ERROR - Failed To Locate File - Config.Ra")) << *after;
  EXPECT_TRUE(Contains(*after, "■ RemoteAccess 1.0x Quillmark - 1.00  ■")) << *after;
  EXPECT_TRUE(Contains(pane.Capture(true), "\x1b[96m")) << "the picture keeps its colours";
  EXPECT_TRUE(Contains(pane.Modes(), "cursor=1 wrap=1 insert=0 alternate=0")) << pane.Modes();

  // Typed text echoes again and the shell answers.
  pane.Keys({"echo alive-$((6*7))", "Enter"});
  const std::optional<std::string> answered =
      pane.WaitForPane([](const std::string& text) { return Contains(text, "\nalive-42"); });
  ASSERT_TRUE(answered) << pane.Capture(false);
  EXPECT_TRUE(Contains(*answered, "ready> echo alive-$((6*7))")) << *answered;
}

TEST_F(TerminalRun, CtrlCDuringTheCreditsEndsWith255AndARestoredTerminal) {
  TmuxPane pane(tmux_, GatedScript(board_.path().string(), "trap : INT\n"));
  ASSERT_TRUE(pane.WaitForPane([](const std::string& text) { return Contains(text, "coloured"); }));
  const std::string modes_before = pane.Modes();
  ASSERT_TRUE(pane.OpenGate());
  // The credit panel's frame is up; the log panel is not yet.
  ASSERT_TRUE(pane.WaitForPane([](const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    return lines.size() > 16 && lines[3].starts_with("     ┌") && lines[16].empty();
  }));
  pane.Keys({"C-c"});
  const std::optional<std::string> rc = pane.WaitForFile("rc");
  ASSERT_TRUE(rc);
  EXPECT_EQ(*rc, "255\n");
  ASSERT_TRUE(pane.WaitForFile("modes.after"));
  EXPECT_EQ(ReadFileText(pane.dir() / "modes.after"), ReadFileText(pane.dir() / "modes.before"));
  const std::string after = pane.Capture(false);
  // The final screen on the normal screen: "^C" inside the credit panel, and
  // no log panel.
  bool break_in_credits = false;
  for (const std::string& line : Lines(after)) {
    if (Contains(line, "^C")) {
      break_in_credits = line.starts_with("     │");
    }
  }
  EXPECT_TRUE(break_in_credits) << after;
  EXPECT_EQ(ReadFileText(pane.dir() / "errors"), "quillmark: interrupted\n");
  EXPECT_FALSE(
      Contains(after, "┌────────────────────────────────────────────────────────────────────┐"))
      << after;
  const std::string modes = pane.Modes();
  EXPECT_TRUE(Contains(modes, "cursor=1 wrap=1 insert=0 alternate=0")) << modes;
  EXPECT_FALSE(Contains(modes_before, "alternate=1"));
}

// The text without its time-stamp lines, which differ from run to run.
std::string WithoutStamps(const std::string& text) {
  std::string kept;
  for (const std::string& line : Lines(text)) {
    if (!Contains(line, "Processing Started At ") && !Contains(line, "Processing Completed At ")) {
      kept += line + "\n";
    }
  }
  return kept;
}

// A report sent to the terminal the panels would be drawn on, by a name of
// its own: the run is headless for the screen (never the alternate screen,
// the progress lines on standard error as with -o -), and the report is
// written to the terminal and stays there. A terminal that is not standard
// output's is a device like any other.
TEST_F(TerminalRun, TheReportToThePanelsOwnTerminalStaysOnIt) {
  const ProgramResult reference =
      RunProgram(QuillmarkBinary(), {"-o", "-"}, {"RA=" + board_.path().string()}, empty_.path());
  ASSERT_EQ(reference.exit_code, 0) << reference.errors;
  struct Case {
    const char* what;
    std::string target;  // shell text
  } const cases[] = {
      {"the controlling terminal", "/dev/tty"},
      {"the terminal's own device", "\"$(tty)\""},
      {"a link to the controlling terminal", "\"$PWD/../tty-link\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script =
        "cd \"$(dirname \"$0\")\" && mkdir work && ln -s /dev/tty tty-link && mkfifo gate\n"
        "cat gate > /dev/null\n"
        "(cd work && RA='" +
        board_.path().string() + "' '" + QuillmarkBinary().string() + "' -o " + c.target +
        " 2> ../errors)\n"
        "echo $? > rc.part && mv rc.part rc\n"
        "exec sleep 60\n";
    TmuxPane pane(tmux_, script);
    ASSERT_TRUE(pane.OpenGate());
    // The alternate screen, watched until the run ends.
    std::string alternate;
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (!fs::exists(pane.dir() / "rc") && Clock::now() < deadline) {
      alternate += pane.Tmux({"display-message", "-p", "-t", "t", "#{alternate_on}"});
    }
    const std::optional<std::string> rc = pane.WaitForFile("rc");
    ASSERT_TRUE(rc);
    EXPECT_EQ(*rc, "0\n");
    EXPECT_FALSE(Contains(alternate, "1")) << alternate;
    EXPECT_EQ(WithoutStamps(ReadFileText(pane.dir() / "errors")), WithoutStamps(reference.errors));
    // The report's last lines, as the terminal shows them.
    const std::vector<std::string> report = Lines(reference.output);
    ASSERT_GT(report.size(), 4u);
    const std::string pane_text = pane.Capture(false);
    for (std::size_t k = report.size() - 4; k < report.size() - 1; ++k) {
      std::string line = report[k];
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      if (!Contains(line, "Processing Completed At ")) {
        EXPECT_TRUE(Contains(pane_text, line)) << line << "\n" << pane_text;
      }
    }
    EXPECT_TRUE(Contains(pane_text, "Processing Completed At ")) << pane_text;
    EXPECT_TRUE(fs::is_empty(pane.dir() / "work"));
  }
}

// The program that the pane's shell runs in a subshell, or 0.
pid_t FindProgram(TmuxPane& pane) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    const pid_t subshell = pane.PaneChild();
    if (subshell != 0) {
      const std::string children = ReadFileText("/proc/" + std::to_string(subshell) + "/task/" +
                                                std::to_string(subshell) + "/children");
      if (const pid_t program = static_cast<pid_t>(std::atoi(children.c_str())); program != 0) {
        return program;
      }
    }
  }
  return 0;
}

// The state letter of process `pid` ('T' when stopped), or 0.
char ProcessState(pid_t pid) {
  const std::string stat = ReadFileText("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '\0';
}

// kill -TSTP from another shell: the terminal is given back as it was
// (normal screen, cursor, modes) while the process is stopped; SIGCONT takes
// it again and the whole screen is drawn anew, and the run completes.
TEST_F(TerminalRun, SuspendGivesTheTerminalBackAndContinueRedrawsTheScreen) {
  TmuxPane pane(tmux_, GatedScript(board_.path().string()));
  ASSERT_TRUE(pane.WaitForPane([](const std::string& text) { return Contains(text, "coloured"); }));
  const std::string before = pane.Capture(true);
  const std::string modes_before = pane.Modes();
  const std::string tty = Lines(pane.Tmux({"display-message", "-p", "-t", "t", "#{pane_tty}"}))[0];
  ASSERT_TRUE(pane.OpenGate());
  // Stopped while the credits rise, so that much of the run follows.
  ASSERT_TRUE(pane.WaitForPane([](const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    return lines.size() > 16 && lines[0].starts_with("┌───") && lines[3].starts_with("     ┌") &&
           lines[16].empty();
  }));
  const pid_t program = FindProgram(pane);
  ASSERT_NE(program, 0);

  kill(program, SIGTSTP);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (ProcessState(program) != 'T' && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(ProcessState(program), 'T');
  EXPECT_EQ(pane.Capture(true), before);
  EXPECT_EQ(pane.Modes(), modes_before);
  // The modes as the shell left them: typed keys echo, the suspend key works.
  const int terminal = open(tty.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  termios modes{};
  ASSERT_EQ(tcgetattr(terminal, &modes), 0);
  close(terminal);
  EXPECT_NE(modes.c_lflag & ECHO, 0u);
  EXPECT_NE(modes.c_cc[VSUSP], _POSIX_VDISABLE);

  kill(program, SIGCONT);
  // The panels come back whole: the title at the top was drawn before the
  // stop and is drawn again only because the whole screen is.
  const std::optional<std::string> again = pane.WaitForPane(ShowsPanels);
  ASSERT_TRUE(again) << pane.Capture(false);
  const std::optional<std::string> rc = pane.WaitForFile("rc");
  ASSERT_TRUE(rc);
  EXPECT_EQ(*rc, "0\n");
  ASSERT_TRUE(pane.WaitForFile("modes.after"));
  EXPECT_EQ(pane.Capture(true), before);
  EXPECT_EQ(ReadFileText(pane.dir() / "modes.after"), ReadFileText(pane.dir() / "modes.before"));
}

TEST_F(TerminalRun, SigtermEndsByTheSignalWithTheTerminalAsBefore) {
  TmuxPane pane(tmux_, GatedScript(board_.path().string()));
  ASSERT_TRUE(pane.WaitForPane([](const std::string& text) { return Contains(text, "coloured"); }));
  const std::string before = pane.Capture(true);
  const std::string modes_before = pane.Modes();
  ASSERT_TRUE(pane.OpenGate());
  ASSERT_TRUE(pane.WaitForPane(ShowsPanels));
  // The pane's shell runs a subshell, which runs the program.
  pid_t program = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (program == 0 && Clock::now() < deadline) {
    const pid_t subshell = pane.PaneChild();
    if (subshell != 0) {
      const std::string children = ReadFileText("/proc/" + std::to_string(subshell) + "/task/" +
                                                std::to_string(subshell) + "/children");
      program = static_cast<pid_t>(std::atoi(children.c_str()));
    }
  }
  ASSERT_NE(program, 0);
  kill(program, SIGTERM);
  const std::optional<std::string> rc = pane.WaitForFile("rc");
  ASSERT_TRUE(rc);
  EXPECT_EQ(*rc, "143\n");
  // The shell says how the program ended; the program adds nothing.
  EXPECT_FALSE(Contains(ReadFileText(pane.dir() / "errors"), "quillmark:"));
  ASSERT_TRUE(pane.WaitForFile("modes.after"));
  EXPECT_EQ(pane.Capture(true), before);
  EXPECT_EQ(pane.Modes(), modes_before);
  EXPECT_EQ(ReadFileText(pane.dir() / "modes.after"), ReadFileText(pane.dir() / "modes.before"));
}

// During the pause after the configuration screens the cursor stands where
// the screen has it (the log panel's next line, column 7 of row 23), and a
// Ctrl-C pressed as the pause begins waits for the pause to end: it is
// noticed after the next line.
TEST_F(TerminalRun, TheCursorIsWhereTheScreenHasItAndABreakWaitsForThePause) {
  TmuxPane pane(tmux_, GatedScript(board_.path().string(), "trap : INT\n"));
  ASSERT_TRUE(pane.WaitForPane([](const std::string& text) { return Contains(text, "coloured"); }));
  ASSERT_TRUE(pane.OpenGate());
  // The pause begins no earlier than the start of the last capture that did
  // not show the last configuration line yet.
  Clock::time_point not_yet = Clock::now();
  bool seen = false;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!seen && Clock::now() < deadline) {
    const Clock::time_point started = Clock::now();
    seen = Contains(pane.Capture(false), "│ ■ - Other/ALT Fkeys");
    if (!seen) {
      not_yet = started;
    }
  }
  ASSERT_TRUE(seen) << pane.Capture(false);
  const std::string modes = pane.Modes();
  pane.Keys({"C-c"});
  const std::optional<std::string> stopped =
      pane.WaitForPane([](const std::string& text) { return Contains(text, "^C"); });
  const Clock::time_point noticed = Clock::now();
  ASSERT_TRUE(stopped) << pane.Capture(false);
  EXPECT_TRUE(modes.starts_with("6,22 cursor=1 ")) << modes;
  // A pause cut short would show "^C" within moments of the key.
  EXPECT_GE(noticed - not_yet, std::chrono::milliseconds(450));
  const std::vector<std::string> lines = Lines(*stopped);
  std::size_t next_line = 0;
  std::size_t caret = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Contains(lines[i], "■ Detailing Environment & System Settings")) next_line = i;
    if (Contains(lines[i], "│^C")) caret = i;
  }
  EXPECT_EQ(caret, next_line + 1) << *stopped;
  const std::optional<std::string> rc = pane.WaitForFile("rc");
  ASSERT_TRUE(rc);
  EXPECT_EQ(*rc, "255\n");
}

// The picture printed after a stop starts in the first column, also when the
// shell's cursor stood further along its line; from the first column no
// empty line comes first.
TEST_F(TerminalRun, ThePictureAfterAStopStartsInTheFirstColumn) {
  for (const bool mid_line : {true, false}) {
    TmuxPane pane(tmux_,
                  "cd \"$(dirname \"$0\")\" && mkdir work && cd work\n"
                  "printf 'first\\n" +
                      std::string(mid_line ? "partial" : "") +
                      "'\n"
                      "RA='" +
                      empty_.path().string() + "' '" + QuillmarkBinary().string() +
                      "' 2>/dev/null\n"
                      "echo $? > ../rc.part && mv ../rc.part ../rc\n"
                      "exec sleep 60\n",
                  80, 40);
    const std::optional<std::string> rc = pane.WaitForFile("rc");
    ASSERT_TRUE(rc);
    EXPECT_EQ(*rc, "3\n");
    const std::vector<std::string> lines = Lines(pane.Capture(false));
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], "first");
    const std::size_t top = mid_line ? 2 : 1;
    if (mid_line) {
      EXPECT_EQ(lines[1], "partial") << pane.Capture(false);
    }
    EXPECT_TRUE(lines[top].starts_with("┌───")) << pane.Capture(false);
    EXPECT_TRUE(Contains(lines[top + 1], "■ RemoteAccess 1.0x Quillmark - 1.00  ■"))
        << pane.Capture(false);
  }
}

// Several boards on terminals of their own: a terminal narrower than the
// progress line keeps it on one row, redrawn and cleared; with -o - on the
// same terminal no redrawn line lands among the reports; with
// --keep-going, a board's stop line is written after the screen is
// restored, so it stays on the terminal.
TEST_F(TerminalRun, ManyBoardsAndKeepGoingOnATerminal) {
  const std::string program = "'" + QuillmarkBinary().string() + "'";
  const std::string boards = "b1 b2 b3 a-long-board-name-that-does-not-fit";
  const std::string make_boards =
      "for b in " + boards + "; do cp -r '" + board_.path().string() + "' $b; done\n";
  const struct {
    const char* what;
    std::string run;
    int columns;
    std::string rc;
    std::function<void(const std::string& pane, const std::string& history)> check;
  } cases[] = {
      {"a narrow terminal", program + " --output-dir out " + boards, 30, "0\n",
       [](const std::string& pane, const std::string&) {
         // The line cleared leaves the cursor where it began.
         const std::vector<std::string> lines = Lines(pane);
         ASSERT_FALSE(lines.empty()) << pane;
         EXPECT_EQ(lines[0], "rc") << pane;
       }},
      {"-o - on the terminal", program + " -o - " + boards, 80, "0\n",
       [](const std::string&, const std::string& history) {
         EXPECT_TRUE(Contains(history, "Processing Completed At")) << history;
         EXPECT_FALSE(Contains(history, "[1/4]")) << history;
         EXPECT_FALSE(Contains(history, "[4/4]")) << history;
       }},
      {"--keep-going with the panels", "rm b1/EVENTS.RA && " + program + " --keep-going b1", 80,
       "5\n",
       [](const std::string& pane, const std::string&) {
         EXPECT_TRUE(pane.starts_with("quillmark: b1/EVENTS.RA: No such file or directory\nrc"))
             << pane;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TmuxPane pane(tmux_,
                  "cd \"$(dirname \"$0\")\" && mkdir work && cd work\n" + make_boards + "clear\n" +
                      c.run +
                      "\n"
                      "echo $? > ../rc.part\n"
                      "echo rc && mv ../rc.part ../rc\n"
                      "exec sleep 60\n",
                  c.columns, 25);
    const std::optional<std::string> rc = pane.WaitForFile("rc", 30);
    ASSERT_TRUE(rc);
    EXPECT_EQ(*rc, c.rc);
    ASSERT_TRUE(pane.WaitForPane([](const std::string& text) { return Contains(text, "rc"); }));
    c.check(pane.Capture(false), pane.Tmux({"capture-pane", "-p", "-S", "-", "-t", "t"}));
  }
}

}  // namespace
}  // namespace quillmark::testing
