#include "driver/board_runs.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/headless_console.h"
#include "driver/board_progress.h"
#include "driver/environment_probe.h"
#include "driver/make_console.h"

namespace quillmark {
namespace {

// The host as the boards' runs see it: standard error first clears the
// progress line, so a stop line starts in the first column.
class BoardsHost final : public Host {
 public:
  BoardsHost(Host& host, BoardProgressLine* progress) : host_(host), progress_(progress) {}

  EnvironmentStrings EnvironmentBlock() const override { return host_.EnvironmentBlock(); }
  HostDate Date() override { return host_.Date(); }
  HostTime Time() override { return host_.Time(); }
  OpenResult<InputFile> OpenInput(std::string_view dos_path) override {
    return host_.OpenInput(dos_path);
  }
  OpenResult<OutputFile> CreateOutput(std::string_view name) override {
    return host_.CreateOutput(name);
  }
  PathStyle HostPathStyle() const override { return host_.HostPathStyle(); }
  std::string BoardPath(std::string_view system_path) override {
    return host_.BoardPath(system_path);
  }
  int MakeDirectories(std::string_view path, std::string& reason) override {
    return host_.MakeDirectories(path, reason);
  }
  VersionNumber SystemVersion() override { return host_.SystemVersion(); }
  std::optional<VersionNumber> ShellVersion() override { return host_.ShellVersion(); }
  DesqviewInfo ProbeDesqview() override { return host_.ProbeDesqview(); }
  bool TakeBreakRequest() override { return host_.TakeBreakRequest(); }
  int PendingTerminationSignal() override { return host_.PendingTerminationSignal(); }
  bool StandardOutputIsTerminal() override { return host_.StandardOutputIsTerminal(); }
  std::string TerminalType() const override { return host_.TerminalType(); }
  std::unique_ptr<Terminal> StandardOutputTerminal() override {
    return host_.StandardOutputTerminal();
  }
  int WriteStandardOutput(std::string_view bytes) override {
    return host_.WriteStandardOutput(bytes);
  }
  int WriteStandardError(std::string_view bytes) override {
    if (progress_ != nullptr) {
      if (const std::string clear = progress_->Clear(); !clear.empty()) {
        host_.WriteStandardError(clear);
      }
    }
    return host_.WriteStandardError(bytes);
  }
  bool StandardErrorIsTerminal() override { return host_.StandardErrorIsTerminal(); }
  OpenResult<OutputFile> StandardOutputFile() override { return host_.StandardOutputFile(); }

 private:
  Host& host_;
  BoardProgressLine* progress_;
};

// The report path of `board` (RA's board when none) below `output_dir`,
// with its directories made; a directory that cannot be made leaves the
// report's own open to say why.
std::string ReportPathFor(Host& host, const std::optional<std::string>& board,
                          const CommandLine& command) {
  const std::string value = board ? *board : LookupEnvironment(host.EnvironmentBlock(), "RA");
  std::string path =
      ReportPathBelow(command.output_dir, host.BoardPath(SystemPathFrom(value)),
                      DefaultReportName(command.options.format), host.HostPathStyle());
  std::string reason;
  host.MakeDirectories(DirectoryOf(path, host.HostPathStyle()), reason);
  return path;
}

std::unique_ptr<Console> SilentConsole() {
  return std::make_unique<HeadlessConsole>([](std::string_view) { return io_error::None; });
}

}  // namespace

RunOutcome RunBoards(Host& host, const CommandLine& command) {
  std::vector<std::optional<std::string>> boards(command.boards.begin(), command.boards.end());
  if (boards.empty()) {
    boards.emplace_back();  // RA's board
  }
  const bool several = boards.size() > 1;
  const bool on_standard_output = command.options.output == "-";
  std::optional<BoardProgressLine> progress;
  if (several && !command.quiet && host.StandardErrorIsTerminal()) {
    progress.emplace(boards.size());
  }
  BoardsHost boards_host(host, progress ? &*progress : nullptr);
  // Several boards' JSON reports on standard output are JSON Lines.
  const bool json_lines =
      several && on_standard_output && command.options.format == ReportFormat::Json;
  BoardTally tally;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    ReportOptions options = command.options;
    options.board = boards[i];
    options.json_lines = json_lines;
    if (!command.output_dir.empty()) {
      options.output = ReportPathFor(host, boards[i], command);
    }
    const std::string_view report_name = options.output.empty() ? DefaultReportName(options.format)
                                                                : std::string_view(options.output);
    const std::unique_ptr<Console> console =
        several || command.quiet ? SilentConsole()
                                 : MakeConsole(boards_host, on_standard_output, report_name);
    if (progress) {
      host.WriteStandardError(progress->Show(i + 1, *boards[i]));
    }
    const RunOutcome outcome = RunReport(boards_host, *console, options);
    if (outcome.signal_number != 0 || outcome.exit_code == exit_code::Break) {
      if (progress) {
        host.WriteStandardError(progress->Clear());
      }
      return outcome;
    }
    tally.Add(outcome.exit_code);
  }
  if (progress) {
    host.WriteStandardError(progress->Clear());
  }
  if (const std::string summary = tally.SummaryLine(); !summary.empty()) {
    host.WriteStandardError(summary);
  }
  return {tally.ExitCode(), 0};
}

}  // namespace quillmark
