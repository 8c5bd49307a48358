// Fault injection by counting: a complete run in memory is made once without
// a fault, then once for every file operation k and every error class with
// operation k failing (alone, and together with every operation after it),
// and the same for every screen write (which only ends the screen output),
// every break poll and an allocation failure at every file and console
// operation. After each run the exit code, the report (an exact prefix of the
// complete one: nothing written is lost) and the end of the screen output are
// checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "board_builder.h"
#include "console/headless_console.h"
#include "console/panel_console.h"
#include "driver/run_report.h"
#include "fuzz_case.h"
#include "memory_host.h"

namespace quillmark {
namespace {

using testing::FileOperation;
using testing::MemoryHost;
using testing::OperationRecord;

constexpr std::string_view kBoardDirectory = "C:\\BOARD\\";

// Error numbers injected into every operation; a short read (100) only into
// reads.
constexpr int kErrorClasses[] = {5, 100, 101, 150, 162};

// Faults exercised by the whole suite, printed at the end.
std::size_t injected_faults = 0;

class FaultCountReporter : public ::testing::Environment {
 public:
  void TearDown() override {
    if (injected_faults > 0) {
      std::printf("[ faults   ] %zu injected faults exercised\n", injected_faults);
    }
  }
};
const auto* const kReporter = ::testing::AddGlobalTestEnvironment(new FaultCountReporter);

// A console that counts its operations and throws std::bad_alloc from the
// chosen one, as running out of memory there would; the rest goes to the
// console it wraps. Finish is the way out of a stopped run and never throws.
class AllocationFailingConsole final : public Console {
 public:
  AllocationFailingConsole(Console& inner, std::optional<std::size_t> throw_at)
      : inner_(inner), throw_at_(throw_at) {}

  std::size_t calls() const { return calls_; }

  void Start(const DesqviewInfo& desqview) override {
    Tick();
    inner_.Start(desqview);
  }
  void SetWriteCheck(const std::function<void()>& check) override { inner_.SetWriteCheck(check); }
  void SetTextColour(int colour) override {
    Tick();
    inner_.SetTextColour(colour);
  }
  void OpenTitlePanel() override {
    Tick();
    inner_.OpenTitlePanel();
  }
  void OpenCreditPanel() override {
    Tick();
    inner_.OpenCreditPanel();
  }
  void OpenLogPanel() override {
    Tick();
    inner_.OpenLogPanel();
  }
  void ClosePanel() override {
    Tick();
    inner_.ClosePanel();
  }
  void WriteText(std::string_view text) override {
    Tick();
    inner_.WriteText(text);
  }
  void WriteLineEnd() override {
    Tick();
    inner_.WriteLineEnd();
  }
  void ClearWindow() override {
    Tick();
    inner_.ClearWindow();
  }
  void Pause(unsigned milliseconds) override {
    Tick();
    inner_.Pause(milliseconds);
  }
  void Present() override { inner_.Present(); }
  void Finish(bool stopped, std::string_view runtime_error_line) override {
    inner_.Finish(stopped, runtime_error_line);
  }

 private:
  void Tick() {
    const std::size_t call = calls_++;
    if (throw_at_ && *throw_at_ == call) {
      throw std::bad_alloc();
    }
  }

