// The terminal device on a pseudo-terminal: what it sends, the terminal
// modes while it runs, and the terminal given back on every way out,
// including signals and std::terminate (each in a child process).
#include "console/terminal_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/posix/posix_terminal.h"
#include "platform/posix/signals.h"

namespace quillmark {
namespace {

class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      return;
    }
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    termios modes{};
    tcgetattr(slave_, &modes);
    modes.c_oflag &= static_cast<tcflag_t>(~OPOST);  // bytes pass unchanged
    modes.c_lflag |= ECHO;
    tcsetattr(slave_, TCSANOW, &modes);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ioctl(slave_, TIOCSWINSZ, &size);
  }
  ~Pty() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return slave_ >= 0; }
  int slave() const { return slave_; }

  // Everything the terminal has received, waiting until nothing more comes.
  std::string Drain() {
    std::string bytes;
    char buffer[4096];
    pollfd wait{master_, POLLIN, 0};
    while (poll(&wait, 1, 50) > 0 && (wait.revents & POLLIN) != 0) {
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
  }
  termios Modes() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

const std::string kEnter(TerminalRenderer::EnterSequence());
const std::string kLeave(TerminalRenderer::LeaveSequence());
// What goes before the picture after a stop on an 80-column terminal: a new
// line only when the cursor is not in the first column.
const std::string kToFirstColumn = "\x1b[0m" + std::string(80, ' ') + "\r";

TEST(TerminalScreen, TakesTheTerminalAndGivesItBack) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.Modes();
  TerminalScreen device(std::make_unique<PosixTerminal>(pty.slave()), true);
  device.Open();
  EXPECT_EQ(pty.Drain(), kEnter);
  const termios running = pty.Modes();
  EXPECT_EQ(running.c_lflag & ECHO, 0u);
  EXPECT_NE(running.c_lflag & ISIG, 0u) << "signals still come";
  EXPECT_NE(running.c_lflag & NOFLSH, 0u);
  EXPECT_EQ(running.c_cc[VSUSP], _POSIX_VDISABLE);

  // A change is kept back until it is presented (or stands a frame time);
  // the cursor is hidden while cells are drawn, then shown where the screen
  // has it.
  TextScreen screen;
  screen.At(1, 1) = Cell{0xDA, 0x0A};
  device.SetCursor(3, 2);
  EXPECT_EQ(device.Show(screen), 0);
  EXPECT_EQ(pty.Drain(), "");
  EXPECT_EQ(device.Present(), 0);
  EXPECT_EQ(pty.Drain(), "\x1b[0;92;40m\xE2\x94\x8C\x1b[2;3H\x1b[?25h");
  EXPECT_EQ(device.Show(screen), 0);
  EXPECT_EQ(device.Present(), 0);
  EXPECT_EQ(pty.Drain(), "");
  screen.At(2, 1) = Cell{'x', 0x0A};
  device.SetCursor(3, 1);
  device.Show(screen);
  device.Present();
  EXPECT_EQ(pty.Drain(), "\x1b[?25l\x1b[1;2Hx\x1b[?25h");
  // Only the cursor moves: no hiding.
  device.SetCursor(5, 4);
  device.Show(screen);
  device.Present();
  EXPECT_EQ(pty.Drain(), "\x1b[4;5H");

  device.Close(nullptr, {});
  EXPECT_EQ(pty.Drain(), kLeave);
  EXPECT_TRUE(SameModes(pty.Modes(), before));
}

TEST(TerminalScreen, AStoppedRunLeavesItsScreenOnTheNormalScreen) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  TerminalScreen device(std::make_unique<PosixTerminal>(pty.slave()), false);
  device.Open();
  pty.Drain();
  TextScreen screen;
  screen.At(2, 1) = Cell{'^', 0x0B};
  screen.At(3, 1) = Cell{'C', 0x0B};
  device.Close(&screen, "Runtime error 101 at 0002:0010.");
  EXPECT_EQ(pty.Drain(), kLeave + kToFirstColumn + " ^C\nRuntime error 101 at 0002:0010.\n");
}

