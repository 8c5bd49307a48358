// The report replaced whole, and stops that always work, end to end with the
// real binary: two runs in one directory, a report FIFO that nobody reads
// and a standard output that nobody reads when a stop signal comes, memory
// running out at every allocation from the start of main on, a stack limit
// on a terminal, and a board directory that may be searched but not listed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "boards/board_builder.h"
#include "boards/maximal_board.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::ProgramResult;
using testing::QuillmarkBinary;
using testing::ReadFileText;
using testing::RunProgram;
using testing::TempDir;

constexpr std::string_view kCompletedLine = " Processing Completed At ";

// A report that ends as a complete run ends it.
bool IsWholeReport(const std::string& report) {
  const std::size_t completed = report.rfind(kCompletedLine);
  return completed != std::string::npos && report.ends_with("\r\n\r\n") &&
         report.find('\0') == std::string::npos;
}

// The names in `directory` other than `keep`.
std::vector<std::string> OtherEntries(const fs::path& directory, const std::string& keep) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name != keep) {
      names.push_back(name);
    }
  }
  return names;
}

// The program started in `directory` with standard output on `out` (and
// standard error on /dev/null); its process id.
pid_t Spawn(const std::vector<std::string>& environment, const fs::path& directory, int out,
            const std::vector<std::string>& args = {}) {
  std::vector<std::string> argv_text{QuillmarkBinary().string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& text : argv_text) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> env_text = environment;
  std::vector<char*> envp;
  for (std::string& text : env_text) {
    envp.push_back(text.data());
  }
  envp.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (chdir(directory.c_str()) != 0) {
      _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return child;
}

struct Ending {
  bool ended = false;
  int exit_code = -1;
  int signal_number = 0;
};

// A started program, killed when the test leaves it early.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  pid_t pid() const { return pid_; }
  // Waits at most `seconds` for it to end; kills it when it does not.
  Ending Wait(int seconds);

 private:
  pid_t pid_;
};

Ending WaitFor(pid_t child, int seconds);

Ending Child::Wait(int seconds) {
  const Ending ending = WaitFor(pid_, seconds);
  pid_ = 0;
  return ending;
}