  Console& inner_;
  std::optional<std::size_t> throw_at_;
  std::size_t calls_ = 0;
};

struct ScreenFault {
  std::size_t index;
  int error;
  bool onwards;
};

// What a run needs besides the board: at most one kind of fault, and the
// console: headless, or the framed panels drawn through the terminal
// renderer.
struct Injection {
  std::function<void(MemoryHost&)> host;
  std::optional<ScreenFault> screen;
  std::optional<std::size_t> console_bad_alloc;
  bool panels = false;
};

struct Outcome {
  RunOutcome outcome;
  std::vector<std::string> screen_writes;  // every sink call that got through
  std::string screen;
  std::vector<std::uint8_t> report;
  bool report_created = false;
  std::vector<OperationRecord> operations;
  std::size_t sink_calls = 0;
  std::size_t console_calls = 0;
  // With the panels: how the screen device was used and what it was left
  // with.
  fuzzing::FuzzOutcome device;
};

enum class BoardKind { Sample, AllZero, AllFF };

void PrintTo(BoardKind kind, std::ostream* out);

board::Board MakeBoard(BoardKind kind) {
  switch (kind) {
    case BoardKind::Sample:
      return board::SampleBoard();
    case BoardKind::AllZero:
      return board::Board(0x00);
    case BoardKind::AllFF:
      return board::Board(0xFF);
  }
  return board::SampleBoard();
}

const char* BoardName(BoardKind kind) {
  switch (kind) {
    case BoardKind::Sample:
      return "Sample";
    case BoardKind::AllZero:
      return "AllZero";
    case BoardKind::AllFF:
      return "AllFF";
  }
  return "?";
}

void PrintTo(BoardKind kind, std::ostream* out) { *out << BoardName(kind); }

Outcome RunBoard(board::Board& board, const Injection& injection = {}) {
  MemoryHost host;
  host.SetEnvironment({"RA=C:\\BOARD", "RAOVR=C:\\BOARD\\OVR", "COMSPEC=C:\\COMMAND.COM"});
  host.RecordOperations(true);
  const std::string dir(kBoardDirectory);
  host.AddFile(dir + "CONFIG.RA", board.config_bytes());
  host.AddFile(dir + "MESSAGES.RA", board.messages_bytes());
  host.AddFile(dir + "FILES.RA", board.files_bytes());
  host.AddFile(dir + "PROTOCOL.RA", board.protocols_bytes());
  host.AddFile(dir + "EVENTS.RA", board.events_bytes());
  if (injection.host) {
    injection.host(host);
  }
  Outcome result;
  HeadlessConsole headless([&](std::string_view text) {
    const std::size_t call = result.sink_calls++;
    if (const auto& fault = injection.screen;
        fault && (fault->onwards ? call >= fault->index : call == fault->index)) {
      return fault->error;
    }
    result.screen_writes.emplace_back(text);
    result.screen += text;
    return 0;
  });
  std::optional<fuzzing::Fault> device_fault;
  if (injection.screen) {
    device_fault = fuzzing::Fault{injection.screen->index, injection.screen->error,
                                  injection.screen->onwards, true};
  }
  PanelConsole panels(
      std::make_unique<fuzzing::detail::RenderingDevice>(result.device, true, device_fault));
  AllocationFailingConsole console(injection.panels ? static_cast<Console&>(panels) : headless,
                                   injection.console_bad_alloc);
  result.outcome = RunReport(host, console);
  if (!injection.panels) {
    // Gives the unused device back, as the run would have.
    panels.Finish(false, {});
  }
  result.report = host.report();
  result.report_created = host.report_created();
  result.operations = host.operation_log();
  result.console_calls = console.calls();
  return result;
}

std::string FileNameOf(std::string_view path) {
  const std::size_t cut = path.find_last_of('\\');
  std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
  for (char& c : name) {
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return name;
}

// The exit code and FatalStop message of a failed open or create.
struct FatalExpectation {
  int exit_code;
  std::string message;
};

std::optional<FatalExpectation> FatalFor(const OperationRecord& op) {
  if (op.kind == FileOperation::Create) {
    return FatalExpectation{1, " Unable To Open Output file"};
  }
  if (op.kind != FileOperation::Open) {
    return std::nullopt;
  }
  const std::string name = FileNameOf(op.path);
  if (name == "CONFIG.RA") return FatalExpectation{3, "Failed To Locate File - Config.Ra"};
  if (name == "MESSAGES.RA") return FatalExpectation{7, "Could Not Open MESSAGES.RA"};
  if (name == "FILES.RA") return FatalExpectation{6, "Could Not Open FILES.RA"};
  if (name == "PROTOCOL.RA") return FatalExpectation{5, "Could Not Open PROTOCOL.RA"};
  if (name == "EVENTS.RA") return FatalExpectation{5, "Could Not Open EVENTS.RA"};
  return FatalExpectation{-1, "an input file the run has no business opening: " + op.path};
}

const char* KindName(FileOperation kind) {
  switch (kind) {
    case FileOperation::Open:
      return "open";
    case FileOperation::Read:
      return "read";
    case FileOperation::Write:
      return "write";
    case FileOperation::Close:
      return "close";
    case FileOperation::Create:
      return "create";
  }
  return "?";
}

std::string Describe(std::size_t k, const OperationRecord& op, int error, bool onwards) {
  return "operation " + std::to_string(k) + " (" + KindName(op.kind) + " " + op.path + ") fails " +
         (onwards ? "with every later one" : "alone") + " with error " + std::to_string(error);
}

// The screen without its last line, and that line without its line end.
std::pair<std::string_view, std::string_view> SplitLastLine(std::string_view screen) {
  if (screen.empty() || screen.back() != '\n') {
    return {screen, {}};
  }
  const std::string_view body = screen.substr(0, screen.size() - 1);
  const std::size_t cut = body.rfind('\n');
  if (cut == std::string_view::npos) {
    return {{}, body};
  }
  return {screen.substr(0, cut + 1), body.substr(cut + 1)};
}

// Checks that `screen` is the complete run's screen up to some point,
// followed by the runtime-error line of `code`.
void ExpectRuntimeErrorEnd(const std::string& screen, const std::string& clean_screen, int code,
                           const std::string& what) {
  const auto [before, last] = SplitLastLine(screen);
  EXPECT_TRUE(fuzzing::detail::IsRuntimeErrorLine(last, code))
      << what << ": the last screen line is \"" << last << "\"";
  EXPECT_TRUE(clean_screen.starts_with(before)) << what << ": the screen before the stop differs";
}

// Checks that `screen` is the complete run's screen up to some point,
// followed by an empty line and the FatalStop line of `message`.
void ExpectFatalEnd(const std::string& screen, const std::string& clean_screen,
                    const std::string& message, const std::string& what) {
  const std::string tail = "\n \u25A0 ERROR - " + message + "\n";
  ASSERT_TRUE(screen.ends_with("\n" + tail))
      << what << ": the screen ends in\n"
      << screen.substr(screen.size() > 200 ? screen.size() - 200 : 0);
  EXPECT_TRUE(
      clean_screen.starts_with(std::string_view(screen).substr(0, screen.size() - tail.size())))
      << what << ": the screen before the stop differs";
}

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The report of a stopped run: a prefix of the complete report that ends on
// a line end.
void ExpectReportPrefix(const Outcome& run, const Outcome& clean, const std::string& what) {
  const std::string_view report = AsText(run.report);
  const std::string_view full = AsText(clean.report);
  ASSERT_TRUE(full.starts_with(report))
      << what << ": the report is not a prefix of the complete report; it has " << report.size()
      << " bytes, the first difference at byte "
      << (std::mismatch(report.begin(), report.end(), full.begin(), full.end()).first -
          report.begin());
  EXPECT_TRUE(report.empty() || report.ends_with("\r\n"))
      << what << ": the report ends inside a line";
}

class FileFaultTest : public ::testing::TestWithParam<std::tuple<BoardKind, bool, int>> {};

TEST_P(FileFaultTest, EveryOperationFailingGivesItsExitCodeAndKeepsTheReport) {
  const auto [kind, onwards, error] = GetParam();
  board::Board board = MakeBoard(kind);
  const Outcome clean = RunBoard(board);
  ASSERT_EQ(clean.outcome.exit_code, 0) << clean.screen;
  const std::size_t n = clean.operations.size();
  // Create, the five files' opens, reads (each file's records in one) and
  // closes, the report's writes and its close.
  ASSERT_GE(n, 17u);
  ASSERT_EQ(clean.operations.front().kind, FileOperation::Create);

  // The longest report kept so far by a stop at an input file.
  std::size_t kept_at_input_stop = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const OperationRecord& op = clean.operations[k];
    if (error == io_error::ShortRead && op.kind != FileOperation::Read) {
      continue;
    }
    const std::string what = Describe(k, op, error, onwards);
    const Outcome run = RunBoard(board, {[&](MemoryHost& host) {
                                           if (onwards) {
                                             host.FailOperationsFrom(k, error);
                                           } else {
                                             host.FailOperation(k, error);
                                           }
                                         },
                                         {},
                                         {}});
    ++injected_faults;
    // The run made the same operations up to the failing one.
    ASSERT_GE(run.operations.size(), k + 1) << what;
    ASSERT_EQ(run.operations[k].kind, op.kind) << what;
    ASSERT_EQ(run.operations[k].path, op.path) << what;
    EXPECT_EQ(run.outcome.signal_number, 0) << what;

    if (const std::optional<FatalExpectation> fatal = FatalFor(op)) {
      ASSERT_EQ(run.outcome.exit_code, fatal->exit_code) << what;
      ExpectFatalEnd(run.screen, clean.screen, fatal->message, what);
    } else {
      ASSERT_EQ(run.outcome.exit_code, error) << what << "\n" << run.screen;
      ExpectRuntimeErrorEnd(run.screen, clean.screen, error, what);
    }

    ExpectReportPrefix(run, clean, what);
    if (op.kind == FileOperation::Create) {
      EXPECT_FALSE(run.report_created) << what;
      EXPECT_TRUE(run.report.empty()) << what;
    } else if (onwards || op.on_report) {
      // Only what reached the file before the failing operation is there.
      EXPECT_EQ(run.report.size(), op.report_size) << what;
    } else {
      // An input file failed: everything written so far is saved, and so no
      // less than at any earlier stop.
      EXPECT_GE(run.report.size(), op.report_size) << what;
      EXPECT_GE(run.report.size(), kept_at_input_stop) << what << ": less than an earlier stop";
      kept_at_input_stop = run.report.size();
      if (FileNameOf(op.path) == "CONFIG.RA" && op.kind == FileOperation::Open) {
        EXPECT_EQ(AsText(run.report), fuzzing::kReportHeader) << what;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, FileFaultTest,
                         ::testing::Combine(::testing::Values(BoardKind::Sample, BoardKind::AllZero,
                                                              BoardKind::AllFF),
                                            ::testing::Bool(), ::testing::ValuesIn(kErrorClasses)),
                         [](const ::testing::TestParamInfo<FileFaultTest::ParamType>& info) {
                           return std::string(BoardName(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) ? "_FromKOn_" : "_SingleCall_") +
                                  std::to_string(std::get<2>(info.param));
                         });

// Screen output is incidental: a failed write ends it for the rest of the
// run, and the report is completed as if nothing had happened.
TEST(ScreenFault, AFailedScreenWriteEndsTheScreenOutputAndNotTheReport) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board);
  ASSERT_EQ(clean.outcome.exit_code, 0);
  // The lines go out in a few writes: when the log panel opens, before each
  // of the five board files, when the panels close.
  const std::size_t m = clean.sink_calls;
  ASSERT_EQ(m, 7u);
  for (std::size_t j = 0; j < m; ++j) {
    std::string before;
    for (std::size_t i = 0; i < j; ++i) {
      before += clean.screen_writes[i];
    }
    for (const int error : {5, 101, 162}) {
      for (const bool onwards : {false, true}) {
        const std::string what = "screen write " + std::to_string(j) + " fails " +
                                 (onwards ? "with every later one" : "alone") + " with error " +
                                 std::to_string(error);
        const Outcome run = RunBoard(board, {{}, ScreenFault{j, error, onwards}, {}});
        ++injected_faults;
        ASSERT_EQ(run.outcome.exit_code, 0) << what << "\n" << run.screen;
        EXPECT_EQ(run.report, clean.report) << what;
        EXPECT_EQ(run.screen, before) << what;
        EXPECT_EQ(run.sink_calls, j + 1) << what << ": the screen was written after it failed";
      }
    }
  }
}

TEST(BreakAtEveryPoll, EndsWithCaretCAndExit255) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board);
  ASSERT_EQ(clean.outcome.exit_code, 0);
  // Every screen check polls once; there are at least as many as screen lines.
  bool reached_the_end = false;
  for (std::size_t poll = 0; !reached_the_end; ++poll) {
    const std::string what = "break at poll " + std::to_string(poll);
    const Outcome run =
        RunBoard(board, {[&](MemoryHost& host) { host.BreakAtPoll(poll); }, {}, {}});
    ++injected_faults;
    if (run.outcome.exit_code == 0) {
      // Past the last poll: the run is the complete one.
      EXPECT_EQ(run.report, clean.report) << what;
      EXPECT_GT(poll, 10u);
      reached_the_end = true;
      continue;
    }
    ASSERT_EQ(run.outcome.exit_code, 255) << what;
    if (run.screen.empty()) {
      // Before the log panel opens nothing reaches a headless screen.
      EXPECT_LT(poll, 3u) << what;
      continue;
    }
    ASSERT_TRUE(run.screen.ends_with("^C\n")) << what;
    const std::string_view before = std::string_view(run.screen).substr(0, run.screen.size() - 3);
    EXPECT_TRUE(clean.screen.starts_with(before)) << what;
    ExpectReportPrefix(run, clean, what);
    ASSERT_LT(poll, 100000u);
  }
}

TEST(AllocationFailure, AtEveryFileOperationGivesExit203AndTheRuntimeErrorLine) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board);
  ASSERT_EQ(clean.outcome.exit_code, 0);
  for (std::size_t k = 0; k < clean.operations.size(); ++k) {
    const OperationRecord& op = clean.operations[k];
    const std::string what = "allocation failure at operation " + std::to_string(k) + " (" +
                             KindName(op.kind) + " " + op.path + ")";
    const Outcome run =
        RunBoard(board, {[&](MemoryHost& host) { host.ThrowBadAllocAt(k); }, {}, {}});
    ++injected_faults;
    ASSERT_EQ(run.outcome.exit_code, 203) << what;
    ExpectRuntimeErrorEnd(run.screen, clean.screen, 203, what);
    ExpectReportPrefix(run, clean, what);
  }
}

