// The real quillmark.exe where only a console or a Unix pipe shows the
// fault: the report sent to the console the panels are drawn on, Ctrl-C
// while a report write is stuck on a reader that does not read, and a Unix
// reader that leaves. Under wine a Windows program cannot make a console of
// its own without a display, so these runs start a Unix shell (wine starts
// a Unix program as a process of its own), which runs the program under
// wine in a tmux pane or into a Unix pipe. Skipped on Windows itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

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

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// The Unix name of a Windows path, as wine maps it; nothing outside wine.
std::optional<std::string> UnixPath(const fs::path& path) {
  using UnixFileName = char*(__cdecl*)(const wchar_t*);
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto unix_file_name = kernel == nullptr
                                  ? nullptr
                                  : reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
                                        GetProcAddress(kernel, "wine_get_unix_file_name")));
  if (unix_file_name == nullptr) {
    return std::nullopt;
  }
  char* name = unix_file_name(path.wstring().c_str());
  if (name == nullptr) {
    return std::nullopt;
  }
  std::string text(name);
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

// The text without its time-stamp lines, which differ from run to run.
std::string WithoutStamps(const std::string& text) {
  std::string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    const std::string_view line = std::string_view(text).substr(at, end - at);
    if (line.find("Processing Started At ") == std::string_view::npos &&
        line.find("Processing Completed At ") == std::string_view::npos) {
      kept += line;
    }
    at = end;
  }
  return kept;
}

// A directory with a board in it, where a Unix shell script runs the
// program under wine and leaves its findings in files.
class UnixScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<std::string> dir = UnixPath(dir_.path());
    const std::optional<std::string> program = UnixPath(QuillmarkBinary());
    if (!dir || !program) {
      GTEST_SKIP() << "needs wine's Unix side";
    }
    dir_unix_ = *dir;
    program_unix_ = *program;
    fs::create_directories(dir_ / "work");
  }

  // "RA='...' wine quillmark.exe" as a Unix shell starts it.
  std::string Program() const {
    return "RA='" + Utf8(dir_ / "board") + "' '" + QUILLMARK_WINE_RUN + "' '" + program_unix_ + "'";
  }

  // Runs `script` (sh, in the test's directory) to its end, when it
  // touches "done"; false when it did not end within the hang guard.
  bool RunScript(const std::string& script, int seconds = 90) {
    std::ofstream(dir_ / "script.sh", std::ios::binary) << "cd '" << dir_unix_ << "' || exit 1\n"
                                                        << script << "\ntouch done\n";
    // A Unix program takes its arguments as they are: the script's Unix name.
    std::wstring command = L"Z:\\bin\\sh -c \"exec sh '" +
                           std::wstring(dir_unix_.begin(), dir_unix_.end()) + L"/script.sh'\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
      if (fs::exists(dir_ / "done")) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string Found(const std::string& name) const {
    return fs::exists(dir_ / name) ? ReadFileText(dir_ / name) : "(missing)";
  }

  // The names left in the program's working directory.
  std::string LeftInWork() const {
    std::string names;
    for (const auto& entry : fs::directory_iterator(dir_ / "work")) {
      names += Utf8(entry.path().filename()) + " ";
    }
    return names;
  }

  // The report and the progress lines of a complete run on `-o -`, through
  // the ordinary runner.
  ProgramResult ReferenceRun() const {
    return RunProgram(QuillmarkBinary(), {"-o", "-"}, {"RA=" + Utf8(dir_ / "board")}, dir_ / "work",
                      60);
  }

  testing::TempDir dir_;
  std::string dir_unix_;
  std::string program_unix_;
};

// The tmux part of a script: a server of its own on a socket named after
// the test's directory, an 80 x 25 pane running pane.sh, gone at the end.
std::string TmuxScript(const std::string& while_running) {
  return "command -v tmux > /dev/null || { echo no > no-tmux; touch done; exit 0; }\n"
         "socket=qmw$$\n"
         "tmux -L $socket -f /dev/null new-session -d -x 80 -y 25 -s t 'sh pane.sh'\n" +
         while_running +
         "tmux -L $socket capture-pane -p -t t > pane.txt\n"
         "tmux -L $socket kill-server\n";
}