TEST(TerminalScreen, ClipsToTheTerminalSize) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  winsize small{};
  small.ws_col = 20;
  small.ws_row = 5;
  ioctl(pty.slave(), TIOCSWINSZ, &small);
  TerminalScreen device(std::make_unique<PosixTerminal>(pty.slave()), false);
  device.Open();
  pty.Drain();
  TextScreen screen;
  screen.At(20, 5).character = 'a';
  screen.At(21, 5).character = 'b';
  screen.At(1, 6).character = 'c';
  device.SetCursor(1, 6);  // below the terminal: the cursor stays hidden
  device.Show(screen);
  device.Present();
  EXPECT_EQ(pty.Drain(), "\x1b[5;20Ha");
  device.Close(&screen, {});
  // Rows are not cut: the normal screen scrolls.
  EXPECT_EQ(pty.Drain(), kLeave + "\x1b[0m" + std::string(20, ' ') + "\r\n\n\n\n" +
                             std::string(19, ' ') + "a\nc\n");
}

TEST(TerminalScreen, SleepsForReal) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  TerminalScreen device(std::make_unique<PosixTerminal>(pty.slave()), true);
  const auto start = std::chrono::steady_clock::now();
  device.Sleep(60);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

// A pause that wakes late shortens the next by as much, at most 10 ms: the
// pauses together never end before the time they ask.
TEST(TerminalScreen, PausesTogetherLastWhatTheyAsk) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  TerminalScreen device(std::make_unique<PosixTerminal>(pty.slave()), true);
  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  for (int i = 0; i < 4; ++i) {
    device.Sleep(25);
    const auto now = std::chrono::steady_clock::now();
    EXPECT_GE(now - last, std::chrono::milliseconds(15)) << "pause " << i;
    last = now;
  }
  EXPECT_GE(last - start, std::chrono::milliseconds(100));
}

constexpr std::uint64_t kMs = 1000000;  // nanoseconds

// A clock the test moves: work between pauses moves it by hand, and a
// sleep moves it to when the sleep was due, or later for a late wake-up.
class HandClock final : public PauseClock {
 public:
  std::uint64_t MonotonicNanoseconds() override { return now_; }
  void SleepUntil(std::uint64_t nanoseconds) override {
    sleeps_until_.push_back(nanoseconds);
    now_ = std::max(now_, nanoseconds) + wake_late_;
  }
  void Advance(std::uint64_t nanoseconds) { now_ += nanoseconds; }
  void WakeLate(std::uint64_t nanoseconds) { wake_late_ = nanoseconds; }
  const std::vector<std::uint64_t>& sleeps_until() const { return sleeps_until_; }

 private:
  std::uint64_t now_ = 1000 * kMs;  // not 0: a clock has run before the run
  std::uint64_t wake_late_ = 0;
  std::vector<std::uint64_t> sleeps_until_;
};

// The pauses keep a pace: each ends what it asks after the one before was
// due, so that what comes between two pauses (drawing a frame, a sleep that
// woke late) comes off the next, by at most 10 ms; a longer gap (a stop, a
// slow read) is not made up.
TEST(TerminalScreen, PausesKeepAPace) {
  struct Pause {
    std::uint64_t work_before = 0;  // the clock moves this far before the pause
    unsigned asked = 0;             // milliseconds
    std::uint64_t wake_late = 0;
    std::uint64_t due = 0;  // from the first pause's start
  };
  struct Case {
    const char* what;
    std::vector<Pause> pauses;
  } const cases[] = {
      {"one pause lasts what it asks", {{0, 60, 0, 60 * kMs}}},
      {"work between pauses comes off the next",
       {{0, 40, 0, 40 * kMs},
        {8 * kMs, 40, 0, 80 * kMs},
        {8 * kMs, 40, 0, 120 * kMs},
        {8 * kMs, 40, 0, 160 * kMs}}},
      {"a late wake-up comes off the next",
       {{0, 25, 3 * kMs, 25 * kMs}, {0, 25, 0, 50 * kMs}, {0, 25, 0, 75 * kMs}}},
      {"at most 10 ms is carried",
       {{0, 40, 0, 40 * kMs}, {30 * kMs, 40, 0, 100 * kMs}, {0, 40, 0, 140 * kMs}}},
      {"a pause due before the work before it ended is no wait",
       {{0, 20, 0, 20 * kMs}, {9 * kMs, 5, 0, 25 * kMs}, {0, 5, 0, 30 * kMs}}},
      {"a pause of nothing", {{0, 0, 0, 0}, {0, 10, 0, 10 * kMs}}},
  };
  for (const Case& c : cases) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    HandClock clock;
    const std::uint64_t start = clock.MonotonicNanoseconds();
    TerminalScreen device(std::make_unique<PosixTerminal>(pty.slave()), true, &clock);
    for (std::size_t i = 0; i < c.pauses.size(); ++i) {
      const Pause& pause = c.pauses[i];
      clock.Advance(pause.work_before);
      clock.WakeLate(pause.wake_late);
      device.Sleep(pause.asked);
      ASSERT_EQ(clock.sleeps_until().size(), i + 1) << c.what;
      EXPECT_EQ(clock.sleeps_until()[i] - start, pause.due) << c.what << ", pause " << i;
    }
  }
}