TEST(AllocationFailure, AtEveryConsoleOperationGivesExit203AndTheRuntimeErrorLine) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board);
  ASSERT_EQ(clean.outcome.exit_code, 0);
  ASSERT_GT(clean.console_calls, 20u);
  for (std::size_t j = 0; j < clean.console_calls; ++j) {
    const std::string what = "allocation failure at console operation " + std::to_string(j);
    const Outcome run = RunBoard(board, {{}, {}, j});
    ++injected_faults;
    ASSERT_EQ(run.outcome.exit_code, 203) << what;
    const auto [head, last] = SplitLastLine(run.screen);
    EXPECT_TRUE(fuzzing::detail::IsRuntimeErrorLine(last, 203)) << what << ": " << last;
    ExpectReportPrefix(run, clean, what);
  }
}

// The framed panels through the terminal renderer: every file operation
// failing once, every screen update failing once, and an allocation failure
// at every console operation. The stop must be left on the final screen:
// the error line of a FatalStop, or the runtime-error line after it.
TEST(PanelFaults, EveryFileOperationFailingLeavesTheStopOnTheFinalScreen) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board, {{}, {}, {}, true});
  ASSERT_EQ(clean.outcome.exit_code, 0);
  EXPECT_EQ(clean.device.device_problems, "");
  EXPECT_FALSE(clean.device.final_screen.has_value());
  for (std::size_t k = 0; k < clean.operations.size(); ++k) {
    const OperationRecord& op = clean.operations[k];
    const int error = io_error::GeneralFailure;
    const std::string what = Describe(k, op, error, false) + " under the panels";
    const Outcome run =
        RunBoard(board, {[&](MemoryHost& host) { host.FailOperation(k, error); }, {}, {}, true});
    ++injected_faults;
    EXPECT_EQ(run.device.device_problems, "") << what;
    ASSERT_TRUE(run.device.final_screen.has_value()) << what;
    if (const std::optional<FatalExpectation> fatal = FatalFor(op)) {
      ASSERT_EQ(run.outcome.exit_code, fatal->exit_code) << what;
      EXPECT_EQ(run.device.last_line, "") << what;
      EXPECT_TRUE(fuzzing::ScreenShowsFatalStop(*run.device.final_screen, fatal->exit_code))
          << what;
    } else {
      ASSERT_EQ(run.outcome.exit_code, error) << what;
      EXPECT_TRUE(fuzzing::detail::IsRuntimeErrorLine(run.device.last_line, error))
          << what << ": " << run.device.last_line;
    }
    ExpectReportPrefix(run, clean, what);
  }
}

