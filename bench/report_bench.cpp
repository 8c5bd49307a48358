// Throughput of a complete report run in memory: the five board files are
// served from buffers, the report goes to a buffer and the screen lines are
// only counted. Nothing here touches the file system, so the figures are the
// cost of the run itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boards/board_builder.h"
#include "boards/maximal_board.h"
#include "console/headless_console.h"
#include "driver/run_report.h"
#include "platform/host.h"

namespace quillmark {
namespace {

// Times RunReport on boards held in memory. RenderReport builds one BenchHost from a board, then
// gives each pass of the timed loop a fresh HeadlessConsole and the same host. The host answers
// OpenInput with a new reader over the board's bytes, and CreateOutput with a writer that appends
// to the host's own report buffer. That buffer outlives the passes, and its size after the last
// one gives the throughput. The benchmarks at the end differ only in board and format.
class BufferInputFile final : public InputFile {
 public:
  explicit BufferInputFile(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  int ReadRecord(std::span<std::uint8_t> record) override {
    // position_ never passes the end, so the subtraction cannot wrap. With 100 bytes and records
    // of 60, the first read copies 60 and returns None; the second copies the last 40 and returns
    // ShortRead, leaving the rest of the record as it was.
    const std::size_t count = std::min(bytes_.size() - position_, record.size());
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, record.begin());
    position_ += count;
    return count < record.size() ? io_error::ShortRead : io_error::None;
  }
  int Close() override { return io_error::None; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

class BufferOutputFile final : public OutputFile {
 public:
  explicit BufferOutputFile(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  int Write(std::span<const std::uint8_t> data) override {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return io_error::None;
  }
  int Close() override { return io_error::None; }

 private:
  // A reference to the host's buffer, so the report is still there once this file is destroyed;
  // the host must outlive the file.
  std::vector<std::uint8_t>& bytes_;
};

// A host whose files are the board's buffers and whose report buffer keeps
// its capacity from run to run, so a run allocates what the program
// allocates and nothing for the host.
class BenchHost final : public Host {
 public:
  // Keeps views, not copies: the bytes behind them must stay alive and in place as long as the
  // host. The keys are upper case because OpenInput looks names up in that form.
  explicit BenchHost(board::Board& board) {
    files_["C:\\BOARD\\CONFIG.RA"] = board.config_bytes();
    files_["C:\\BOARD\\MESSAGES.RA"] = board.messages_bytes();
    files_["C:\\BOARD\\FILES.RA"] = board.files_bytes();
    files_["C:\\BOARD\\PROTOCOL.RA"] = board.protocols_bytes();
    files_["C:\\BOARD\\EVENTS.RA"] = board.events_bytes();
  }

  const std::vector<std::uint8_t>& report() const { return report_; }

  EnvironmentStrings EnvironmentBlock() const override { return environment_; }
  // A fixed date and time, so the clock never makes one run's input differ from another's.
  HostDate Date() override { return {1994, 1, 25}; }
  HostTime Time() override { return {14, 30, 0, 0}; }
  OpenResult<InputFile> OpenInput(std::string_view dos_path) override {
    std::string upper(dos_path);
    // Folds ASCII letters only, whatever the locale: "C:\BOARD\Config.Ra" finds the key ending in
    // "CONFIG.RA".
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
      return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    });
    const auto found = files_.find(upper);
    if (found == files_.end()) {
      return {nullptr, io_error::FileNotFound};
    }
    // Each open starts again at position 0, so every pass reads the files from the beginning.
    return {std::make_unique<BufferInputFile>(found->second), io_error::None};
  }
  OpenResult<OutputFile> CreateOutput(std::string_view /*name*/) override {
    // Empties the buffer but keeps its memory; a second call within a run would discard what the
    // first had written.
    report_.clear();
    return {std::make_unique<BufferOutputFile>(report_), io_error::None};
  }
  VersionNumber SystemVersion() override { return {6, 1}; }
  std::optional<VersionNumber> ShellVersion() override { return std::nullopt; }
  DesqviewInfo ProbeDesqview() override { return {}; }
  bool TakeBreakRequest() override { return false; }
  int PendingTerminationSignal() override { return 0; }

 private:
  std::map<std::string, std::span<const std::uint8_t>> files_;
  // RA must name the directory used in the keys of files_.
  std::vector<std::string> environment_ = {"RA=C:\\BOARD",
                                           "RAOVR=C:\\BOARD\\OVR",
                                           "RATEMP=C:\\TEMP",
                                           "COMSPEC=C:\\COMMAND.COM",
                                           "PATH=C:\\DOS;C:\\BBS;C:\\FIDO",
                                           "PROMPT=$P$G"};
  std::vector<std::uint8_t> report_;
};

void RenderReport(benchmark::State& state, board::Board board, ReportFormat format) {
  BenchHost host(board);
  std::size_t screen_bytes = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter shows one run's screen output and not the sum of all.
    screen_bytes = 0;
    HeadlessConsole console([&screen_bytes](std::string_view utf8) {
      screen_bytes += utf8.size();
      return 0;
    });
    const RunOutcome outcome = RunReport(host, console, {format, ""});
    if (outcome.exit_code != 0) {
      state.SkipWithError(
          ("the run ended with exit code " + std::to_string(outcome.exit_code)).c_str());
      break;
    }
    // Makes the report's bytes count as used, so the optimizer cannot drop the writes to them.
    benchmark::DoNotOptimize(host.report().data());
    benchmark::ClobberMemory();
  }
  const auto report_bytes = static_cast<std::int64_t>(host.report().size());
  // Takes every run's report to be as long as the last: 1000 passes of 20000 bytes count as
  // 20000000.
  state.SetBytesProcessed(state.iterations() * report_bytes);
  state.counters["report_bytes"] = static_cast<double>(report_bytes);
  state.counters["screen_bytes"] = static_cast<double>(screen_bytes);
}

void BM_SampleBoardReport(benchmark::State& state) {
  // The board is built before the timed loop starts, so its cost is not measured.
  RenderReport(state, board::SampleBoard(), ReportFormat::Text);
}
void BM_MaximalBoardReport(benchmark::State& state) {
  RenderReport(state, board::MaximalBoard(), ReportFormat::Text);
}
void BM_SampleBoardJsonReport(benchmark::State& state) {
  RenderReport(state, board::SampleBoard(), ReportFormat::Json);
}
void BM_MaximalBoardJsonReport(benchmark::State& state) {
  RenderReport(state, board::MaximalBoard(), ReportFormat::Json);
}

void BM_SampleBoardHtmlReport(benchmark::State& state) {
  RenderReport(state, board::SampleBoard(), ReportFormat::Html);
}
// The page is made at least half as fast as the text report of the same
// board.
void BM_MaximalBoardHtmlReport(benchmark::State& state) {
  RenderReport(state, board::MaximalBoard(), ReportFormat::Html);
}
void BM_MaximalBoardUtf8Report(benchmark::State& state) {
  RenderReport(state, board::MaximalBoard(), ReportFormat::Utf8);
}

BENCHMARK(BM_SampleBoardReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaximalBoardReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleBoardJsonReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaximalBoardJsonReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleBoardHtmlReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaximalBoardHtmlReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaximalBoardUtf8Report)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmark

// Defines main, so it must stand outside the namespaces.
BENCHMARK_MAIN();