// A change is drawn once it has stood a frame time (1/60 s), or when it is
// presented, as before a pause.
TEST(TerminalScreen, AChangeIsDrawnOnceItHasStoodAFrameTime) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  HandClock clock;
  TerminalScreen device(std::make_unique<PosixTerminal>(pty.slave()), false, &clock);
  device.Open();
  pty.Drain();
  TextScreen screen;
  screen.At(1, 1).character = 'a';
  device.Show(screen);
  clock.Advance(16 * kMs);
  screen.At(2, 1).character = 'b';
  device.Show(screen);
  EXPECT_EQ(pty.Drain(), "");
  clock.Advance(1 * kMs);
  screen.At(3, 1).character = 'c';
  device.Show(screen);
  EXPECT_EQ(pty.Drain(), "abc\x1b[1G\x1b[?25h");
  screen.At(4, 1).character = 'd';
  device.Show(screen);
  EXPECT_EQ(pty.Drain(), "");
  device.Sleep(10);
  EXPECT_EQ(pty.Drain(), "\x1b[?25l\x1b[4Gd\x1b[1G\x1b[?25h");
  device.Close(nullptr, {});
}

// Runs `body` in a child with the run's signal handling and the terminal
// taken; returns the child's wait status and what the terminal received.
struct ChildEnd {
  int status = 0;
  std::string bytes;
  termios modes{};
};

ChildEnd RunChild(Pty& pty, const std::function<void(TerminalScreen&)>& body,
                  const std::function<void()>& before_open = {}) {
  ChildEnd end;
  const pid_t child = fork();
  if (child == 0) {
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    InstallRunSignalHandlers();
    if (before_open) {
      before_open();
    }
    TerminalScreen device(std::make_unique<PosixTerminal>(pty.slave()), true);
    device.Open();
    body(device);
    _exit(99);
  }
  waitpid(child, &end.status, 0);
  end.bytes = pty.Drain();
  end.modes = pty.Modes();
  return end;
}

bool EndsGivenBack(const ChildEnd& end, const termios& before) {
  return end.bytes.size() >= kLeave.size() &&
         end.bytes.compare(end.bytes.size() - kLeave.size(), kLeave.size(), kLeave) == 0 &&
         SameModes(end.modes, before);
}

TEST(TerminalGuard, ASecondTerminationSignalEndsTheProcessWithTheTerminalBack) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const termios before = pty.Modes();
    const ChildEnd end = RunChild(pty, [signal_number](TerminalScreen&) {
      raise(signal_number);  // the run's flag: the run would stop at its next write
      if (!StopSignalArrived() || !TerminationSignalArrived()) _exit(98);
      raise(signal_number);
      _exit(97);
    });
    ASSERT_TRUE(WIFSIGNALED(end.status)) << signal_number << " status " << end.status;
    EXPECT_EQ(WTERMSIG(end.status), signal_number);
    EXPECT_TRUE(EndsGivenBack(end, before)) << signal_number;
  }
}

TEST(TerminalGuard, FatalSignalsGiveTheTerminalBack) {
  // Every signal that ends the process by its default action: from the
  // keyboard, a kill, a limit or a timer.
  for (const int signal_number :
       {SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGRTMIN, SIGRTMAX}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const termios before = pty.Modes();
    const ChildEnd end = RunChild(pty, [signal_number](TerminalScreen&) { raise(signal_number); });
    ASSERT_TRUE(WIFSIGNALED(end.status)) << signal_number << " status " << end.status;
    EXPECT_EQ(WTERMSIG(end.status), signal_number);
    EXPECT_TRUE(EndsGivenBack(end, before)) << signal_number;
  }
}

