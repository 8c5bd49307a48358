#include "platform/posix/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>

namespace quillmark {
namespace {

constexpr std::size_t kMaxLeave = 64;

// Written only while disarmed, read by the restore once armed.
struct RestoreData {
  int fd = -1;
  termios saved{};
  bool have_saved = false;
  termios running{};
  bool have_running = false;
  char leave[kMaxLeave] = {};
  std::size_t leave_length = 0;
  char enter[kMaxLeave] = {};
  std::size_t enter_length = 0;
};

RestoreData restore_data;
std::atomic<bool> armed{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Set when the terminal was taken again after a stop (SIGTSTP, SIGCONT).
std::atomic<bool> resumed{false};

// The guards' state in one block, what every run writes first (bench/README.md).
struct GuardState {
  // The handler each signal was given here, so that the guards are put in
  // place once however often they are asked for.
  void (*given[NSIG])(int, siginfo_t*, void*);
  // The report's temporary file, removed on the ways out that never return
  // to the run.
  char temporary_path[4096];
  // What each guarded signal did before; left as it is (the default action)
  // where that was the default action.
  struct sigaction previous_actions[NSIG];
  // The guards' own stack, so that a run whose stack is used up still gives
  // the terminal back. Static: the run's stack is what may be gone.
  alignas(16) char alternate_stack[std::size_t{64} * 1024];
};
GuardState guard_state;
auto& temporary_path = guard_state.temporary_path;
auto& alternate_stack = guard_state.alternate_stack;
auto& previous_actions = guard_state.previous_actions;
auto& given = guard_state.given;
std::atomic<bool> temporary_armed{false};
// The open directory the temporary file's path starts from.
int temporary_directory = AT_FDCWD;

// Whether SIGPIPE was ignored when the process started: then a reader that
// leaves ends the run with exit 141 rather than by the signal.
bool pipe_ignored_at_start = false;
// Whether the run has SIGXFSZ ignored, which then needs no guard.
bool file_size_ignored = false;

volatile std::sig_atomic_t stop_arrived = 0;
volatile std::sig_atomic_t break_requested = 0;
// The first SIGTERM or SIGHUP, or 0.
volatile std::sig_atomic_t termination_signal = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Faults and abort(): they end the process even when ignored or held back,
// so they are always guarded.
constexpr int kFaultSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
// The other signals whose default action ends the process (a kill, a CPU
// or file size limit, a timer); guarded while they have that action, so an
// ignored one stays ignored. The real-time signals are added at run time.
constexpr int kEndingSignals[] = {
    SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
std::terminate_handler previous_terminate = nullptr;

void WriteAll(int fd, const char* data, std::size_t length) noexcept {
  while (length > 0) {
    const ssize_t put = ::write(fd, data, length);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return;
    }
    data += put;
    length -= static_cast<std::size_t>(put);
  }
}

extern "C" void OnStopSignal(int signal_number, siginfo_t* /*info*/, void* /*context*/) {
  const int saved_errno = errno;
  if (signal_number == SIGINT) {
    break_requested = 1;
  } else if (termination_signal != 0) {
    // The run has not got round to stopping after the first one: end now,
    // by this signal's default action, with the terminal given back.
    EmergencyTerminalRestore();
    RemoveTemporaryFileNow();
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    raise(signal_number);
    errno = saved_errno;
    return;
  } else {
    termination_signal = signal_number;
  }
  stop_arrived = 1;
  errno = saved_errno;
}

extern "C" void OnFatalSignal(int signal_number, siginfo_t* info, void* context) {
  EmergencyTerminalRestore();
  RemoveTemporaryFileNow();
  const struct sigaction& previous = previous_actions[signal_number];
  sigaction(signal_number, &previous, nullptr);
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    previous.sa_sigaction(signal_number, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal_number);
  } else {
    // Delivered again as soon as this handler returns, now with the action
    // the process had before.
    raise(signal_number);
  }
}

void OnTerminate() {
  EmergencyTerminalRestore();
  RemoveTemporaryFileNow();
  if (previous_terminate != nullptr) {
    previous_terminate();
  }
  std::abort();
}

extern "C" void OnExit() {
  EmergencyTerminalRestore();
  RemoveTemporaryFileNow();
}

bool InForeground(int fd) {
  const pid_t foreground = tcgetpgrp(fd);
  return foreground == -1 || foreground == getpgrp();
}

// SIGTSTP: the terminal is given back as the shell expects it, the process
// stops, and once continued the terminal is taken again.
extern "C" void OnSuspendSignal(int /*signal_number*/, siginfo_t* /*info*/, void* /*context*/) {
  const int saved_errno = errno;
  const bool had_terminal = armed.exchange(false);
  if (had_terminal) {
    WriteAll(restore_data.fd, restore_data.leave, restore_data.leave_length);
    // From the background a mode change would stop the process itself.
    if (restore_data.have_saved && InForeground(restore_data.fd)) {
      tcsetattr(restore_data.fd, TCSADRAIN, &restore_data.saved);
    }
  }
  // SIGSTOP rather than the default action of SIGTSTP, which the system
  // drops in a process group without a shell to continue it.
  raise(SIGSTOP);
  // Continued (SIGCONT).
  if (had_terminal) {
    if (restore_data.have_running && InForeground(restore_data.fd)) {
      tcsetattr(restore_data.fd, TCSADRAIN, &restore_data.running);
    }
    WriteAll(restore_data.fd, restore_data.enter, restore_data.enter_length);
    armed.store(true);
    resumed.store(true);
  }
  errno = saved_errno;
}

void InstallAlternateStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0 &&
      current.ss_size >= sizeof alternate_stack) {
    return;
  }
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);
}

