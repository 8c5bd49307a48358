/* The floor plus the system calls that a headless report run makes, in
   the program's order and with its arguments: what the floor program does,
   with each call the program's behaviour asks for. The time it takes
   beyond the floor is the part of a target that the calls use; the rest is
   the room for the report's own work.

   Built twice. As quillmark_calls_floor it makes the calls of the
   program's own design:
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
     following a link, whether it may be written over, whose it is, the
     file system's name limit and the process id for the temporary name,
     and the old report's owner and mode kept; the rename over it at the
     end;
   - the local time zone read for the time stamps;
   - the board directory looked at, and each board file looked for by its
     name as the board spells it, then opened, checked to be a regular
     file, read and closed;
   - the system's version for the environment section.

   As quillmark_rulings_floor (QUILLMARK_RULINGS_ONLY) it makes only the
   calls that the program's rules of behaviour require of any program that
   keeps them, whatever its design:
   - three handlers (SIGINT, SIGTERM, SIGHUP: a stopped run's report is
     saved, and the last two end the process by their signal) and SIGPIPE
     and SIGXFSZ ignored (a reader of the progress lines that leaves never
     costs the report; a file-size limit is the full-disk stop), each in
     one call that also tells whether it was ignored at the start; no
     guard for other signals, no stack of their own, no signals held back
     (only a run that ends by itself must leave no temporary file);
   - standard output looked at once (closed, or the report's own file)
     and asked whether it is a terminal; the report's name looked at once,
     without following a link, which also tells whether it is standard
     output's file;
   - the progress lines in one write at the end;
   - the temporary report beside the old one, whether the old one may be
     written, its owner and mode kept, the rename; a fixed temporary name,
     which fits every file system;
   - the time zone, each board file looked for as it is spelled and then
     opened, checked, read and closed, and the system's version.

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
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <termios.h>
#include <unistd.h>

static void Guard(int signal_number, siginfo_t* info, void* context) {
  (void)signal_number;
  (void)info;
  (void)context;
}

#ifndef QUILLMARK_RULINGS_ONLY
static char guard_stack[64 * 1024];
#endif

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

#ifdef QUILLMARK_RULINGS_ONLY
static void InstallGuards(void) {
  GuardSignal(SIGINT);
  GuardSignal(SIGTERM);
  GuardSignal(SIGHUP);
  IgnoreSignal(SIGPIPE);
  IgnoreSignal(SIGXFSZ);
}
#else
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
#endif

/* The progress lines of a sample run, in the sizes they are written in. */
static const size_t progress_sizes[] = {1, 164, 86, 124, 122, 42, 402};
static char progress[1024];

static void Progress(int at) {
#ifdef QUILLMARK_RULINGS_ONLY
  /* All of them at once, at the end. */
  if (at != 6) {
    return;
  }
  size_t all = 0;
  for (size_t i = 0; i < sizeof progress_sizes / sizeof progress_sizes[0]; ++i) {
    all += progress_sizes[i];
  }
  if (write(STDOUT_FILENO, progress, all) < 0) {
#else
  if (write(STDOUT_FILENO, progress, progress_sizes[at]) < 0) {
#endif
    perror("standard output");
    exit(1);
  }
}

/* The program's report block, as the floor writes it. */
enum { kBlock = 16 * 1024 };

int main(int argc, char** argv) {
  static const char* const names[] = {"CONFIG.RA", "MESSAGES.RA", "FILES.RA", "PROTOCOL.RA",
                                      "EVENTS.RA"};
  static const char* const spellings[] = {"Config.Ra", "Messages.Ra", "Files.Ra", "Protocol.Ra",
                                          "Events.Ra"};
  static char input[64 * 1024];
  static char block[kBlock];
  const char* directory = getenv("RA");
  const long count = argc == 2 || argc == 3 ? atol(argv[1]) : -1;
  const char* report_name = argc == 3 ? argv[2] : "RACONFIG.TXT";
  if (directory == NULL || count < 0 || count > 64L * 1024 * 1024) {
    fprintf(stderr, "usage: RA=DIRECTORY quillmark_calls_floor BYTES [NAME]\n");
    return 2;
  }
  memset(progress, ' ', sizeof progress);
  InstallGuards();

  struct stat output;
  struct stat old;
#ifdef QUILLMARK_RULINGS_ONLY
  /* One look at the name serves both: a name that is no link is standard
     output's file when the two are one file. */
  fstat(STDOUT_FILENO, &output);
  const int exists = lstat(report_name, &old) == 0;
  struct termios terminal;
  ioctl(STDOUT_FILENO, TCGETS, &terminal);
#else
  struct pollfd standards[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  poll(standards, 3, 0);
  struct stat named;
  fstat(STDOUT_FILENO, &output);
  stat(report_name, &named);
  struct termios terminal;
  ioctl(STDOUT_FILENO, TCGETS, &terminal);
  Progress(0);
  const int exists = lstat(report_name, &old) == 0;
#endif

  char temporary[4096];
  snprintf(temporary, sizeof temporary, ".%s.Qm3xZ7", report_name);
  if (exists) {
    if (faccessat(AT_FDCWD, report_name, W_OK, AT_EACCESS) != 0) {
      perror(report_name);
    }
#ifndef QUILLMARK_RULINGS_ONLY
    (void)geteuid();
#endif
  }
#ifdef QUILLMARK_RULINGS_ONLY
  const int report = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
#else
  struct statfs file_system;
  statfs(".", &file_system);
  (void)getpid();
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const int report = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  sigprocmask(SIG_SETMASK, &before, NULL);
#endif
  if (report < 0) {
    perror(temporary);
    return 1;
  }
  if (exists && fchown(report, old.st_uid, old.st_gid) != 0) {
    perror(temporary);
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
#ifndef QUILLMARK_RULINGS_ONLY
  lstat(directory, &info);
#endif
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

  memset(block, ' ', sizeof block);
  for (long left = count; left > 0;) {
    const long part = left < kBlock ? left : kBlock;
    if (write(report, block, (size_t)part) != part) {
      perror(temporary);
      unlink(temporary);
      return 1;
    }
    left -= part;
  }
  if (fchmod(report, exists ? old.st_mode & 07777 : 0644) != 0 || close(report) != 0 ||
      rename(temporary, report_name) != 0) {
    perror(report_name);
    unlink(temporary);
    return 1;
  }
  Progress(6);
  return 0;
}
