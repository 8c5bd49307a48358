// Fault injection by counting: a complete run in memory is made once without
// a fault, then once for every file operation k and every error class with
// operation k failing (alone, and together with every operation after it),
// and the same for every screen write (which only ends the screen output),
// every break poll and an allocation failure at every file and console
// operation. After each run the exit code, the report (an exact prefix of the
// complete one: nothing written is lost) and the end of the screen output are
// checked. The headless faults are made in JSON runs too: the same exit
// code, screen and standard error as the text run, and a JSON report that is
// a closed, valid document with a "stopped" member, except where the report
// itself or memory failed (see ExpectJsonReportCut). Of the reads, each error
// class fails a different fifth in JSON runs, to keep the sweep's time; the
// panel sweeps are made for the text report only, as the panels do not
// depend on the format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "boards/board_builder.h"
#include "console/headless_console.h"
#include "console/panel_console.h"
#include "driver/run_report.h"
#include "fuzz_case.h"
#include "json_check.h"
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
  ReportFormat format = ReportFormat::Text;
};

struct Outcome {
  RunOutcome outcome;
  std::vector<std::string> screen_writes;  // every sink call that got through
  std::string screen;
  std::vector<std::uint8_t> report;
  bool report_created = false;
  std::string standard_error;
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
  result.outcome = RunReport(host, console, {injection.format, {}});
  if (!injection.panels) {
    // Gives the unused device back, as the run would have.
    panels.Finish(false, {});
  }
  result.report = host.report();
  result.report_created = host.report_created();
  result.standard_error = host.standard_error();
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

// ---------------------------------------------------------------------------
// The JSON report after a fault.

using Json = fuzzing::JsonTree;

// The same fault as `injection` in a JSON run.
Injection AsJson(Injection injection) {
  injection.format = ReportFormat::Json;
  return injection;
}

bool SameJson(const Json& a, const Json& b) {
  if (a.type != b.type || a.boolean != b.boolean || a.text != b.text || a.keys != b.keys ||
      a.items.size() != b.items.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    if (!SameJson(a.items[i], b.items[i])) {
      return false;
    }
  }
  return true;
}

// Whether `part` is `whole` ended early: the same members or elements up to
// its last one, which may itself be ended early.
bool PartOfJson(const Json& part, const Json& whole) {
  if (part.type != whole.type) {
    return false;
  }
  if (part.type != Json::Type::Array && part.type != Json::Type::Object) {
    return SameJson(part, whole);
  }
  if (part.items.size() > whole.items.size()) {
    return false;
  }
  for (std::size_t i = 0; i < part.items.size(); ++i) {
    if (part.type == Json::Type::Object && part.keys[i] != whole.keys[i]) {
      return false;
    }
    const bool last = i + 1 == part.items.size();
    if (!(last ? PartOfJson(part.items[i], whole.items[i])
               : SameJson(part.items[i], whole.items[i]))) {
      return false;
    }
  }
  return true;
}

Json ReadJson(std::string_view text, std::string& error) {
  Json document;
  fuzzing::StrictJsonReader reader(text);
  if (!reader.Read(document)) {
    error = reader.error();
  }
  return document;
}

// The complete JSON report, read.
Json CleanJson(const Outcome& clean) {
  std::string error;
  Json document = ReadJson(AsText(clean.report), error);
  EXPECT_EQ(error, "") << "the complete JSON report is not valid";
  fuzzing::KeepJsonDocument(AsText(clean.report));
  return document;
}

// The JSON report of a stopped run that could still write: a valid document
// that holds the complete run's first members up to the stop (those of the
// report head that were written), the sections finished so far (the last
// one perhaps cut short, but closed), a "stopped" member that gives the
// reason and the runtime-error line (null after a stop that has none), the
// exit code and "completed": null. Empty when it is, else what is wrong.
std::string StoppedJsonProblem(std::string_view report, const Json& clean, int exit_code,
                               const std::optional<std::string>& runtime_error) {
  std::string error;
  const Json document = ReadJson(report, error);
  if (!error.empty()) {
    return "not a valid JSON document: " + error;
  }
  fuzzing::KeepJsonDocument(report);
  if (document.type != Json::Type::Object) {
    return "not an object";
  }
  // Every member of the complete report, in its order: the head's that a
  // stop came before are null.
  const std::size_t head = document.keys.size() >= 5 ? document.keys.size() - 5 : 0;
  std::vector<std::string> keys(clean.keys.begin(),
                                clean.keys.begin() + std::min(head, clean.keys.size()));
  keys.insert(keys.end(), {"sections", "unavailable", "stopped", "exit_code", "completed"});
  if (document.keys != keys || std::find(clean.keys.begin(), clean.keys.end(), "sections") <
                                   clean.keys.begin() + static_cast<std::ptrdiff_t>(head)) {
    std::string got;
    for (const std::string& key : document.keys) {
      got += " " + key;
    }
    return "members" + got;
  }
  const bool before_config = document.items[head].keys.empty();
  for (std::size_t i = 0; i < head; ++i) {
    const bool head_member =
        keys[i] == "ra" || keys[i] == "raovr" || keys[i] == "ratemp" || keys[i] == "version_id";
    if (!SameJson(document.items[i], clean.items[i]) &&
        !(head_member && before_config && document.items[i].type == Json::Type::Null)) {
      return "member " + keys[i] + " differs from the complete report's";
    }
  }
  const Json* clean_sections = clean.Find("sections");
  if (clean_sections == nullptr) {
    return "no sections in the complete report";
  }
  if (!PartOfJson(document.items[head], *clean_sections)) {
    return "the sections are not those of the complete report up to the stop";
  }
  const Json& stopped = document.items[head + 2];
  const Json& code = document.items[head + 3];
  const Json* line = stopped.Find("runtime_error");
  const Json* reason = stopped.Find("reason");
  const std::vector<std::string> stop_keys = {"file", "path", "reason", "message", "runtime_error"};
  if (stopped.keys != stop_keys || line == nullptr || reason == nullptr) {
    return "\"stopped\" is not {file, path, reason, message, runtime_error}";
  }
  if (reason->type != Json::Type::String || reason->text.empty()) {
    return "\"stopped\" gives no reason";
  }
  if (code.type != Json::Type::Number || code.text != std::to_string(exit_code)) {
    return "\"exit_code\" is " + code.text;
  }
  if (runtime_error ? line->type != Json::Type::String || line->text != *runtime_error
                    : line->type != Json::Type::Null) {
    return "\"stopped\" has runtime error \"" + line->text + "\"";
  }
  if (document.items[head + 4].type != Json::Type::Null) {
    return "\"completed\" is not null";
  }
  return "";
}

// Where the report itself failed, or memory ran out, the stop closes
// nothing: the bytes that reached the report are saved as they are, so the
// document may be cut anywhere. They are still the complete report's first
// bytes.
void ExpectJsonReportCut(const Outcome& run, const Outcome& clean, const std::string& what) {
  const std::string_view report = AsText(run.report);
  EXPECT_TRUE(AsText(clean.report).starts_with(report))
      << what << ": the JSON report is not a prefix of the complete one; it has " << report.size()
      << " bytes";
}

// The stop the screen shows last: the runtime-error line, or none after a
// FatalStop or a break.
std::optional<std::string> RuntimeErrorShown(const Outcome& run) {
  const std::string_view last = SplitLastLine(run.screen).second;
  if (last.starts_with("Runtime error ")) {
    return std::string(last);
  }
  return std::nullopt;
}

// The JSON run stops as the text run of the same fault does: exit code,
// screen and standard error alike.
void ExpectSameStop(const Outcome& json, const Outcome& text, const std::string& what) {
  EXPECT_EQ(json.outcome.exit_code, text.outcome.exit_code) << what << " (JSON)";
  EXPECT_EQ(json.outcome.signal_number, text.outcome.signal_number) << what << " (JSON)";
  EXPECT_EQ(json.screen, text.screen) << what << " (JSON): the screen differs";
  EXPECT_EQ(json.standard_error, text.standard_error) << what << " (JSON)";
}

// The indices of the operations on input files; the JSON run makes the same
// ones as the text run, in the same order, between its own report
// operations.
std::vector<std::size_t> InputOperations(const std::vector<OperationRecord>& operations) {
  std::vector<std::size_t> indices;
  for (std::size_t k = 0; k < operations.size(); ++k) {
    if (!operations[k].on_report) {
      indices.push_back(k);
    }
  }
  return indices;
}

void ExpectSameInputOperations(const Outcome& json, const Outcome& text) {
  const std::vector<std::size_t> a = InputOperations(json.operations);
  const std::vector<std::size_t> b = InputOperations(text.operations);
  ASSERT_EQ(a.size(), b.size()) << "the JSON run makes other input operations";
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(json.operations[a[i]].kind, text.operations[b[i]].kind) << "input operation " << i;
    ASSERT_EQ(json.operations[a[i]].path, text.operations[b[i]].path) << "input operation " << i;
  }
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
  const Outcome json_clean = RunBoard(board, AsJson({}));
  ASSERT_EQ(json_clean.outcome.exit_code, 0) << json_clean.screen;
  ASSERT_EQ(json_clean.screen, clean.screen);
  const Json json_document = CleanJson(json_clean);
  ExpectSameInputOperations(json_clean, clean);
  // Text operation k on an input file is JSON operation json_index[k].
  std::vector<std::size_t> json_index(n, n);
  {
    const std::vector<std::size_t> text_inputs = InputOperations(clean.operations);
    const std::vector<std::size_t> json_inputs = InputOperations(json_clean.operations);
    for (std::size_t i = 0; i < text_inputs.size() && i < json_inputs.size(); ++i) {
      json_index[text_inputs[i]] = json_inputs[i];
    }
  }
  // A JSON run costs about twice a text run, so not every read is failed
  // in one for every error class: each error class takes every fifth read
  // of a file, a different fifth for each class, so that over the five
  // classes every read fails in a JSON run; every open and close does in
  // every class.
  const std::size_t error_class = static_cast<std::size_t>(
      std::find(std::begin(kErrorClasses), std::end(kErrorClasses), error) -
      std::begin(kErrorClasses));
  std::vector<bool> in_json_sweep(n, false);
  {
    std::map<std::string, std::size_t> reads;  // so far, per file
    for (std::size_t k = 0; k < n; ++k) {
      const OperationRecord& op = clean.operations[k];
      in_json_sweep[k] =
          !op.on_report && (op.kind != FileOperation::Read ||
                            reads[op.path]++ % std::size(kErrorClasses) == error_class);
    }
  }
  const auto failing = [onwards, error](std::size_t k) {
    Injection injection;
    injection.host = [k, onwards, error](MemoryHost& host) {
      if (onwards) {
        host.FailOperationsFrom(k, error);
      } else {
        host.FailOperation(k, error);
      }
    };
    return injection;
  };