// Waits at most `seconds` for `child` to end; kills it when it does not.
Ending WaitFor(pid_t child, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (Clock::now() < deadline) {
    if (waitpid(child, &status, WNOHANG) == child) {
      Ending ending{true};
      if (WIFEXITED(status)) {
        ending.exit_code = WEXITSTATUS(status);
      } else if (WIFSIGNALED(status)) {
        ending.signal_number = WTERMSIG(status);
      }
      return ending;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return {};
}

// Polls `done` until it holds, for at most ten seconds.
bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    if (done()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

int BytesQueued(int read_end) {
  int queued = 0;
  return ioctl(read_end, FIONREAD, &queued) == 0 ? queued : -1;
}

// A pipe of one page, filled but for `room` bytes.
bool MakeNearlyFullPipe(int (&ends)[2], std::size_t room) {
  if (pipe(ends) != 0 || fcntl(ends[1], F_SETPIPE_SZ, 4096) != 4096) {
    return false;
  }
  const std::string filler(4096 - room, 'x');
  return write(ends[1], filler.data(), filler.size()) == static_cast<ssize_t>(filler.size());
}

class StopsAndReplacement : public ::testing::Test {
 protected:
  void SetUp() override {
    board::SampleBoard().WriteTo(sample_.path());
    board::MaximalBoard().WriteTo(maximal_.path());
  }
  std::vector<std::string> Environment(const TempDir& board) const {
    return {"RA=" + board.path().string(), "PATH=/usr/bin:/bin"};
  }

  TempDir sample_;
  TempDir maximal_;
  TempDir work_;
};

// A run that is held up after it has opened its report, and a second run
// that finishes meanwhile in the same directory: each leaves its own whole
// report, and the one that finishes last wins.
TEST_F(StopsAndReplacement, TwoOverlappingRunsLeaveOneWholeReport) {
  const fs::path report = work_ / "RACONFIG.TXT";
  // The slow run's standard output takes its first line (a line end) and
  // then nothing until the test reads it: the run waits right after the
  // report is opened.
  int out[2];
  ASSERT_TRUE(MakeNearlyFullPipe(out, 1));
  Child slow(Spawn(Environment(sample_), work_.path(), out[1]));
  close(out[1]);
  ASSERT_TRUE(WaitUntil([&] { return BytesQueued(out[0]) == 4096; }));
  ASSERT_TRUE(WaitUntil([&] { return !fs::is_empty(work_.path()); }));

  const ProgramResult quick =
      RunProgram(QuillmarkBinary(), {}, Environment(maximal_), work_.path());
  ASSERT_EQ(quick.exit_code, 0) << quick.errors;
  const std::string quick_report = ReadFileText(report);
  EXPECT_TRUE(IsWholeReport(quick_report));
  EXPECT_GT(quick_report.size(), 300'000u);

  std::string drained;
  char buffer[4096];
  for (ssize_t got = 0; (got = read(out[0], buffer, sizeof buffer)) > 0;) {
    drained.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  const Ending ending = slow.Wait(30);
  ASSERT_TRUE(ending.ended);
  EXPECT_EQ(ending.exit_code, 0);
  const std::string slow_report = ReadFileText(report);
  EXPECT_TRUE(IsWholeReport(slow_report)) << slow_report.size() << " bytes";
  EXPECT_LT(slow_report.size(), 100'000u) << "the slow run's own report, alone";
  EXPECT_EQ(slow_report.find(" RemoteAccess 1.0x Quillmark 1.00 "),
            slow_report.rfind(" RemoteAccess 1.0x Quillmark 1.00 "));
  EXPECT_EQ(OtherEntries(work_.path(), "RACONFIG.TXT"), std::vector<std::string>{});
}

// A report replaced from a run that stops keeps what was written before the
// stop, and an existing report that may not be written, or a directory of
// that name, is not replaced.
TEST_F(StopsAndReplacement, TheReportIsReplacedOnlyWhereItCouldBeWritten) {
  const fs::path report = work_ / "RACONFIG.TXT";
  {
    std::ofstream(report) << "old report";
    ASSERT_EQ(chmod(report.c_str(), 0444), 0);
    ProgramResult result;
    if (geteuid() == 0) {
      // The superuser may write any file: run as nobody where that works.
      ASSERT_EQ(chmod(work_.path().c_str(), 0777), 0);
      ASSERT_EQ(chmod(sample_.path().c_str(), 0755), 0);
      result = RunProgram(
          "/usr/bin/setpriv",
          {"--reuid=65534", "--regid=65534", "--clear-groups", QuillmarkBinary().string()},
          Environment(sample_), work_.path());
      if (result.exit_code == 127 || !fs::exists("/usr/bin/setpriv")) {
        GTEST_SKIP() << "cannot run as another user";
      }
    } else {
      result = RunProgram(QuillmarkBinary(), {}, Environment(sample_), work_.path());
    }
    EXPECT_EQ(result.exit_code, 1) << result.output << result.errors;
    EXPECT_EQ(ReadFileText(report), "old report");
    EXPECT_EQ(OtherEntries(work_.path(), "RACONFIG.TXT"), std::vector<std::string>{});
    fs::remove(report);
  }
  {
    fs::create_directory(report);
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {}, Environment(sample_), work_.path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(fs::is_directory(report));
    EXPECT_EQ(OtherEntries(work_.path(), "RACONFIG.TXT"), std::vector<std::string>{});
    fs::remove(report);
  }
  {
    // A missing MESSAGES.RA stops the run after the report was started.
    TempDir board;
    board::SampleBoard().WriteTo(board.path());
    fs::remove(board / "MESSAGES.RA");
    std::ofstream(report) << "old report";
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {}, Environment(board), work_.path());
    EXPECT_EQ(result.exit_code, 7);
    const std::string text = ReadFileText(report);
    EXPECT_TRUE(text.starts_with("\r\n RemoteAccess 1.0x Quillmark 1.00 \r\n")) << text;
    EXPECT_EQ(text.find(kCompletedLine), std::string::npos);
    EXPECT_EQ(OtherEntries(work_.path(), "RACONFIG.TXT"), std::vector<std::string>{});
    struct stat info {};
    ASSERT_EQ(stat(report.c_str(), &info), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
  }
  {
    // -o names a path anywhere; the new file is made beside it.
    fs::create_directory(work_ / "out");
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {"-o", "out/board.txt"}, Environment(sample_), work_.path());
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_TRUE(IsWholeReport(ReadFileText(work_ / "out" / "board.txt")));
    EXPECT_EQ(OtherEntries(work_ / "out", "board.txt"), std::vector<std::string>{});
  }
}

struct BlockedStopCase {
  const char* name;
  int signal_number;
  int exit_code;      // when the run exits
  int ending_signal;  // when it ends by a signal
};

constexpr BlockedStopCase kBlockedStopCases[] = {
    {"sigterm", SIGTERM, -1, SIGTERM},
    {"sighup", SIGHUP, -1, SIGHUP},
    {"sigint", SIGINT, 255, 0},
};

// The report is a FIFO whose reader opens it and never reads: the run
// blocks in its write, and a stop signal still ends it at once, the way
// that signal asks for.
TEST_F(StopsAndReplacement, AStopSignalEndsARunBlockedOnItsReport) {
  for (const BlockedStopCase& stop : kBlockedStopCases) {
    SCOPED_TRACE(stop.name);
    TempDir work;
    const fs::path fifo = work / "RACONFIG.TXT";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // One page: the first block of the report fills it, whatever the
    // block's size.
    ASSERT_EQ(fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
    const int null = open("/dev/null", O_WRONLY);
    Child child(Spawn(Environment(maximal_), work.path(), null));
    close(null);
    // The FIFO is full: the run waits in a write.
    ASSERT_TRUE(WaitUntil([&] { return BytesQueued(reader) == 4096; }));
    kill(child.pid(), stop.signal_number);
    const Ending ending = child.Wait(10);
    close(reader);
    ASSERT_TRUE(ending.ended) << "still blocked after the signal";
    EXPECT_EQ(ending.exit_code, stop.exit_code);
    EXPECT_EQ(ending.signal_number, stop.ending_signal);
  }
}

// Standard output is a pipe nobody reads: the run blocks on its progress
// line, and a stop signal ends it, with the report written so far saved in
// place of the old one.
TEST_F(StopsAndReplacement, AStopSignalEndsARunBlockedOnStandardOutput) {
  for (const BlockedStopCase& stop : kBlockedStopCases) {
    SCOPED_TRACE(stop.name);
    TempDir work;
    std::ofstream(work / "RACONFIG.TXT") << "old report";
    int out[2];
    ASSERT_TRUE(MakeNearlyFullPipe(out, 1));
    Child child(Spawn(Environment(sample_), work.path(), out[1]));
    close(out[1]);
    ASSERT_TRUE(WaitUntil([&] { return BytesQueued(out[0]) == 4096; }));
    ASSERT_TRUE(WaitUntil([&] { return OtherEntries(work.path(), "RACONFIG.TXT").size() == 1; }));
    kill(child.pid(), stop.signal_number);
    const Ending ending = child.Wait(10);
    close(out[0]);
    ASSERT_TRUE(ending.ended) << "still blocked after the signal";
    EXPECT_EQ(ending.exit_code, stop.exit_code);
    EXPECT_EQ(ending.signal_number, stop.ending_signal);
    EXPECT_EQ(OtherEntries(work.path(), "RACONFIG.TXT"), std::vector<std::string>{});
    const std::string report = ReadFileText(work / "RACONFIG.TXT");
    EXPECT_NE(report, "old report");
    EXPECT_EQ(report.find(kCompletedLine), std::string::npos);
  }
}

// Memory runs out at each allocation in turn, from the first in main on
// (the listing's cut copies of the long strings among them, made while the
// section is written): every run ends with the out-of-memory stop or
// completes, never by an abort, and leaves no temporary file behind.
TEST_F(StopsAndReplacement, MemoryRunningOutAnywhereIsTheOutOfMemoryStop) {
  const fs::path probe = fs::path(QUILLMARK_OOM_PROBE);
  std::vector<std::string> environment = Environment(sample_);
  for (int i = 0; i < 40; ++i) {
    environment.push_back("FILLER" + std::to_string(i) + "=" + std::string(300, 'v'));
  }
  // How many allocations a complete run makes.
  std::vector<std::string> counting = environment;
  counting.push_back("QUILLMARK_PROBE_COUNT=1");
  const ProgramResult whole = RunProgram(probe, {}, counting, work_.path());
  ASSERT_EQ(whole.exit_code, 0) << whole.errors;
  const long total = std::atol(whole.errors.c_str());
  ASSERT_GT(total, 100) << whole.errors;

  for (long n = 1; n <= total + 1; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
    std::vector<std::string> failing = environment;
    failing.push_back("QUILLMARK_PROBE_FAIL_AT=" + std::to_string(n));
    fs::remove(work_ / "RACONFIG.TXT");
    const ProgramResult result = RunProgram(probe, {}, failing, work_.path());
    ASSERT_EQ(result.signal_number, 0) << result.errors;
    EXPECT_EQ(result.errors.find("terminate"), std::string::npos) << result.errors;
    if (n > total) {
      EXPECT_EQ(result.exit_code, 0);
      continue;
    }
    ASSERT_EQ(result.exit_code, 203) << result.output << result.errors;
    EXPECT_NE(result.output.find("Runtime error 203 at 0000:0000."), std::string::npos)
        << result.output;
    EXPECT_EQ(result.errors, "quillmark: out of memory\n");
    EXPECT_EQ(OtherEntries(work_.path(), "RACONFIG.TXT"), std::vector<std::string>{});
  }
}

// Runs the program on a fresh pseudo-terminal with the stack limited to
// `stack_kib`; everything the terminal received.
std::string RunOnTerminalWithStack(const std::vector<std::string>& environment,
                                   const fs::path& directory, rlim_t stack_kib,
                                   bool* modes_restored) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    return {};
  }
  // ptsname_r: the runs start from many threads at once, and ptsname's
  // buffer is shared.
  char slave_buffer[128] = {};
  if (ptsname_r(master, slave_buffer, sizeof slave_buffer) != 0) {
    close(master);
    return {};
  }
  const std::string slave_name = slave_buffer;
  termios before{};
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  std::vector<std::string> env_text = environment;
  std::vector<char*> envp;
  for (std::string& text : env_text) {
    envp.push_back(text.data());
  }
  envp.push_back(nullptr);
  // The modes the child will find.
  {
    const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    tcgetattr(slave, &before);
    close(slave);
  }
  std::string program = QuillmarkBinary().string();
  char* argv[] = {program.data(), nullptr};
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);
    ioctl(slave, TIOCSCTTY, 0);
    ioctl(slave, TIOCSWINSZ, &size);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    if (chdir(directory.c_str()) != 0) {
      _exit(126);
    }
    const rlimit limit{stack_kib * 1024, stack_kib * 1024};
    setrlimit(RLIMIT_STACK, &limit);
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  std::string received;
  char buffer[8192];
  int status = 0;
  bool exited = false;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    pollfd wait{master, POLLIN, 0};
    if (poll(&wait, 1, 10) > 0) {
      const ssize_t got = read(master, buffer, sizeof buffer);
      if (got > 0) {
        received.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
    }
    if (exited) {
      break;  // ended, and nothing more to read
    }
    exited = waitpid(child, &status, WNOHANG) == child;
  }
  if (!exited) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  termios after{};
  tcgetattr(master, &after);
  *modes_restored = after.c_lflag == before.c_lflag;
  close(master);
  return received;
}

// Whatever the stack limit, a run that took over the terminal gives it back:
// the guard runs on a stack of its own.
TEST_F(StopsAndReplacement, AStackLimitStillGivesTheTerminalBack) {
  constexpr rlim_t kFirst = 12;
  constexpr rlim_t kLast = 72;
  std::vector<std::string> received(kLast + 1);
  std::vector<char> restored(kLast + 1, 0);
  std::vector<std::thread> runs;
  std::vector<std::unique_ptr<TempDir>> dirs;
  for (rlim_t kib = kFirst; kib <= kLast; ++kib) {
    dirs.push_back(std::make_unique<TempDir>());
  }
  for (rlim_t kib = kFirst; kib <= kLast; ++kib) {
    runs.emplace_back([&, kib] {
      bool ok = false;
      std::vector<std::string> environment = Environment(sample_);
      environment.push_back("TERM=xterm");
      received[kib] = RunOnTerminalWithStack(environment, dirs[kib - kFirst]->path(), kib, &ok);
      restored[kib] = ok ? 1 : 0;
    });
  }
  for (std::thread& run : runs) {
    run.join();
  }
  int took_over = 0;
  for (rlim_t kib = kFirst; kib <= kLast; ++kib) {
    SCOPED_TRACE(std::to_string(kib) + " KiB of stack");
    const std::string& bytes = received[kib];
    const std::size_t enter = bytes.find("\x1b[?1049h");
    if (enter == std::string::npos) {
      continue;
    }
    ++took_over;
    EXPECT_NE(bytes.find("\x1b[?25h\x1b[?1049l", enter), std::string::npos)
        << "the terminal was not given back";
    EXPECT_TRUE(restored[kib]) << "the modes were not restored";
  }
  EXPECT_GT(took_over, 0);
}

// A board directory that others may search but not list: the files are
// found under their upper-case names without listing it.
TEST_F(StopsAndReplacement, ASearchOnlyBoardDirectoryIsFound) {
  if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) {
    GTEST_SKIP() << "needs the superuser and setpriv to run as another user";
  }
  ASSERT_EQ(chmod(sample_.path().c_str(), 0711), 0);
  ASSERT_EQ(chmod(work_.path().c_str(), 0777), 0);
  const ProgramResult result =
      RunProgram("/usr/bin/setpriv",
                 {"--reuid=65534", "--regid=65534", "--clear-groups", QuillmarkBinary().string()},
                 Environment(sample_), work_.path());
  if (result.exit_code == 127 || result.exit_code == 126) {
    GTEST_SKIP() << "the binary cannot be run as another user here";
  }
  EXPECT_EQ(result.exit_code, 0) << result.output << result.errors;
  EXPECT_TRUE(IsWholeReport(ReadFileText(work_ / "RACONFIG.TXT")));
}

}  // namespace
}  // namespace quillmark