// -o CON and -o CONOUT$ while the panels would be drawn on that console:
// the run is headless for the screen, its progress lines go to standard
// error, and the report is written on the console and stays there.
TEST_F(UnixScriptRun, TheReportToThePanelsOwnConsoleStaysOnIt) {
  board::SampleBoard().WriteTo(dir_ / "board");
  const ProgramResult reference = ReferenceRun();
  ASSERT_EQ(reference.exit_code, 0) << reference.errors;
  for (const char* target : {"CON", "CONOUT$", "con:"}) {
    SCOPED_TRACE(target);
    for (const char* stale : {"done", "rc", "pane.txt", "errors", "alternate"}) {
      fs::remove(dir_ / stale);
    }
    std::ofstream(dir_ / "pane.sh", std::ios::binary)
        << "cd work && " << Program() << " -o '" << target << "' 2> ../errors\n"
        << "echo $? > ../rc.part && mv ../rc.part ../rc\nexec sleep 60\n";
    ASSERT_TRUE(RunScript(TmuxScript(
        "while [ ! -e rc ]; do tmux -L $socket display-message -p -t t '#{alternate_on}' "
        ">> alternate; sleep 0.05; done\n")));
    if (fs::exists(dir_ / "no-tmux")) {
      GTEST_SKIP() << "tmux is not installed";
    }
    EXPECT_EQ(Found("rc"), "0\n");
    // The panels' screen never came.
    EXPECT_EQ(Found("alternate").find('1'), std::string::npos) << Found("alternate");
    EXPECT_EQ(WithoutStamps(Found("errors")), WithoutStamps(reference.errors));
    // The report's last lines are on the console after the run.
    const std::string pane = Found("pane.txt");
    EXPECT_NE(pane.find("Processing Completed At "), std::string::npos) << pane;
    EXPECT_NE(pane.find("Dos Version : "), std::string::npos) << pane;
    EXPECT_EQ(LeftInWork(), "");
  }
}

// Ctrl-C while the report is stuck on a pipe whose reader does not read:
// the run ends with 255 before the reader reads again, the report so far
// stays in the pipe, and the break says so on standard error.
TEST_F(UnixScriptRun, CtrlCWhileAReportWriteIsStuckEndsTheRun) {
  board::MaximalBoard().WriteTo(dir_ / "board");
  const ProgramResult reference = ReferenceRun();
  ASSERT_EQ(reference.exit_code, 0) << reference.errors;
  // The reader waits for the run's end (or, as a hang guard, 30 seconds,
  // noting that it waited in vain), then reads everything.
  std::ofstream(dir_ / "pane.sh", std::ios::binary)
      << "trap '' INT\n"
      << "( trap : INT; cd work && " << Program() << " -o - 2> ../errors; echo $? > ../rc ) |"
      << " ( n=0; while [ ! -e rc ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n+1)); done;"
      << " [ -e rc ] || echo stuck > reader-waited; cat > report )\n"
      << "touch pane-done\nexec sleep 60\n";
  // Ctrl-C once standard error has stood still for a second: the report's
  // writes are stuck then.
  ASSERT_TRUE(RunScript(TmuxScript(
      "last=; same=0; n=0\n"
      "while [ $same -lt 10 ] && [ $n -lt 200 ]; do sleep 0.1; n=$((n+1));\n"
      "  now=$(wc -c < errors 2>/dev/null); if [ \"$now\" = \"$last\" ] && [ -n \"$now\" ];"
      " then same=$((same+1)); else same=0; last=$now; fi; done\n"
      "tmux -L $socket send-keys -t t C-c\n"
      "n=0; while [ ! -e pane-done ] && [ $n -lt 400 ]; do sleep 0.1; n=$((n+1)); done\n")));
  if (fs::exists(dir_ / "no-tmux")) {
    GTEST_SKIP() << "tmux is not installed";
  }
  EXPECT_EQ(Found("rc"), "255\n");
  EXPECT_FALSE(fs::exists(dir_ / "reader-waited")) << "the run went on only once the reader read";
  const std::string report = Found("report");
  EXPECT_GT(report.size(), 0u);
  EXPECT_LT(report.size(), reference.output.size());
  EXPECT_EQ(WithoutStamps(report),
            WithoutStamps(reference.output).substr(0, WithoutStamps(report).size()));
  const std::string errors = Found("errors");
  EXPECT_TRUE(errors.ends_with("\n^C\nquillmark: interrupted\n")) << errors;
  EXPECT_EQ(LeftInWork(), "");
}

// A Unix reader that leaves (head) ends the run quietly with 141, as a
// Windows pipe's reader does: the pipe is then "not connected" under wine.
TEST_F(UnixScriptRun, AUnixReaderThatLeavesEndsTheRunQuietly) {
  board::MaximalBoard().WriteTo(dir_ / "board");
  const ProgramResult reference = ReferenceRun();
  ASSERT_EQ(reference.exit_code, 0) << reference.errors;
  for (const char* format : {"", "--json"}) {
    SCOPED_TRACE(format);
    for (const char* stale : {"done", "rc", "errors", "head"}) {
      fs::remove(dir_ / stale);
    }
    ASSERT_TRUE(RunScript("( cd work && " + Program() + " -q " + format +
                          " -o - 2> ../errors; echo $? > ../rc ) | head -c 100 > head\n"));
    EXPECT_EQ(Found("rc"), "141\n");
    EXPECT_EQ(Found("errors"), "");
    EXPECT_EQ(Found("head").size(), 100u);
    EXPECT_EQ(LeftInWork(), "");
  }
}

}  // namespace
}  // namespace quillmark