  // The longest report kept so far by a stop at an input file.
  std::size_t kept_at_input_stop = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const OperationRecord& op = clean.operations[k];
    if (error == io_error::ShortRead && op.kind != FileOperation::Read) {
      continue;
    }
    const std::string what = Describe(k, op, error, onwards);
    const Outcome run = RunBoard(board, failing(k));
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

    // The same input operation failing in a JSON run.
    if (!in_json_sweep[k]) {
      continue;
    }
    const std::size_t j = json_index[k];
    ASSERT_LT(j, json_clean.operations.size()) << what;
    const Outcome json = RunBoard(board, AsJson(failing(j)));
    ++injected_faults;
    ASSERT_GE(json.operations.size(), j + 1) << what << " (JSON)";
    ASSERT_EQ(json.operations[j].path, op.path) << what << " (JSON)";
    ExpectSameStop(json, run, what);
    if (onwards) {
      // The disk stopped answering: the closing members cannot be written,
      // and what reached it before the fault is all there is.
      EXPECT_EQ(json.report.size(), json_clean.operations[j].report_size) << what << " (JSON)";
      ExpectJsonReportCut(json, json_clean, what + " (JSON)");
    } else {
      EXPECT_EQ(StoppedJsonProblem(AsText(json.report), json_document, run.outcome.exit_code,
                                   RuntimeErrorShown(run)),
                "")
          << what << " (JSON)";
    }
  }

  // The JSON run's own report operations: the create, the writes and the
  // close of RACONFIG.JSON.
  for (std::size_t j = 0; j < json_clean.operations.size(); ++j) {
    const OperationRecord& op = json_clean.operations[j];
    if (!op.on_report || (error == io_error::ShortRead && op.kind != FileOperation::Read)) {
      continue;
    }
    const std::string what = Describe(j, op, error, onwards) + " (JSON)";
    const Outcome json = RunBoard(board, AsJson(failing(j)));
    ++injected_faults;
    EXPECT_EQ(json.outcome.signal_number, 0) << what;
    if (op.kind == FileOperation::Create) {
      ASSERT_EQ(json.outcome.exit_code, 1) << what;
      ExpectFatalEnd(json.screen, json_clean.screen, " Unable To Open Output file", what);
      EXPECT_FALSE(json.report_created) << what;
      EXPECT_TRUE(json.report.empty()) << what;
      continue;
    }
    ASSERT_EQ(json.outcome.exit_code, error) << what << "\n" << json.screen;
    ExpectRuntimeErrorEnd(json.screen, json_clean.screen, error, what);
    // The report failed: nothing can be closed, and the document ends where
    // the failing write would have gone on.
    EXPECT_EQ(json.report.size(), op.report_size) << what;
    ExpectJsonReportCut(json, json_clean, what);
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
  const Outcome json_clean = RunBoard(board, AsJson({}));
  ASSERT_EQ(json_clean.outcome.exit_code, 0);
  ASSERT_EQ(json_clean.screen_writes, clean.screen_writes);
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

        Injection json_fault;
        json_fault.screen = ScreenFault{j, error, onwards};
        const Outcome json = RunBoard(board, AsJson(json_fault));
        ++injected_faults;
        ExpectSameStop(json, run, what);
        EXPECT_EQ(json.sink_calls, run.sink_calls) << what << " (JSON)";
        EXPECT_EQ(json.report, json_clean.report) << what << " (JSON)";
      }
    }
  }
}

