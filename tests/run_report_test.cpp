// Whole runs in-process against the in-memory host.
#include "driver/run_report.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "boards/board_builder.h"
#include "config/config_fields.h"
#include "config/config_record.h"
#include "console/headless_console.h"
#include "memory_host.h"
#include "report/text_renderer.h"

namespace quillmark {
namespace {

// One run with its own host. Set up the host first (environment, clock, board, failures), then
// call Go, then look at `outcome`, `screen` and Report(). Use a new object for each run, because
// `screen` is appended to and the host keeps what happened to it.
struct InProcessRun {
  testing::MemoryHost host;
  std::string screen;
  RunOutcome outcome;

  // `dir` must end in a backslash, as the names are simply appended to it: "C:\BOARD\" gives
  // "C:\BOARD\Config.Ra". RA is not set here; a test sets it to the same directory without the
  // last backslash. Changes to the board's bytes belong before this call.
  void AddBoard(board::Board& board, const std::string& dir = "C:\\BOARD\\") {
    host.AddFile(dir + "Config.Ra", board.config_bytes());
    host.AddFile(dir + "Messages.Ra", board.messages_bytes());
    host.AddFile(dir + "Files.Ra", board.files_bytes());
    host.AddFile(dir + "Protocol.Ra", board.protocols_bytes());
    host.AddFile(dir + "Events.Ra", board.events_bytes());
  }
  void Go(const ReportOptions& options = {}) {
    // The function returns an error number, 0 for success;
    // ScreenWriteFailureEndsOnlyTheScreenOutput shows what another value does. It captures `this`,
    // which is sound because the console does not outlive Go.
    HeadlessConsole console([this](std::string_view text) {
      screen += text;
      return 0;
    });
    outcome = RunReport(host, console, options);
  }
  std::string Report() const { return {host.report().begin(), host.report().end()}; }
};

TEST(VersionLine, UsesSixteenBitUnsignedArithmetic) {
  struct Case {
    std::uint16_t id;
    const char* numbers;
  };
  // The first number is id - 255 and the second id - 256, both modulo 65536. So 257 gives 2 and 1,
  // 255 gives 0 and 65535 (-1 wrapped), and 0 gives 65281 and 65280.
  const Case cases[] = {
      {256, "1.0"}, {257, "2.1"}, {255, "0.65535"}, {0, "65281.65280"}, {65535, "65280.65279"}};
  for (const Case& c : cases) {
    const Item field = VersionHeadField(c.id);
    testing::MemoryHost host;
    ReportWriter writer;
    writer.Open(host.CreateOutput("HEAD").file);
    TextRenderer text(writer);
    text.Head(std::span<const Item>(&field, 1));
    // The writer may hold text back until it is closed, so the host's report is read only after
    // this.
    writer.Close();
    EXPECT_EQ(std::string(host.report().begin(), host.report().end()),
              std::string(" RemoteAccess Version ID : ") + c.numbers + "\r\n\r\n")
        << c.id;
  }
}

TEST(RunReport, ReportBeginsWithTheHeaderAndEndsWithTheCompletionLine) {
  InProcessRun run;
  run.host.SetEnvironment({"RA=C:\\BOARD"});
  // A one-digit day and hour, with minutes and seconds below ten, show the padding: hour and day
  // are filled with a space, minutes and seconds with a zero, as in " 9:05:07 On  5 Jan 1994".
  run.host.SetDate({1994, 1, 5});
  run.host.SetTime({9, 5, 7, 0});
  board::Board board = board::SampleBoard();
  run.AddBoard(board);
  run.Go();
  ASSERT_EQ(run.outcome.exit_code, 0) << run.screen;
  const std::string report = run.Report();
  const std::string header =
      "\r\n RemoteAccess 1.0x Quillmark 1.00 \r\n"
      " =============================================================\r\n\r\n"
      "         RA Environment Variable : C:\\BOARD\r\n"
      " RA Overlay Environment Variable : ** Not Located Or Required/Used **\r\n"
      "    RA Temp Environment Variable : ** Not Located Or Required/Used **\r\n\r\n"
      " RemoteAccess Version ID : 1.0\r\n\r\n";
  EXPECT_EQ(report.substr(0, header.size()), header);
  const std::string footer = " Processing Completed At  9:05:07 On  5 Jan 1994\r\n\r\n";
  // Keeps the subtraction below from wrapping: for a report shorter than the footer, substr would
  // get a huge position and throw.
  ASSERT_GE(report.size(), footer.size());
  EXPECT_EQ(report.substr(report.size() - footer.size()), footer);
  // The screen text ends its lines with "\n", the report with "\r\n", so the two expected texts
  // are not interchangeable.
  const std::string started = "\n Processing Started At  9:05:07 On  5 Jan 1994\n\n";
  EXPECT_EQ(run.screen.substr(0, started.size()), started);
  EXPECT_NE(run.screen.find("\n\n Processing Completed At  9:05:07 On  5 Jan 1994\n"),
            std::string::npos);
  EXPECT_EQ(run.host.opened().front(), "C:\\BOARD\\Config.Ra");
}

// With RA unset the directory is empty, and joining it to the name leaves the backslash in front:
// "\Config.Ra". The host has no such file, so the run stops with exit code 3.
TEST(RunReport, UnsetRaLooksInTheRootDirectory) {
  InProcessRun run;
  run.Go();
  EXPECT_EQ(run.outcome.exit_code, 3);
  // front() on an empty list is undefined, so the list is checked with an ASSERT first.
  ASSERT_FALSE(run.host.opened().empty());
  EXPECT_EQ(run.host.opened().front(), "\\Config.Ra");
  // Only the header: the environment lines come after CONFIG.RA was read.
  EXPECT_EQ(run.Report(),
            "\r\n RemoteAccess 1.0x Quillmark 1.00 \r\n"
            " =============================================================\r\n\r\n");
  // The environment check is announced on the screen before CONFIG.RA is opened, although its
  // lines never reach the report in this run.
  const std::string tail =
      "\n ■ Environment Variable Check Complete\n\n ■ ERROR - Failed To Locate File - Config.Ra\n";
  ASSERT_GE(run.screen.size(), tail.size());
  EXPECT_EQ(run.screen.substr(run.screen.size() - tail.size()), tail);
}

TEST(RunReport, BreakEndsTheRunAfterTheNextScreenText) {
  InProcessRun run;
  run.host.SetEnvironment({"RA=C:\\BOARD"});
  board::Board board = board::SampleBoard();
  run.AddBoard(board);
  // The host reports the break at a chosen poll, partway through the run. Which text it follows is
  // not fixed here, just that "^C" is shown and the run ends with 255.
  run.host.BreakAtPoll(5);
  run.Go();
  EXPECT_EQ(run.outcome.exit_code, 255);
  EXPECT_NE(run.screen.find("^C\n"), std::string::npos) << run.screen;
  // The last three characters are "^C\n", so no completion line or other text follows the break.
  EXPECT_EQ(run.screen.substr(run.screen.size() - 3), "^C\n");
}

TEST(RunReport, ShortConfigRecordStopsWithIoError100AndTheRuntimeErrorLine) {
  InProcessRun run;
  run.host.SetEnvironment({"RA=C:\\BOARD"});
  board::Board board = board::SampleBoard();
  // One byte short is enough to make the read of the record fail. This has to come before
  // AddBoard, which hands the bytes to the host.
  board.config_bytes().pop_back();
  run.AddBoard(board);
  run.Go();
  EXPECT_EQ(run.outcome.exit_code, 100);
  EXPECT_NE(run.screen.find("Runtime error 100 at 0003:0020.\n"), std::string::npos) << run.screen;
  // The version line is made from CONFIG.RA, so it must be absent when that record could not be
  // read whole.
  EXPECT_EQ(run.Report().find("Version ID"), std::string::npos);
}

// A host whose break key is held down from the moment the run starts to
// close its panels.
class BreakWhileClosingHost final : public Host {
 public:
  // Keeps a reference, so `inner` must outlive this host. Everything but the break and termination
  // queries is passed on to it.
  explicit BreakWhileClosingHost(testing::MemoryHost& inner) : inner_(inner) {}
  void Press() { pressed_ = true; }

