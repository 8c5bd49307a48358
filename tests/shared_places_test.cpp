// Safe to share and safe in shared places, end to end with the real binary:
// one row for each way a run once went wrong. Secrets in the report, a
// report path that is a link (two runs through it, a link another user
// planted in a shared directory), standard output under another name, a
// long RA, a shared directory with another user's report, the report's
// mode, signals on a headless run, memory running out, signals ignored at
// the start, a long report name and a reader that leaves early. Rows that
// need another user run the program as nobody and are skipped when the
// tests do not run as root.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

constexpr uid_t kNobody = 65534;
constexpr std::string_view kCompletedLine = " Processing Completed At ";
constexpr std::string_view kReportStart = "\r\n RemoteAccess 1.0x Quillmark 1.00 \r\n";

// A report that starts and ends as a complete run's, once.
bool IsWholeReport(const std::string& report) {
  const std::size_t completed = report.find(kCompletedLine);
  return report.starts_with(kReportStart) && completed != std::string::npos &&
         completed == report.rfind(kCompletedLine) && report.ends_with("\r\n\r\n") &&
         report.find('\0') == std::string::npos;
}

// The names in `directory` other than those in `keep`.
std::vector<std::string> OtherEntries(const fs::path& directory,
                                      const std::vector<std::string>& keep) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) {
      names.push_back(name);
    }
  }
  return names;
}

struct Ending {
  bool ended = false;
  int exit_code = -1;
  int signal_number = 0;
};

// A started program, killed when the test leaves it early.
class Child {
 public:
  // Starts `argv` in `directory` with standard output on `out` and standard
  // error on `err` (-1: /dev/null).
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
        const fs::path& directory, int out, int err = -1) {
    std::vector<std::string> argv_text = argv;
    std::vector<char*> args;
    for (std::string& text : argv_text) {
      args.push_back(text.data());
    }
    args.push_back(nullptr);
    std::vector<std::string> env_text = environment;
    std::vector<char*> envp;
    for (std::string& text : env_text) {
      envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(out, STDOUT_FILENO);
      dup2(err >= 0 ? err : null, STDERR_FILENO);
      if (chdir(directory.c_str()) != 0) {
        _exit(126);
      }
      execve(args[0], args.data(), envp.data());
      _exit(127);
    }
  }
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
  Ending Wait(int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (Clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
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
    return {};
  }

 private:
  pid_t pid_ = 0;
};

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

// A pipe of one page, filled but for one byte: a headless run that writes
// its first screen line (a line end) to it waits at the next one, with its
// report open.
bool MakeNearlyFullPipe(int (&ends)[2]) {
  if (pipe(ends) != 0 || fcntl(ends[1], F_SETPIPE_SZ, 4096) != 4096) {
    return false;
  }
  const std::string filler(4095, 'x');
  return write(ends[1], filler.data(), filler.size()) == static_cast<ssize_t>(filler.size());
}