TEST(BreakAtEveryPoll, EndsWithCaretCAndExit255) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board);
  ASSERT_EQ(clean.outcome.exit_code, 0);
  const Outcome json_clean = RunBoard(board, AsJson({}));
  ASSERT_EQ(json_clean.outcome.exit_code, 0);
  const Json json_document = CleanJson(json_clean);
  // Every screen check polls once; there are at least as many as screen lines.
  bool reached_the_end = false;
  for (std::size_t poll = 0; !reached_the_end; ++poll) {
    const std::string what = "break at poll " + std::to_string(poll);
    const Outcome run =
        RunBoard(board, {[&](MemoryHost& host) { host.BreakAtPoll(poll); }, {}, {}});
    ++injected_faults;
    // A break noticed after the completion line has its own test below.
    const bool after_completion = run.outcome.exit_code == 255 && run.report == clean.report;
    if (!after_completion) {
      const Outcome json =
          RunBoard(board, AsJson({[&](MemoryHost& host) { host.BreakAtPoll(poll); }, {}, {}}));
      ++injected_faults;
      ExpectSameStop(json, run, what);
      if (json.outcome.exit_code == 0) {
        EXPECT_EQ(json.report, json_clean.report) << what << " (JSON)";
      } else if (json.report.empty()) {
        // Stopped before the report was begun.
        EXPECT_TRUE(run.report.empty()) << what << " (JSON)";
      } else {
        EXPECT_EQ(StoppedJsonProblem(AsText(json.report), json_document, 255, std::nullopt), "")
            << what << " (JSON)";
      }
    }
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

// A break noticed after the completion line: the text report stays
// complete, and so does the JSON report (its stop once closed a level that
// was no longer open).
TEST(BreakAtEveryPoll, BreakAfterTheJsonReportIsCompleteKeepsItWhole) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board);
  const Outcome json_clean = RunBoard(board, AsJson({}));
  ASSERT_EQ(json_clean.outcome.exit_code, 0);
  std::size_t tried = 0;
  for (std::size_t poll = 0; poll < 100000; ++poll) {
    const auto breaking = [poll](MemoryHost& host) { host.BreakAtPoll(poll); };
    const Outcome text = RunBoard(board, {breaking, {}, {}});
    if (text.outcome.exit_code == 0) {
      break;
    }
    if (text.report != clean.report) {
      continue;
    }
    const std::string what = "break at poll " + std::to_string(poll);
    const Outcome json = RunBoard(board, AsJson({breaking, {}, {}}));
    ++tried;
    ASSERT_EQ(json.outcome.exit_code, 255) << what;
    EXPECT_EQ(json.report, json_clean.report) << what;
  }
  EXPECT_GT(tried, 0u);
}