// The asynchronous signals that a restore, or a terminal write, must not be
// cut by; and those held back for one terminal write: all but the stop
// signals, so that a write that blocks still ends when the run is asked to
// stop. Worked out once: every guard and every terminal write uses them.
struct HeldSets {
  sigset_t held;
  sigset_t write_held;
};

HeldSets MakeHeldSets() {
  HeldSets sets{};
  sigemptyset(&sets.held);
  for (const int signal_number : kStopSignals) {
    sigaddset(&sets.held, signal_number);
  }
  for (const int signal_number : kEndingSignals) {
    sigaddset(&sets.held, signal_number);
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    sigaddset(&sets.held, signal_number);
  }
  sigaddset(&sets.held, SIGTSTP);
  sets.write_held = sets.held;
  for (const int signal_number : kStopSignals) {
    sigdelset(&sets.write_held, signal_number);
  }
  return sets;
}

const HeldSets& Held() {
  static const HeldSets sets = MakeHeldSets();
  return sets;
}

// When a guard takes a signal's place.
enum class GuardWhen {
  kAlways,
  // Unless the signal is ignored (nohup, trap '' INT).
  kUnlessIgnored,
  // Only while the signal has its default action.
  kOnlyDefault,
};

// A guard's action: `handler` on the guards' stack, with the held signals
// held back while it runs.
struct sigaction GuardAction(void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction action {};
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  action.sa_sigaction = handler;
  action.sa_mask = Held().held;
  return action;
}

// Puts the guard `action` in front of what `signal_number` does now, unless
// it is there already or `when` says otherwise. One call: the guard goes in
// and what was there comes back, and goes back where it was to stay. The
// caller holds the signals back meanwhile (GuardsInPlace), so that none
// meets a guard that was not to stay.
void Guard(int signal_number, const struct sigaction& action, GuardWhen when) {
  const auto handler = action.sa_sigaction;
  if (given[signal_number] == handler ||
      (given[signal_number] != nullptr && when == GuardWhen::kOnlyDefault)) {
    return;
  }
  struct sigaction current {};
  if (sigaction(signal_number, &action, &current) != 0) {
    return;
  }
  const bool siginfo = (current.sa_flags & SA_SIGINFO) != 0;
  const bool ignored = !siginfo && current.sa_handler == SIG_IGN;
  const bool by_default = !siginfo && current.sa_handler == SIG_DFL;
  if (siginfo && current.sa_sigaction == handler) {
    given[signal_number] = handler;
    return;
  }
  if ((when == GuardWhen::kOnlyDefault && !by_default) ||
      (when == GuardWhen::kUnlessIgnored && ignored)) {
    sigaction(signal_number, &current, nullptr);
    return;
  }
  // The slot already holds the default action unless a guard was here.
  if (!by_default || given[signal_number] != nullptr) {
    previous_actions[signal_number] = current;
  }
  given[signal_number] = handler;
}

void GuardAll(const struct sigaction& action, std::span<const int> signals, GuardWhen when) {
  for (const int signal_number : signals) {
    Guard(signal_number, action, when);
  }
}

// Holds back every signal that can be held while guards are put in place.
class GuardsInPlace {
 public:
  GuardsInPlace() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~GuardsInPlace() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  GuardsInPlace(const GuardsInPlace&) = delete;
  GuardsInPlace& operator=(const GuardsInPlace&) = delete;

 private:
  sigset_t previous_{};
};

// The guards that give the terminal back on the ways out that never return
// to the run. Without the run's own handlers (a test), SIGINT, SIGTERM and
// SIGHUP keep their default action and are guarded like any ending signal.
// Put in place once: a handler that other code sets afterwards stays its own.
bool guards_installed = false;