void Drain(int read_end) {
  char buffer[4096];
  while (read(read_end, buffer, sizeof buffer) > 0) {
  }
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

uid_t OwnerOf(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The boards and a working directory, open to every user.
class SharedPlaces {
 public:
  SharedPlaces() {
    board::SampleBoard().WriteTo(sample.path());
    board::MaximalBoard().WriteTo(maximal.path());
    for (const TempDir* dir : {&sample, &maximal, &work}) {
      chmod(dir->path().c_str(), 0755);
    }
  }
  std::vector<std::string> Environment(const TempDir& board) const {
    return {"RA=" + board.path().string(), "PATH=/usr/bin:/bin"};
  }
  // The program as nobody, through setpriv.
  static std::vector<std::string> AsNobody(std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--reuid=65534", "--regid=65534", "--clear-groups", QuillmarkBinary().string()});
    return args;
  }

  TempDir sample;
  TempDir maximal;
  TempDir work;
};

struct SafetyCase {
  const char* name;
  bool needs_root;  // another user, or a file of another user
  std::function<void(SharedPlaces&)> check;
};

void PrintTo(const SafetyCase& row, std::ostream* out) { *out << row.name; }

// 1. Secrets in every shape are masked in the listing and in the head
// lines, in the text report and in JSON.
void SecretsAreMasked(SharedPlaces& places) {
  std::vector<std::string> environment = places.Environment(places.sample);
  environment[0] = "RA=" + places.sample.path().string();
  const std::vector<std::string> secrets = {
      "JAVA_OPTS=-Dx=1 -Ddb.password=s3cr3t-a",
      "PG_CONN=host=db user=x password=s3cr3t-b",
      "opts=a=1,password=s3cr3t-c",
      "DEPLOY_KEYFILE=x",
      "CERT=-----BEGIN PRIVATE KEY-----\nMIIs3cr3t-d\n-----END PRIVATE KEY-----",
      "DB=postgres://bob:hun/ter2s3cr3t-e@db/bbs",
      "MONGO=admin:s3cr3t-f@mongo:27017",
      "GH=\"ghp_s3cr3t-g\"",
      "STRIPE=sk_live_s3cr3t-h",
      "HOOK=https://hooks.slack.com/services/s3cr3t-i",
      "CURL_ARGS=-H Authorization: Bearer s3cr3t-j",
      "SMTPPW=s3cr3t-k",
      "dbPwd=s3cr3t-l",
      "AWS_CRED=s3cr3t-m",
      "RAOVR=https://sysop:s3cr3t-n@bbs/overlay",
      "RATEMP=/tmp;token=s3cr3t-o",
      "PIECES=x=1\ntoken=s3cr3t-p",
      "HDR=Bearer \t s3cr3t-q",
      "LOOKUP=key:ghp_s3cr3t-r",
      "REPO=https://h/p/ghp_s3cr3t-s",
      "ghp_s3cr3t-t",
  };
  environment.insert(environment.end(), secrets.begin(), secrets.end());
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    const std::string name = json ? "RACONFIG.JSON" : "RACONFIG.TXT";
    const ProgramResult result = RunProgram(
        QuillmarkBinary(), json ? std::vector<std::string>{"--json"} : std::vector<std::string>{},
        environment, places.work.path());
    ASSERT_EQ(result.exit_code, 0) << result.errors;
    const std::string report = ReadFileText(places.work / name);
    EXPECT_EQ(report.find("s3cr3t"), std::string::npos) << report;
    if (!json) {
      for (const std::string_view line : {
               "\r\n JAVA_OPTS=-Dx=1 -Ddb.password=********\r\n",
               "\r\n PG_CONN=host=db user=x password=********\r\n",
               "\r\n opts=a=1,password=********\r\n",
               "\r\n DEPLOY_KEYFILE=********\r\n",
               "\r\n CERT=********\r\n",
               "\r\n DB=postgres://********@db/bbs\r\n",
               "\r\n MONGO=********@mongo:27017\r\n",
               "\r\n GH=\"********\"\r\n",
               "\r\n STRIPE=********\r\n",
               "\r\n HOOK=https://hooks.slack.com/********\r\n",
               "\r\n CURL_ARGS=-H Authorization: Bearer ********\r\n",
               "\r\n SMTPPW=********\r\n",
               "\r\n dbPwd=********\r\n",
               "\r\n AWS_CRED=********\r\n",
               "\r\n      RAOVR Environment Variable : https://********@bbs/overlay\r\n",
               "\r\n     RATEMP Environment Variable : /tmp;token=********\r\n",
               "\r\n PIECES=x=1 token=********\r\n",
               "\r\n HDR=Bearer \t ********\r\n",
               "\r\n LOOKUP=key:********\r\n",
               "\r\n REPO=https://h/p/********\r\n",
               "\r\n ********\r\n",
           }) {
        EXPECT_NE(report.find(line), std::string::npos) << line;
      }
    } else {
      EXPECT_NE(report.find("\"raovr\": \"https://********@bbs/overlay\""), std::string::npos)
          << report.substr(0, 2000);
      EXPECT_NE(report.find("\"ratemp\": \"/tmp;token=********\""), std::string::npos);
    }
  }
}

// 2. A report path that is a link: the target is replaced whole, so two
// runs through one link never mix, and the link stays a link.
void RunsThroughALinkNeverMix(SharedPlaces& places) {
  TempDir elsewhere;
  const fs::path target = elsewhere / "board-report.txt";
  WriteText(target, "old report");
  const fs::path link = places.work / "RACONFIG.TXT";
  fs::create_symlink(target, link);
  // One run waits with its report open while a second finishes.
  int out[2];
  ASSERT_TRUE(MakeNearlyFullPipe(out));
  Child slow({QuillmarkBinary().string()}, places.Environment(places.sample), places.work.path(),
             out[1]);
  close(out[1]);
  ASSERT_TRUE(
      WaitUntil([&] { return OtherEntries(elsewhere.path(), {"board-report.txt"}).size() == 1; }));
  const ProgramResult quick =
      RunProgram(QuillmarkBinary(), {}, places.Environment(places.maximal), places.work.path());
  ASSERT_EQ(quick.exit_code, 0) << quick.errors;
  const std::string quick_report = ReadFileText(target);
  EXPECT_TRUE(IsWholeReport(quick_report));
  EXPECT_GT(quick_report.size(), 300'000u);
  Drain(out[0]);
  close(out[0]);
  const Ending ending = slow.Wait(30);
  ASSERT_TRUE(ending.ended);
  EXPECT_EQ(ending.exit_code, 0);
  const std::string slow_report = ReadFileText(target);
  EXPECT_TRUE(IsWholeReport(slow_report)) << slow_report.size() << " bytes";
  EXPECT_LT(slow_report.size(), 100'000u) << "the slow run's own report, alone";
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(OtherEntries(places.work.path(), {"RACONFIG.TXT"}), std::vector<std::string>{});
  EXPECT_EQ(OtherEntries(elsewhere.path(), {"board-report.txt"}), std::vector<std::string>{});
}

// 3. As root in a sticky world-writable directory, a link that another user
// planted there is not followed.
void AForeignLinkInASharedDirectoryIsRefused(SharedPlaces& places) {
  TempDir shared;
  ASSERT_EQ(chmod(shared.path().c_str(), 01777), 0);
  TempDir keep;
  const fs::path precious = keep / "shadow";
  WriteText(precious, "root's own file");
  ASSERT_EQ(chmod(precious.c_str(), 0600), 0);
  const fs::path link = shared / "RACONFIG.TXT";
  fs::create_symlink(precious, link);
  ASSERT_EQ(lchown(link.c_str(), kNobody, kNobody), 0);
  const ProgramResult result =
      RunProgram(QuillmarkBinary(), {}, places.Environment(places.sample), shared.path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.errors,
            "quillmark: RACONFIG.TXT: refusing to follow a link that another user owns in a "
            "shared directory\n");
  EXPECT_EQ(ReadFileText(precious), "root's own file");
  EXPECT_EQ(ModeOf(precious), 0600u);
  EXPECT_EQ(OtherEntries(shared.path(), {"RACONFIG.TXT"}), std::vector<std::string>{});
  // The same link is followed where its directory is not shared, and where
  // the link's owner owns the directory too.
  ASSERT_EQ(chmod(shared.path().c_str(), 0777), 0);
  EXPECT_EQ(RunProgram(QuillmarkBinary(), {"-o", link.string()}, places.Environment(places.sample),
                       places.work.path())
                .exit_code,
            0);
  EXPECT_TRUE(IsWholeReport(ReadFileText(precious)));
  ASSERT_EQ(chmod(shared.path().c_str(), 01777), 0);
  ASSERT_EQ(chown(shared.path().c_str(), kNobody, kNobody), 0);
  WriteText(precious, "root's own file");
  EXPECT_EQ(RunProgram(QuillmarkBinary(), {"-o", link.string()}, places.Environment(places.sample),
                       places.work.path())
                .exit_code,
            0);
  EXPECT_TRUE(IsWholeReport(ReadFileText(precious)));
}

// 4. /dev/stdout (and any name of the file standard output goes to) is
// "-o -": the report alone goes there, the screen's lines to standard error.
void StandardOutputUnderAnotherName(SharedPlaces& places) {
  for (const std::string name : {"/dev/stdout", "/proc/self/fd/1", "out.txt"}) {
    SCOPED_TRACE(name);
    const fs::path out_path = places.work / "out.txt";
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const fs::path err_path = places.work / "err.txt";
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(out, 0);
    Child child({QuillmarkBinary().string(), "-o", name}, places.Environment(places.sample),
                places.work.path(), out, err);
    close(out);
    close(err);
    const Ending ending = child.Wait(30);
    EXPECT_EQ(ending.exit_code, 0);
    const std::string report = ReadFileText(out_path);
    EXPECT_TRUE(IsWholeReport(report)) << report.substr(0, 200);
    EXPECT_EQ(report.find("Checking Environment"), std::string::npos);
    EXPECT_NE(ReadFileText(err_path).find("Checking Environment"), std::string::npos);
    EXPECT_EQ(OtherEntries(places.work.path(), {"out.txt", "err.txt"}), std::vector<std::string>{});
  }
}

// 5. RA longer than 255 characters finds its board with its whole value: a
// board where the first 255 characters end is not the one reported.
void ALongRaFindsItsOwnBoard(SharedPlaces& places) {
  TempDir top;
  ASSERT_LT(top.path().string().size(), 200u) << "a temporary directory too deep for the case";
  const std::size_t pad = 254 - top.path().string().size() - 1;
  const fs::path parent = top / std::string(pad, 'd');
  fs::create_directory(parent);
  ASSERT_EQ(parent.string().size() + 1, 255u);
  board::SampleBoard().WriteTo(parent);
  const fs::path deep = parent / "maximal";
  fs::create_directory(deep);
  board::MaximalBoard().WriteTo(deep);
  const ProgramResult result = RunProgram(
      QuillmarkBinary(), {}, {"RA=" + deep.string(), "PATH=/usr/bin:/bin"}, places.work.path());
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::string report = ReadFileText(places.work / "RACONFIG.TXT");
  EXPECT_TRUE(IsWholeReport(report));
  EXPECT_GT(report.size(), 300'000u) << "the maximal board, not the sample board above it";
  const std::string ra_line = "         RA Environment Variable : " + deep.string();
  EXPECT_NE(report.find("\r\n" + ra_line.substr(0, 255) + "\r\n"), std::string::npos);
}

// 6. A shared sticky directory with another user's report that may be
// written: the report is written over in place, keeping its owner.
void AnotherUsersWritableReportInASharedDirectory(SharedPlaces& places) {
  TempDir shared;
  ASSERT_EQ(chmod(shared.path().c_str(), 01777), 0);
  const fs::path report = shared / "RACONFIG.TXT";
  WriteText(report, "old report");
  ASSERT_EQ(chmod(report.c_str(), 0666), 0);
  const ProgramResult result = RunProgram("/usr/bin/setpriv", SharedPlaces::AsNobody({}),
                                          places.Environment(places.sample), shared.path());
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(IsWholeReport(ReadFileText(report)));
  EXPECT_EQ(OwnerOf(report), 0u);
  EXPECT_EQ(ModeOf(report), 0666u);
  EXPECT_EQ(OtherEntries(shared.path(), {"RACONFIG.TXT"}), std::vector<std::string>{});
}

// 7. A replaced report keeps its mode, and as root its owner and group.
void AReplacedReportKeepsItsModeAndOwner(SharedPlaces& places) {
  const fs::path report = places.work / "RACONFIG.TXT";
  for (const mode_t mode : {0600u, 0640u, 0604u}) {
    SCOPED_TRACE(mode);
    WriteText(report, "old report");
    ASSERT_EQ(chmod(report.c_str(), mode), 0);
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {}, places.Environment(places.sample), places.work.path());
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_TRUE(IsWholeReport(ReadFileText(report)));
    EXPECT_EQ(ModeOf(report), mode);
  }
  if (geteuid() == 0) {
    ASSERT_EQ(chown(report.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(report.c_str(), 0640), 0);
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {}, places.Environment(places.sample), places.work.path());
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    struct stat info {};
    ASSERT_EQ(stat(report.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
  }
  EXPECT_EQ(OtherEntries(places.work.path(), {"RACONFIG.TXT"}), std::vector<std::string>{});
}

// 8. A headless run ended by a signal that ends a process leaves no
// temporary file and the old report as it was.
void AHeadlessRunEndedByASignalLeavesNothing(SharedPlaces& places) {
  for (const int signal_number : {SIGUSR1, SIGUSR2, SIGALRM, SIGQUIT, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDir work;
    WriteText(work / "RACONFIG.TXT", "old report");
    int out[2];
    ASSERT_TRUE(MakeNearlyFullPipe(out));
    Child child({QuillmarkBinary().string()}, places.Environment(places.sample), work.path(),
                out[1]);
    close(out[1]);
    ASSERT_TRUE(WaitUntil([&] { return OtherEntries(work.path(), {"RACONFIG.TXT"}).size() == 1; }));
    kill(child.pid(), signal_number);
    const Ending ending = child.Wait(10);
    close(out[0]);
    ASSERT_TRUE(ending.ended);
    EXPECT_FALSE(ending.signal_number == 0 && ending.exit_code == 0);
    EXPECT_EQ(ReadFileText(work / "RACONFIG.TXT"), "old report");
    EXPECT_EQ(OtherEntries(work.path(), {"RACONFIG.TXT"}), std::vector<std::string>{});
  }
}

// 9. Memory running out at any point writes the stop line on standard
// error, every time.
void OutOfMemoryAlwaysSaysSo(SharedPlaces& places) {
  const fs::path probe = fs::path(QUILLMARK_OOM_PROBE);
  std::vector<std::string> counting = places.Environment(places.sample);
  counting.push_back("QUILLMARK_PROBE_COUNT=1");
  const ProgramResult whole = RunProgram(probe, {}, counting, places.work.path());
  ASSERT_EQ(whole.exit_code, 0) << whole.errors;
  const long total = std::atol(whole.errors.c_str());
  // A sample run allocates some tens of times: enough points to fail at.
  ASSERT_GT(total, 50);
  for (const long n : {1L, 2L, 3L, 5L, 8L, 13L, total / 3, total / 2, total - 1, total}) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
    std::vector<std::string> failing = places.Environment(places.sample);
    failing.push_back("QUILLMARK_PROBE_FAIL_AT=" + std::to_string(n));
    const ProgramResult result = RunProgram(probe, {}, failing, places.work.path());
    EXPECT_EQ(result.exit_code, 203);
    EXPECT_EQ(result.errors, "quillmark: out of memory\n");
    EXPECT_EQ(OtherEntries(places.work.path(), {"RACONFIG.TXT"}), std::vector<std::string>{});
  }
}

// 10. Signals ignored at the start (nohup, trap '' HUP INT) stay ignored: the
// run goes on to its whole report.
void IgnoredSignalsStayIgnored(SharedPlaces& places) {
  struct Start {
    std::vector<std::string> argv;
    std::vector<int> signals;
  };
  const Start starts[] = {
      {{"/bin/sh", "-c", "trap '' HUP INT; exec \"$0\"", QuillmarkBinary().string()},
       {SIGHUP, SIGINT}},
      {{"/usr/bin/nohup", QuillmarkBinary().string()}, {SIGHUP}},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.argv[0]);
    TempDir work;
    int out[2];
    ASSERT_TRUE(MakeNearlyFullPipe(out));
    Child child(start.argv, places.Environment(places.sample), work.path(), out[1]);
    close(out[1]);
    ASSERT_TRUE(WaitUntil([&] { return OtherEntries(work.path(), {}).size() == 1; }));
    for (const int signal_number : start.signals) {
      kill(child.pid(), signal_number);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Drain(out[0]);
    close(out[0]);
    const Ending ending = child.Wait(30);
    EXPECT_EQ(ending.signal_number, 0);
    EXPECT_EQ(ending.exit_code, 0);
    EXPECT_TRUE(IsWholeReport(ReadFileText(work / "RACONFIG.TXT")));
  }
}

// 11. A report name as long as the file system allows (250 characters):
// the temporary name is cut to fit.
void ALongReportName(SharedPlaces& places) {
  for (const std::size_t length : {250u, 255u}) {
    TempDir work;
    const std::string name(length, 'r');
    const ProgramResult result =
        RunProgram(QuillmarkBinary(), {"-o", name}, places.Environment(places.sample), work.path());
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_TRUE(IsWholeReport(ReadFileText(work / name)));
    EXPECT_EQ(OtherEntries(work.path(), {name}), std::vector<std::string>{});
  }
}

// 12. "-o - | head" on a report larger than the pipe: the run ends quietly
// by SIGPIPE, or exits with 141 where SIGPIPE was ignored at its start.
void AReaderThatLeavesEndsTheRunQuietly(SharedPlaces& places) {
  struct Start {
    std::vector<std::string> argv;
    int signal_number;
    int exit_code;
  };
  const Start starts[] = {
      {{QuillmarkBinary().string(), "-o", "-"}, SIGPIPE, -1},
      {{"/bin/sh", "-c", "trap '' PIPE; exec \"$0\" -o -", QuillmarkBinary().string()}, 0, 141},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.argv[0]);
    int out[2];
    // Close-on-exec: a run that held the reading end itself would never
    // see its reader go.
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const fs::path err_path = places.work / "err.txt";
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child child(start.argv, places.Environment(places.maximal), places.work.path(), out[1], err);
    close(out[1]);
    close(err);
    char head[100];
    ASSERT_GT(read(out[0], head, sizeof head), 0);
    close(out[0]);
    const Ending ending = child.Wait(30);
    ASSERT_TRUE(ending.ended);
    EXPECT_EQ(ending.signal_number, start.signal_number);
    EXPECT_EQ(ending.exit_code, start.exit_code);
    const std::string errors = ReadFileText(err_path);
    EXPECT_EQ(errors.find("Runtime error"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("quillmark:"), std::string::npos) << errors;
    fs::remove(err_path);
  }
}

const SafetyCase kCases[] = {
    {"SecretsAreMaskedInTheListingAndTheHeadLines", false, SecretsAreMasked},
    {"RunsThroughALinkNeverMix", false, RunsThroughALinkNeverMix},
    {"AForeignLinkInASharedDirectoryIsRefused", true, AForeignLinkInASharedDirectoryIsRefused},
    {"StandardOutputUnderAnotherNameIsStandardOutput", false, StandardOutputUnderAnotherName},
    {"ALongRaFindsItsOwnBoard", false, ALongRaFindsItsOwnBoard},
    {"AnotherUsersWritableReportInASharedDirectoryIsWrittenInPlace", true,
     AnotherUsersWritableReportInASharedDirectory},
    {"AReplacedReportKeepsItsModeAndOwner", false, AReplacedReportKeepsItsModeAndOwner},
    {"AHeadlessRunEndedByASignalLeavesNothing", false, AHeadlessRunEndedByASignalLeavesNothing},
    {"OutOfMemoryAlwaysSaysSo", false, OutOfMemoryAlwaysSaysSo},
    {"IgnoredSignalsStayIgnored", false, IgnoredSignalsStayIgnored},
    {"ALongReportNameFits", false, ALongReportName},
    {"AReaderThatLeavesEndsTheRunQuietly", false, AReaderThatLeavesEndsTheRunQuietly},
    // 13 is Windows's: windows_end_to_end_test.cpp runs it under wine.
    {"WindowsDevicesAndStopLines", false, nullptr},
};

class SafeInSharedPlaces : public ::testing::TestWithParam<SafetyCase> {};

TEST_P(SafeInSharedPlaces, Holds) {
  const SafetyCase& row = GetParam();
  if (row.check == nullptr) {
    GTEST_SKIP() << "a Windows case, run under wine by the Windows end-to-end tests";
  }
  if (row.needs_root && geteuid() != 0) {
    GTEST_SKIP() << "needs root, to run the program as another user or give a file to one";
  }
  if (row.needs_root && !fs::exists("/usr/bin/setpriv")) {
    GTEST_SKIP() << "needs setpriv, to run the program as another user";
  }
  SharedPlaces places;
  row.check(places);
}

INSTANTIATE_TEST_SUITE_P(EveryCase, SafeInSharedPlaces, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SafetyCase>& info) {
                           return std::to_string(info.index + 1) + "_" + info.param.name;
                         });

// Report paths that are links, each followed as far as it leads.
TEST(ReportLinks, AreFollowedToWhatTheyName) {
  struct LinkCase {
    const char* name;
    std::function<void(const fs::path& work, const fs::path& elsewhere)> make;
    int exit_code;
    const char* report;  // where the whole report lands, from `elsewhere`
    const char* reason;  // the end of the stop line
  };
  const LinkCase cases[] = {
      {"a chain of links",
       [](const fs::path& work, const fs::path& elsewhere) {
         std::ofstream(elsewhere / "real.txt") << "old";
         fs::create_symlink(elsewhere / "real.txt", elsewhere / "second");
         fs::create_symlink("../" + elsewhere.filename().string() + "/second", work / "first");
         fs::create_symlink(work / "first", work / "RACONFIG.TXT");
       },
       0, "real.txt", nullptr},
      {"a link to nothing yet",
       [](const fs::path& work, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "new.txt", work / "RACONFIG.TXT");
       },
       0, "new.txt", nullptr},
      {"a link to a directory",
       [](const fs::path& work, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere, work / "RACONFIG.TXT");
       },
       1, nullptr, ": Is a directory\n"},
      {"a link into a directory that does not exist",
       [](const fs::path& work, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "gone" / "new.txt", work / "RACONFIG.TXT");
       },
       1, nullptr, ": No such file or directory\n"},
      {"a loop of links",
       [](const fs::path& work, const fs::path&) {
         fs::create_symlink(work / "other", work / "RACONFIG.TXT");
         fs::create_symlink(work / "RACONFIG.TXT", work / "other");
       },
       1, nullptr, ": Too many levels of symbolic links\n"},
  };
  TempDir board;
  board::SampleBoard().WriteTo(board.path());
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir top;
    const fs::path work = top / "work";
    const fs::path elsewhere = top / "elsewhere";
    fs::create_directory(work);
    fs::create_directory(elsewhere);
    c.make(work, elsewhere);
    const std::vector<std::string> before = OtherEntries(elsewhere, {});
    const ProgramResult result = RunProgram(
        QuillmarkBinary(), {}, {"RA=" + board.path().string(), "PATH=/usr/bin:/bin"}, work);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.errors;
    EXPECT_TRUE(fs::is_symlink(work / "RACONFIG.TXT"));
    if (c.report != nullptr) {
      EXPECT_TRUE(IsWholeReport(ReadFileText(elsewhere / c.report)));
      EXPECT_EQ(result.errors, "");
    } else {
      EXPECT_TRUE(result.errors.starts_with("quillmark: RACONFIG.TXT: ")) << result.errors;
      EXPECT_TRUE(result.errors.ends_with(c.reason)) << result.errors;
      EXPECT_EQ(OtherEntries(elsewhere, {}), before);
    }
    EXPECT_EQ(OtherEntries(elsewhere, {"real.txt", "second", "new.txt"}),
              std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace quillmark