  EnvironmentStrings EnvironmentBlock() const override { return inner_.EnvironmentBlock(); }
  HostDate Date() override { return inner_.Date(); }
  HostTime Time() override { return inner_.Time(); }
  OpenResult<InputFile> OpenInput(std::string_view path) override { return inner_.OpenInput(path); }
  OpenResult<OutputFile> CreateOutput(std::string_view name) override {
    return inner_.CreateOutput(name);
  }
  VersionNumber SystemVersion() override { return inner_.SystemVersion(); }
  std::optional<VersionNumber> ShellVersion() override { return inner_.ShellVersion(); }
  DesqviewInfo ProbeDesqview() override { return inner_.ProbeDesqview(); }
  // Does not clear `pressed_`, so after Press each poll reports the break. A single poll during or
  // after the closing of the panels would therefore be enough to stop the run.
  bool TakeBreakRequest() override { return pressed_; }
  int PendingTerminationSignal() override { return 0; }

 private:
  testing::MemoryHost& inner_;
  bool pressed_ = false;
};

class PressBreakOnCloseConsole final : public Console {
 public:
  // Both arguments are kept by reference and must outlive the console. `host` has to be the host
  // the run itself uses, or the press would go unseen.
  PressBreakOnCloseConsole(Console& inner, BreakWhileClosingHost& host)
      : inner_(inner), host_(host) {}
  void Start(const DesqviewInfo& desqview) override { inner_.Start(desqview); }
  // Must be passed on: the inner console is the one that writes the text, so a check kept here
  // would not be called by its writes.
  void SetWriteCheck(const std::function<void()>& check) override { inner_.SetWriteCheck(check); }
  void SetTextColour(int colour) override { inner_.SetTextColour(colour); }
  void OpenTitlePanel() override { inner_.OpenTitlePanel(); }
  void OpenCreditPanel() override { inner_.OpenCreditPanel(); }
  void OpenLogPanel() override { inner_.OpenLogPanel(); }
  void ClosePanel() override {
    // Pressed before the inner console closes its panel, so a poll made during the closing would
    // see it too.
    host_.Press();
    inner_.ClosePanel();
  }
  void WriteText(std::string_view text) override { inner_.WriteText(text); }
  void WriteLineEnd() override { inner_.WriteLineEnd(); }
  void ClearWindow() override { inner_.ClearWindow(); }
  void Pause(unsigned milliseconds) override { inner_.Pause(milliseconds); }
  void Present() override { inner_.Present(); }
  void Finish(bool stopped, std::string_view line) override { inner_.Finish(stopped, line); }