TEST(AllocationFailure, AtEveryFileOperationGivesExit203AndTheRuntimeErrorLine) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board);
  ASSERT_EQ(clean.outcome.exit_code, 0);
  const Outcome json_clean = RunBoard(board, AsJson({}));
  ASSERT_EQ(json_clean.outcome.exit_code, 0);
  ExpectSameInputOperations(json_clean, clean);
  const std::vector<std::size_t> text_inputs = InputOperations(clean.operations);
  const std::vector<std::size_t> json_inputs = InputOperations(json_clean.operations);
  std::size_t input = 0;  // text_inputs[input] is the next input operation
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

    // The same input operation in a JSON run.
    if (op.on_report) {
      continue;
    }
    const std::size_t j = json_inputs[input++];
    const Outcome json =
        RunBoard(board, AsJson({[&](MemoryHost& host) { host.ThrowBadAllocAt(j); }, {}, {}}));
    ++injected_faults;
    ExpectSameStop(json, run, what);
    ExpectJsonReportCut(json, json_clean, what + " (JSON)");
  }
  // And the JSON run's own report operations.
  for (std::size_t j = 0; j < json_clean.operations.size(); ++j) {
    const OperationRecord& op = json_clean.operations[j];
    if (!op.on_report) {
      continue;
    }
    const std::string what = "allocation failure at operation " + std::to_string(j) + " (" +
                             KindName(op.kind) + " " + op.path + ") (JSON)";
    const Outcome json =
        RunBoard(board, AsJson({[&](MemoryHost& host) { host.ThrowBadAllocAt(j); }, {}, {}}));
    ++injected_faults;
    ASSERT_EQ(json.outcome.exit_code, 203) << what;
    ExpectRuntimeErrorEnd(json.screen, json_clean.screen, 203, what);
    ExpectJsonReportCut(json, json_clean, what);
  }
}

TEST(AllocationFailure, AtEveryConsoleOperationGivesExit203AndTheRuntimeErrorLine) {
  board::Board board = board::SampleBoard();
  const Outcome clean = RunBoard(board);
  ASSERT_EQ(clean.outcome.exit_code, 0);
  ASSERT_GT(clean.console_calls, 20u);
  const Outcome json_clean = RunBoard(board, AsJson({}));
  ASSERT_EQ(json_clean.console_calls, clean.console_calls);
  for (std::size_t j = 0; j < clean.console_calls; ++j) {
    const std::string what = "allocation failure at console operation " + std::to_string(j);
    const Outcome run = RunBoard(board, {{}, {}, j});
    ++injected_faults;
    ASSERT_EQ(run.outcome.exit_code, 203) << what;
    const auto [head, last] = SplitLastLine(run.screen);
    EXPECT_TRUE(fuzzing::detail::IsRuntimeErrorLine(last, 203)) << what << ": " << last;
    ExpectReportPrefix(run, clean, what);

    const Outcome json = RunBoard(board, AsJson({{}, {}, j}));
    ++injected_faults;
    ExpectSameStop(json, run, what);
    ExpectJsonReportCut(json, json_clean, what + " (JSON)");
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
