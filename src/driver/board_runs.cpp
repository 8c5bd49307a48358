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

// Standard output as the report of one board among several in JSON Lines:
// the document without whitespace outside its strings, then a line end.
class JsonLineFile final : public OutputFile {
 public:
  explicit JsonLineFile(std::unique_ptr<OutputFile> inner) : inner_(std::move(inner)) {}

  int Write(std::span<const std::uint8_t> bytes) override {
    compact_.clear();
    for (const std::uint8_t byte : bytes) {
      if (in_string_) {
        if (escaped_) {
          escaped_ = false;
        } else if (byte == '\\') {
          escaped_ = true;
        } else if (byte == '"') {
          in_string_ = false;
        }
      } else if (byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t') {
        continue;
      } else if (byte == '"') {
        in_string_ = true;
      }
      compact_.push_back(byte);
    }
    return compact_.empty() ? io_error::None : inner_->Write(compact_);
  }
  int Close() override {
    constexpr std::uint8_t kLineEnd[] = {'\n'};
    const int error = inner_->Write(kLineEnd);
    const int closed = inner_->Close();
    return error != io_error::None ? error : closed;
  }
  std::string LastErrorText() const override { return inner_->LastErrorText(); }

 private:
  std::unique_ptr<OutputFile> inner_;
  std::vector<std::uint8_t> compact_;
  bool in_string_ = false;
  bool escaped_ = false;
};

// The host as the boards' runs see it: standard error first clears the
// progress line, so a stop line starts in the first column; standard
// output as the report may be a JSON line.
class BoardsHost final : public Host {
 public:
  BoardsHost(Host& host, BoardProgressLine* progress, bool json_lines, bool makes_directories)
      : host_(host),
        progress_(progress),
        json_lines_(json_lines),
        makes_directories_(makes_directories) {}

  EnvironmentStrings EnvironmentBlock() const override { return host_.EnvironmentBlock(); }
  HostDate Date() override { return host_.Date(); }
  HostTime Time() override { return host_.Time(); }
  OpenResult<InputFile> OpenInput(std::string_view dos_path) override {
    return host_.OpenInput(dos_path);
  }
  // Below --output-dir the report's directories are made as it is created,
  // so that one that cannot be made is the report's failure.
  OpenResult<OutputFile> CreateOutput(std::string_view name) override {
    if (makes_directories_) {
      return host_.CreateOutputMakingDirectories(DirectoryOf(name, host_.HostPathStyle()), name);
    }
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
  OpenResult<OutputFile> StandardOutputFile() override {
    OpenResult<OutputFile> opened = host_.StandardOutputFile();
    if (json_lines_ && opened.file != nullptr) {
      opened.file = std::make_unique<JsonLineFile>(std::move(opened.file));
    }
    return opened;
  }

 private:
  Host& host_;
  BoardProgressLine* progress_;
  bool json_lines_;
  bool makes_directories_;
};

// The report path of `board` (RA's board when none) below `output_dir`.
std::string ReportPathFor(Host& host, const std::optional<std::string>& board,
                          const CommandLine& command) {
  const std::string value = board ? *board : LookupEnvironment(host.EnvironmentBlock(), "RA");
  return ReportPathBelow(command.output_dir, host.BoardPath(SystemPathFrom(value)),
                         DefaultReportName(command.options.format), host.HostPathStyle());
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
    progress.emplace(boards.size(), host.HostPathStyle());
  }
  BoardsHost boards_host(
      host, progress ? &*progress : nullptr,
      several && on_standard_output && command.options.format == ReportFormat::Json,
      !command.output_dir.empty());
  BoardTally tally;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    ReportOptions options = command.options;
    options.board = boards[i];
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