TEST(TerminalGuard, AFileSizeLimitIsAWriteErrorAndTheRunGoesOnToGiveTheTerminalBack) {
  char path[] = "/tmp/quillmark-fsize-XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.Modes();
  const ChildEnd end = RunChild(pty, [file](TerminalScreen& device) {
    const rlimit small{16, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string bytes(4096, 'x');
    if (write(file, bytes.data(), bytes.size()) != 16) _exit(96);
    if (write(file, bytes.data(), bytes.size()) >= 0 || errno != EFBIG) _exit(95);
    device.Close(nullptr, {});
    _exit(0);
  });
  close(file);
  unlink(path);
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 0);
  EXPECT_TRUE(EndsGivenBack(end, before));
}

TEST(TerminalGuard, AnIgnoredSignalLeavesTheTerminalTaken) {
  for (const int signal_number : {SIGQUIT, SIGUSR1}) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const ChildEnd end = RunChild(
        pty,
        [signal_number](TerminalScreen& device) {
          raise(signal_number);
          TextScreen screen;
          screen.At(1, 1).character = 'a';
          device.Show(screen);
          device.Present();
          device.Close(nullptr, {});
          _exit(0);
        },
        [signal_number] { signal(signal_number, SIG_IGN); });
    ASSERT_TRUE(WIFEXITED(end.status)) << signal_number << " status " << end.status;
    EXPECT_EQ(WEXITSTATUS(end.status), 0) << signal_number;
    // The terminal is given back once, at the end, not when the signal came.
    EXPECT_EQ(end.bytes, kEnter + "a\x1b[1G\x1b[?25h" + kLeave) << signal_number;
  }
}

TEST(TerminalGuard, AFaultGivesTheTerminalBackBeforeItIsReported) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.Modes();
  const ChildEnd end = RunChild(pty, [](TerminalScreen&) { raise(SIGSEGV); });
  // Ended by the signal, or by a sanitizer's report of it.
  EXPECT_TRUE((WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGSEGV) ||
              (WIFEXITED(end.status) && WEXITSTATUS(end.status) != 99))
      << end.status;
  EXPECT_TRUE(EndsGivenBack(end, before)) << end.bytes;
}

TEST(TerminalGuard, AnEscapingExceptionGivesTheTerminalBack) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.Modes();
  const ChildEnd end = RunChild(pty, [](TerminalScreen&) { std::terminate(); });
  ASSERT_TRUE(WIFSIGNALED(end.status)) << end.status;
  EXPECT_EQ(WTERMSIG(end.status), SIGABRT);
  EXPECT_TRUE(EndsGivenBack(end, before));
}

TEST(TerminalGuard, ExitWithoutCloseGivesTheTerminalBack) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.Modes();
  const ChildEnd end = RunChild(pty, [](TerminalScreen&) { std::exit(4); });
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 4);
  EXPECT_TRUE(EndsGivenBack(end, before));
}

// A break does not cut a pause short (it is noticed after the next text);
// SIGTERM does.
TEST(TerminalGuard, ATerminationSignalEndsASleepButABreakDoesNot) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const ChildEnd end = RunChild(pty, [](TerminalScreen& device) {
    using Clock = std::chrono::steady_clock;
    const pid_t self = getpid();
    const auto signal_after_20ms = [self](int signal_number) {
      if (fork() == 0) {
        usleep(20000);
        kill(self, signal_number);
        _exit(0);
      }
    };
    signal_after_20ms(SIGINT);
    auto start = Clock::now();
    device.Sleep(150);
    if (Clock::now() - start < std::chrono::milliseconds(150)) _exit(10);
    if (!TakeBreakRequest()) _exit(12);
    // Ended by the signal, the pause of a minute lasts nothing like it.
    signal_after_20ms(SIGTERM);
    start = Clock::now();
    device.Sleep(60000);
    if (Clock::now() - start > std::chrono::seconds(30)) _exit(11);
    device.Close(nullptr, {});
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 0);
}

}  // namespace
}  // namespace quillmark