// With the signals held back (GuardsInPlace).
void InstallGuardsHeld() {
  if (guards_installed) {
    return;
  }
  guards_installed = true;
  InstallAlternateStack();
  const struct sigaction fatal = GuardAction(OnFatalSignal);
  GuardAll(fatal, kStopSignals, GuardWhen::kOnlyDefault);
  GuardAll(fatal, kFaultSignals, GuardWhen::kAlways);
  for (const int signal_number : kEndingSignals) {
    if (signal_number != SIGXFSZ || !file_size_ignored) {
      Guard(signal_number, fatal, GuardWhen::kOnlyDefault);
    }
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    Guard(signal_number, fatal, GuardWhen::kOnlyDefault);
  }
  if (std::get_terminate() != OnTerminate) {
    previous_terminate = std::set_terminate(OnTerminate);
  }
  static const bool at_exit = std::atexit(OnExit) == 0;
  static_cast<void>(at_exit);
}

void InstallGuards() {
  if (guards_installed) {
    return;
  }
  const GuardsInPlace hold;
  InstallGuardsHeld();
}

}  // namespace

void ArmTerminalRestore(int fd, const termios* saved, std::string_view leave,
                        const termios* running, std::string_view enter) {
  InstallGuards();
  armed.store(false);
  restore_data.fd = fd;
  restore_data.have_saved = saved != nullptr;
  if (saved != nullptr) {
    restore_data.saved = *saved;
  }
  restore_data.have_running = running != nullptr;
  if (running != nullptr) {
    restore_data.running = *running;
  }
  restore_data.leave_length = leave.size() < kMaxLeave ? leave.size() : kMaxLeave - 1;
  std::memcpy(restore_data.leave, leave.data(), restore_data.leave_length);
  restore_data.enter_length = enter.size() < kMaxLeave ? enter.size() : kMaxLeave - 1;
  std::memcpy(restore_data.enter, enter.data(), restore_data.enter_length);
  armed.store(true);
}

bool TakeTerminalResumed() { return resumed.exchange(false); }

void ArmTemporaryFileRemoval(const char* path, int directory) {
  temporary_armed.store(false);
  const std::size_t length = std::strlen(path);
  if (length >= sizeof temporary_path) {
    return;
  }
  std::memcpy(temporary_path, path, length + 1);
  temporary_directory = directory;
  temporary_armed.store(true);
}

void DisarmTemporaryFileRemoval() { temporary_armed.store(false); }

void RemoveTemporaryFileNow() noexcept {
  if (temporary_armed.exchange(false)) {
    unlinkat(temporary_directory, temporary_path, 0);
  }
}

bool DisarmTerminalRestore() { return armed.exchange(false); }

bool TerminalRestoreArmed() { return armed.load(); }

void EmergencyTerminalRestore() noexcept {
  if (!armed.exchange(false)) {
    return;
  }
  WriteAll(restore_data.fd, restore_data.leave, restore_data.leave_length);
  if (restore_data.have_saved) {
    tcsetattr(restore_data.fd, TCSANOW, &restore_data.saved);
  }
}

void InstallRunSignalHandlers() {
  {
    const GuardsInPlace hold;
    // A signal ignored at the start (nohup, trap '' INT) stays ignored: the
    // user protected the run from it.
    GuardAll(GuardAction(OnStopSignal), kStopSignals, GuardWhen::kUnlessIgnored);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGPIPE, &action, &before);
    pipe_ignored_at_start = (before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN;
    // Past a file-size limit the write fails with EFBIG, a disk-full stop.
    file_size_ignored = sigaction(SIGXFSZ, &action, nullptr) == 0;
    // A shell that started the run with SIGTSTP ignored keeps it ignored.
    Guard(SIGTSTP, GuardAction(OnSuspendSignal), GuardWhen::kOnlyDefault);
    // Headless too: a fault or an ending signal removes the temporary file.
    InstallGuardsHeld();
  }
}

void EndByBrokenPipe() {
  RemoveTemporaryFileNow();
  EmergencyTerminalRestore();
  if (!pipe_ignored_at_start) {
    RaiseWithDefaultAction(SIGPIPE);
  }
  _exit(128 + SIGPIPE);
}

bool TakeBreakRequest() {
  if (break_requested == 0) {
    return false;
  }
  break_requested = 0;
  return true;
}

int PendingTerminationSignal() { return termination_signal; }
bool StopSignalArrived() { return stop_arrived != 0; }
bool TerminationSignalArrived() { return termination_signal != 0; }

void RaiseWithDefaultAction(int signal_number) {
  std::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal_number);
  _exit(128 + signal_number);
}

SignalHold::SignalHold() { sigprocmask(SIG_BLOCK, &Held().write_held, &previous_); }

SignalHold::~SignalHold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace quillmark