TEST(PanelFaults, AFailedScreenUpdateEndsTheScreenOutputAndNotTheReport) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board, {{}, {}, {}, true});
  ASSERT_EQ(clean.outcome.exit_code, 0);
  const std::size_t updates = clean.device.screen_writes;
  ASSERT_GT(updates, 20u);
  for (std::size_t j = 0; j < updates; ++j) {
    const int error = io_error::DiskFull;
    const std::string what = "screen update " + std::to_string(j) + " fails under the panels";
    const Outcome run = RunBoard(board, {{}, ScreenFault{j, error, false}, {}, true});
    ++injected_faults;
    EXPECT_EQ(run.device.device_problems, "") << what;
    ASSERT_EQ(run.outcome.exit_code, 0) << what;
    EXPECT_EQ(run.device.screen_writes, j + 1) << what << ": the screen was shown after it failed";
    EXPECT_FALSE(run.device.final_screen.has_value()) << what;
    EXPECT_EQ(run.device.last_line, "") << what;
    EXPECT_EQ(run.report, clean.report) << what;
  }
}

TEST(PanelFaults, AllocationFailureAtEveryConsoleOperationGivesExit203) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board, {{}, {}, {}, true});
  ASSERT_EQ(clean.outcome.exit_code, 0);
  ASSERT_GT(clean.console_calls, 20u);
  for (std::size_t j = 0; j < clean.console_calls; ++j) {
    const std::string what =
        "allocation failure at console operation " + std::to_string(j) + " under the panels";
    const Outcome run = RunBoard(board, {{}, {}, j, true});
    ++injected_faults;
    EXPECT_EQ(run.device.device_problems, "") << what;
    ASSERT_EQ(run.outcome.exit_code, 203) << what;
    EXPECT_TRUE(fuzzing::detail::IsRuntimeErrorLine(run.device.last_line, 203))
        << what << ": " << run.device.last_line;
    ExpectReportPrefix(run, clean, what);
  }
}

}  // namespace
}  // namespace quillmark