 private:
  Console& inner_;
  BreakWhileClosingHost& host_;
};

// Closing the panels writes no text, so a break pressed after the completion
// line is never noticed: the run ends normally, with no "^C".
TEST(RunReport, BreakWhileThePanelsCloseLeavesTheRunComplete) {
  InProcessRun files;
  board::Board board = board::SampleBoard();
  files.AddBoard(board);
  files.host.SetEnvironment({"RA=C:\\BOARD"});
  // `files` lends its host and its report but is not run with Go, since the run needs the wrapped
  // host and console.
  BreakWhileClosingHost host(files.host);
  std::string screen;
  HeadlessConsole headless([&screen](std::string_view text) {
    screen += text;
    return 0;
  });
  PressBreakOnCloseConsole console(headless, host);
  const RunOutcome outcome = RunReport(host, console);
  EXPECT_EQ(outcome.exit_code, 0) << screen;
  EXPECT_EQ(screen.find("^C"), std::string::npos) << screen;
  EXPECT_NE(files.Report().find(" Processing Completed At "), std::string::npos);
}

TEST(RunReport, ScreenWriteFailureEndsOnlyTheScreenOutput) {
  InProcessRun clean;
  board::Board board = board::SampleBoard();
  clean.AddBoard(board);
  clean.host.SetEnvironment({"RA=C:\\BOARD"});
  clean.Go();
  // The clean report is the yardstick below, so the test stops here if that run did not complete.
  ASSERT_EQ(clean.outcome.exit_code, 0);

  InProcessRun files;
  files.AddBoard(board);
  files.host.SetEnvironment({"RA=C:\\BOARD"});
  int writes = 0;
  // The first three writes succeed; the fourth and any later one return 101. A count that stays at
  // 4 shows that the console stops calling the function after the first failure.
  HeadlessConsole console([&](std::string_view) { return ++writes >= 4 ? 101 : 0; });
  const RunOutcome outcome = RunReport(files.host, console);
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(writes, 4);
  // Neither run sets a date or time, so both use the memory host's own clock and their reports can
  // be compared byte for byte.
  EXPECT_EQ(files.Report(), clean.Report());
  EXPECT_EQ(files.host.standard_error(), "");
}

// --keep-going: an open, read or close of each record file but CONFIG.RA
// that fails costs only that file's sections; the run completes with the
// file's exit code, and its stop line is on standard error.
TEST(RunReport, KeepGoingPastEveryFailureOfARecordFile) {
  // A failed open gives an exit code that belongs to the file, 7, 6 or 5, while a failed read or
  // close gives the error's own number. So FILES.RA ends with 6 when it cannot be opened, for
  // access denied as well, but with 162 when its close fails.
  const struct {
    const char* file;
    testing::FileOperation operation;
    int error;
    int exit_code;
    const char* line;
  } cases[] = {
      {"MESSAGES.RA", testing::FileOperation::Open, io_error::FileNotFound, 7,
       "MESSAGES.RA Could Not Be Read"},
      {"MESSAGES.RA", testing::FileOperation::Read, io_error::ShortRead, 100,
       "MESSAGES.RA Could Not Be Read"},
      {"FILES.RA", testing::FileOperation::Open, io_error::AccessDenied, 6,
       "FILES.RA Could Not Be Read"},
      {"FILES.RA", testing::FileOperation::Close, io_error::GeneralFailure, 162,
       "FILES.RA Could Not Be Read"},
      {"PROTOCOL.RA", testing::FileOperation::Read, io_error::GeneralFailure, 162,
       "PROTOCOL.RA Could Not Be Read"},
      {"EVENTS.RA", testing::FileOperation::Open, io_error::FileNotFound, 5,
       "EVENTS.RA Could Not Be Read"},
  };
  board::Board board = board::SampleBoard();
  for (const auto& c : cases) {
    for (const ReportFormat format : {ReportFormat::Text, ReportFormat::Json}) {
      // Where the file's operation falls in a run of the same format: the
      // report's blocks are written at other places in each.
      ReportOptions probe_options;
      probe_options.format = format;
      InProcessRun probe;
      probe.host.SetEnvironment({"RA=C:\\BOARD"});
      probe.AddBoard(board);
      probe.host.RecordOperations(true);
      probe.Go(probe_options);
      std::optional<std::size_t> index;
      for (std::size_t i = 0; i < probe.host.operation_log().size(); ++i) {
        const auto& record = probe.host.operation_log()[i];
        std::string upper = record.path;
        // The board's files are named "Messages.Ra" and the cases say "MESSAGES.RA", so the logged
        // path is raised to capitals before it is compared. The cast to unsigned char is needed
        // because toupper is undefined for negative values.
        for (char& ch : upper) {
          ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        // `!index` keeps the first match. The kind is compared too, because the log holds the
        // opening, reading and closing of the same file as separate entries.
        if (!index && record.kind == c.operation && upper.ends_with(c.file)) {
          index = i;
        }
      }
      ASSERT_TRUE(index) << c.file;

      InProcessRun run;
      run.host.SetEnvironment({"RA=C:\\BOARD"});
      run.AddBoard(board);
      // The index comes from the probe, so environment, board and format must be the same in both
      // runs; otherwise the number would fall on some other operation.
      run.host.FailOperation(*index, c.error);
      ReportOptions options;
      options.format = format;
      options.keep_going = true;
      run.Go(options);
      const std::string what = std::string(c.file) + (format == ReportFormat::Json ? " json" : "");
      EXPECT_EQ(run.outcome.exit_code, c.exit_code) << what;
      const std::string report = run.Report();
      if (format == ReportFormat::Text) {
        EXPECT_NE(report.find(c.line), std::string::npos) << what;
        EXPECT_NE(report.find(" Processing Completed At "), std::string::npos) << what;
        // This heading is expected in each text case, so it belongs to a section that survives the
        // loss of any file in the table.
        EXPECT_NE(report.find(" OTHER / ALT FUNCTION KEYS\r\n"), std::string::npos) << what;
      } else {
        EXPECT_NE(report.find("\"unavailable\": {"), std::string::npos) << what;
        // No date is set in these runs; 1994 is the memory host's own year.
        EXPECT_NE(report.find("\"completed\": \"1994-"), std::string::npos)
            << what << report.substr(report.size() - 300);
      }
      // The memory host's paths are POSIX ones: a backslash is part of a name.
      EXPECT_TRUE(run.host.standard_error().starts_with("quillmark: C:\\\\BOARD\\\\")) << what;
      // The first line end is also the last character, hence one line. For empty text both sides
      // would be npos and agree, so the check above, which needs a beginning, belongs with this
      // one.
      EXPECT_EQ(run.host.standard_error().find('\n'), run.host.standard_error().size() - 1)
          << what << ": one stop line";
      EXPECT_NE(run.screen.find("\n Processing Completed At "), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

TEST(RunReport, HeadlessLogStartsWithTheDesqviewLineWhenOneIsFound) {
  for (const bool present : {false, true}) {
    InProcessRun run;
    // The version is given even when `present` is false, which shows that the flag alone decides
    // about the line. There is no board, so the run soon stops, but these lines come before that.
    run.host.SetDesqview({present, 2, 26});
    run.Go();
    const std::string start = present
                                  ? "\n ■ DESQview Version 2.26 Detected\n Processing Started At "
                                  : "\n Processing Started At ";
    EXPECT_EQ(run.screen.substr(0, start.size()), start) << present;
  }
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

// A console that runs out of memory when the run ends.
class OutOfMemoryAtFinishConsole final : public Console {
 public:
  void Start(const DesqviewInfo& /*desqview*/) override {}
  void SetTextColour(int /*colour*/) override {}
  void OpenTitlePanel() override {}
  void OpenCreditPanel() override {}
  void OpenLogPanel() override {}
  void ClosePanel() override {}
  void WriteText(std::string_view /*text*/) override {}
  void WriteLineEnd() override {}
  void ClearWindow() override {}
  void Pause(unsigned /*milliseconds*/) override {}
  void Finish(bool /*stopped*/, std::string_view /*runtime_error_line*/) override {
    // Thrown from the call that ends the run, when the reason for stopping is already settled. The
    // other methods do nothing, so no failure comes from the console earlier.
    throw std::bad_alloc();
  }
};

TEST(RunReport, RunningOutOfMemoryWhileStoppingKeepsTheStopsExitCode) {
  {
    // A bare host has no CONFIG.RA, so the run stops with 3, and the exception from Finish must
    // not turn that into 203.
    testing::MemoryHost host;
    OutOfMemoryAtFinishConsole console;
    EXPECT_EQ(RunReport(host, console).exit_code, 3);
  }
  {
    testing::MemoryHost host;
    // Here memory runs out in the run itself, at the host's first chance, so 203 is the stop's own
    // code. Finish then throws a second time and the code stays.
    host.ThrowBadAllocAt(0);
    OutOfMemoryAtFinishConsole console;
    EXPECT_EQ(RunReport(host, console).exit_code, 203);
  }
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

// The line on standard error after a stop, for hosts that give no words of
// their own: the kind's words, or the I/O error's.
TEST(RunReport, EveryStopKindLeavesOneLineOnStandardError) {
  // The report is written in one block at its close, the run's last two
  // file operations.
  std::size_t operations = 0;
  {
    InProcessRun clean;
    board::Board board = board::SampleBoard();
    clean.AddBoard(board);
    clean.host.SetEnvironment({"RA=C:\\BOARD"});
    clean.Go();
    // The count places the last two operations for the table below: with a count of n, the
    // report's write is n - 2 and its close n - 1. That holds as long as the runs below use the
    // same board and options.
    operations = clean.host.operation_count();
  }
  // Operation 0 creates the report and operation 2 reads CONFIG.RA. A failed create gives exit
  // code 1 whatever its error, here 150, while a failed write or close gives the error's number,
  // 101 or 5. The lambdas that capture `operations` rely on the clean run above having set it.
  const struct {
    const char* what;
    std::function<void(testing::MemoryHost&)> arrange;
    int exit_code;
    std::string errors;
  } cases[] = {
      {"complete", [](testing::MemoryHost&) {}, 0, ""},
      {"break", [](testing::MemoryHost& host) { host.BreakAtPoll(5); }, 255,
       "quillmark: interrupted\n"},
      {"out of memory", [](testing::MemoryHost& host) { host.ThrowBadAllocAt(2); }, 203,
       "quillmark: out of memory\n"},
      {"report create fails", [](testing::MemoryHost& host) { host.FailOperation(0, 150); }, 1,
       "quillmark: RACONFIG.TXT: disk write-protected\n"},
      {"CONFIG.RA read fails", [](testing::MemoryHost& host) { host.FailOperation(2, 162); }, 162,
       "quillmark: C:\\\\BOARD\\\\Config.Ra: device or I/O failure\n"},
      {"report write fails",
       [&](testing::MemoryHost& host) { host.FailOperation(operations - 2, 101); }, 101,
       "quillmark: RACONFIG.TXT: disk full\n"},
      {"report close fails",
       [&](testing::MemoryHost& host) { host.FailOperation(operations - 1, 5); }, 5,
       "quillmark: RACONFIG.TXT: access denied\n"},
  };
  for (const auto& c : cases) {
    InProcessRun run;
    board::Board board = board::SampleBoard();
    run.AddBoard(board);
    run.host.SetEnvironment({"RA=C:\\BOARD"});
    // Comes after the board and environment are in place and before Go, so the failure applies to
    // the run alone.
    c.arrange(run.host);
    run.Go();
    EXPECT_EQ(run.outcome.exit_code, c.exit_code) << c.what << "\n" << run.screen;
    // The whole text is compared, so a second line would fail, as would any text at all after a
    // complete run.
    EXPECT_EQ(run.host.standard_error(), c.errors) << c.what;
  }
}

}  // namespace
}  // namespace quillmark
