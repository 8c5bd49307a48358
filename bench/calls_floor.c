/* The floor plus the system calls that every headless report run makes,
   whatever its code: what the floor program does, with each call the
   program's behaviour asks for, in the program's order and with its
   arguments. The time it takes beyond the floor is the part of a target
   that the calls use; the rest is the room for the report's own work.

   - the signal guards, held back while they are put in place: the run's
     handlers for SIGINT, SIGTERM and SIGHUP, SIGPIPE and SIGXFSZ ignored,
     SIGTSTP, the guards' own stack, and a guard for every other signal
     that ends a process (faults, timers, limits, the real-time signals),
     so that no temporary report is left behind and a terminal is given
     back;
   - the look at the three standard descriptors (a closed one), whether
     the report's name is standard output under another name, and whether
     standard output is a terminal;
   - the progress lines, written where the panels would be presented:
     before the report is opened, before each board file is opened, at
     the end;
   - the report made as a temporary file beside the old one, with signals
     held back while it is made: the old report looked at without
     following a link, whether it may be written over, whose it is, and
     its owner and mode kept; the rename over it at the end;
   - the local time zone read for the time stamps;
   - the board directory looked at, and each board file looked for by its
     name as the board spells it, then opened, checked to be a regular
     file, read and closed;
   - the system's version for the environment section.

   Usage: RA=DIR quillmark_calls_floor COUNT [NAME] */
#define _GNU_SOURCE
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <termios.h>
#include <unistd.h>

static void Guard(int signal_number, siginfo_t* info, void* context) {
  (void)signal_number;
  (void)info;
  (void)context;
}

static char guard_stack[64 * 1024];

static void GuardSignal(int signal_number) {
  struct sigaction action;
  struct sigaction before;
  memset(&action, 0, sizeof action);
  action.sa_sigaction = Guard;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigfillset(&action.sa_mask);
  sigaction(signal_number, &action, &before);
}

static void IgnoreSignal(int signal_number) {
  struct sigaction action;
  struct sigaction before;
  memset(&action, 0, sizeof action);
  action.sa_handler = SIG_IGN;
  sigaction(signal_number, &action, &before);
}

static void InstallGuards(void) {
  static const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};
  static const int fault_signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};
  static const int ending_signals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                       SIGPROF, SIGXCPU, SIGPOLL, SIGPWR,  SIGSTKFLT};
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  for (size_t i = 0; i < sizeof stop_signals / sizeof stop_signals[0]; ++i) {
    GuardSignal(stop_signals[i]);
  }
  IgnoreSignal(SIGPIPE);
  IgnoreSignal(SIGXFSZ);
  GuardSignal(SIGTSTP);
  stack_t stack;
  stack_t old_stack;
  memset(&stack, 0, sizeof stack);
  stack.ss_sp = guard_stack;
  stack.ss_size = sizeof guard_stack;
  sigaltstack(NULL, &old_stack);
  sigaltstack(&stack, NULL);
  for (size_t i = 0; i < sizeof fault_signals / sizeof fault_signals[0]; ++i) {
    GuardSignal(fault_signals[i]);
  }
  for (size_t i = 0; i < sizeof ending_signals / sizeof ending_signals[0]; ++i) {
    GuardSignal(ending_signals[i]);
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    GuardSignal(signal_number);
  }
  sigprocmask(SIG_SETMASK, &before, NULL);
}

/* The progress lines of a sample run, in the sizes they are written in. */
static const size_t progress_sizes[] = {1, 164, 86, 124, 122, 42, 402};
static char progress[512];

static void Progress(int at) {
  if (write(STDOUT_FILENO, progress, progress_sizes[at]) < 0) {
    perror("standard output");
    exit(1);
  }
}

int main(int argc, char** argv) {
  static const char* const names[] = {"CONFIG.RA", "MESSAGES.RA", "FILES.RA", "PROTOCOL.RA",
                                      "EVENTS.RA"};
  static const char* const spellings[] = {"Config.Ra", "Messages.Ra", "Files.Ra", "Protocol.Ra",
                                          "Events.Ra"};
  static char input[64 * 1024];
  const char* directory = getenv("RA");
  const long count = argc == 2 || argc == 3 ? atol(argv[1]) : -1;
  const char* report_name = argc == 3 ? argv[2] : "RACONFIG.TXT";
  if (directory == NULL || count < 0 || count > 64L * 1024 * 1024) {
    fprintf(stderr, "usage: RA=DIRECTORY quillmark_calls_floor BYTES [NAME]\n");
    return 2;
  }
  memset(progress, ' ', sizeof progress);
  InstallGuards();

  struct pollfd standards[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  poll(standards, 3, 0);
  struct stat output;
  struct stat named;
  fstat(STDOUT_FILENO, &output);
  stat(report_name, &named);
  struct termios terminal;
  ioctl(STDOUT_FILENO, TCGETS, &terminal);
  Progress(0);

  char temporary[4096];
  snprintf(temporary, sizeof temporary, ".%s.Qm3xZ7", report_name);
  struct stat old;
  const int exists = lstat(report_name, &old) == 0;
  if (exists) {
    if (faccessat(AT_FDCWD, report_name, W_OK, AT_EACCESS) != 0) {
      perror(report_name);
    }
    (void)geteuid();
  }
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const int report = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  sigprocmask(SIG_SETMASK, &before, NULL);
  if (report < 0) {
    perror(temporary);
    return 1;
  }
  if (exists) {
    if (fchown(report, old.st_uid, old.st_gid) != 0 || fchmod(report, old.st_mode & 07777) != 0) {
      perror(temporary);
    }
  }
  if (getenv("TZ") == NULL) {
    const int zone = open("/etc/localtime", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (zone >= 0) {
      if (read(zone, input, sizeof input) < 0) {
        perror("/etc/localtime");
      }
      close(zone);
    }
  }
  Progress(1);

  struct stat info;
  lstat(directory, &info);
  for (int i = 0; i < 5; ++i) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", directory, spellings[i]);
    lstat(path, &info);
    snprintf(path, sizeof path, "%s/%s", directory, names[i]);
    const int input_file = open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (input_file < 0 || fstat(input_file, &info) != 0 ||
        read(input_file, input, sizeof input) <= 0) {
      perror(path);
      return 1;
    }
    close(input_file);
    if (i < 4) {
      Progress(2 + i);
    }
  }
  struct utsname system;
  uname(&system);

  /* The report's bytes, as the floor writes them. */
  char* bytes = malloc((size_t)count + 1);
  if (bytes == NULL) {
    perror("malloc");
    return 1;
  }
  memset(bytes, ' ', (size_t)count);
  if (write(report, bytes, (size_t)count) != count || close(report) != 0 ||
      rename(temporary, report_name) != 0) {
    perror(report_name);
    unlink(temporary);
    return 1;
  }
  free(bytes);
  Progress(6);
  return 0;
}
