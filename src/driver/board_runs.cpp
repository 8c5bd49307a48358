#include "driver/board_runs.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/headless_console.h"
#include "driver/board_file.h"
#include "driver/board_index.h"
#include "driver/board_progress.h"
#include "driver/environment_probe.h"
#include "driver/environment_section.h"
#include "driver/environment_text.h"
#include "driver/first_of_report.h"
#include "driver/make_console.h"
#include "platform/archive_host.h"
#include "platform/host_wrapper.h"
#include "platform/shown_name.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

// The host as the boards' runs see it: standard error first clears the
// progress line, so a stop line starts in the first column.
class BoardsHost final : public HostWrapper {
 public:
  BoardsHost(Host& host, BoardProgressLine* progress, bool makes_directories)
      : HostWrapper(host), progress_(progress), makes_directories_(makes_directories) {}

  // Below --output-dir the report's directories are made as it is created,
  // so that one that cannot be made is the report's failure.
  OpenResult<OutputFile> CreateOutput(std::string_view name) override {
    if (makes_directories_) {
      return inner().CreateOutputMakingDirectories(DirectoryOf(name, inner().HostPathStyle()),
                                                   name);
    }
    return inner().CreateOutput(name);
  }
  int WriteStandardError(std::string_view bytes) override {
    if (progress_ != nullptr) {
      if (const std::string clear = progress_->Clear(inner().StandardErrorColumns());
          !clear.empty()) {
        inner().WriteStandardError(clear);
      }
    }
    return inner().WriteStandardError(bytes);
  }

 private:
  BoardProgressLine* progress_;
  bool makes_directories_;
};

// The report path of `board` (RA's board when none) below `output_dir`,
// relative to it.
std::string ReportPathFor(Host& host, std::optional<std::string_view> board,
                          const CommandLine& command) {
  const std::string value =
      board ? std::string(*board) : LookupEnvironment(host.EnvironmentBlock(), "RA");
  return ReportPathBelow({}, host.BoardPath(SystemPathFrom(value)),
                         DefaultReportName(command.options.format), host.HostPathStyle());
}

// The board as its run is given it: none for RA's board, which the run
// finds itself.
std::optional<std::string_view> BoardOption(const BoardList& boards, std::size_t at) {
  return boards[at].named_by_ra ? std::nullopt : boards.Board(at);
}

// `relative` below the output directory.
std::string BelowOutputDirectory(Host& host, const CommandLine& command,
                                 std::string_view relative) {
  return ReportPathBelow(command.output_dir, relative, {}, host.HostPathStyle());
}

// A board that is not run: its status, exit code and why.
void SetNotRun(BoardList& boards, std::size_t at, BoardStatus status, std::string reason) {
  BoardResult& result = boards[at];
  result.status = status;
  result.SetExitCode(exit_code::ConfigNotOpened);
  result.stopped = true;
  boards.DetailsFor(at).stop_reason = std::move(reason);
}

// The board's files as an archive's members are looked for: each name and
// the bytes its records fill.
std::span<const ArchiveWant> BoardFileWants() {
  static const std::array<ArchiveWant, 5> wants = {{
      {kConfigFile.name, kConfigFile.record_count * kConfigFile.record_size},
      {kMessagesFile.name, kMessagesFile.record_count * kMessagesFile.record_size},
      {kFilesFile.name, kFilesFile.record_count * kFilesFile.record_size},
      {kProtocolFile.name, kProtocolFile.record_count * kProtocolFile.record_size},
      {kEventsFile.name, kEventsFile.record_count * kEventsFile.record_size},
  }};
  return wants;
}

// Why a word searched with --recursive is one stop.
constexpr std::string_view kNoBoardReason = "no CONFIG.RA at or below it";

// The boards of the run in run order: each word's board, or with
// --recursive every board found below it in byte order of their paths; a
// word that names an archive is searched so too. Under --output-dir (and
// with --recursive) a word that names no directory is not run. Whether a
// break ended the search is `broken`.
void PlanBoards(ArchiveHost& host, const CommandLine& command, BoardList& plan, bool& broken) {
  const bool probe = !command.output_dir.empty() || command.recursive || command.check;
  // Why `value` names no directory to report; none when it does.
  const auto not_a_directory = [&](std::string_view value) -> std::optional<std::string> {
    std::string reason;
    const int error = host.ProbeDirectory(SystemPathFrom(value), reason);
    if (error == io_error::None) {
      return std::nullopt;
    }
    return reason.empty() ? std::string(IoErrorText(error)) : std::move(reason);
  };
  const auto add_not_a_directory = [&](std::string reason) {
    SetNotRun(plan, plan.size() - 1, BoardStatus::NotADirectory, std::move(reason));
  };
  if (command.boards.empty()) {
    const std::optional<std::string_view> ra = FindEnvironment(host.EnvironmentBlock(), "RA");
    if (!ra || ra->empty()) {
      plan.AddRa(std::nullopt);
      return;
    }
    plan.AddRa(*ra);
    // RA may name a board inside an archive; it is one board still.
    if (ra->find('!') != std::string_view::npos) {
      host.NamesArchive(SystemPathFrom(*ra));
    }
    if (probe) {
      if (std::optional<std::string> reason = not_a_directory(*ra)) {
        add_not_a_directory(std::move(*reason));
      }
    }
    return;
  }
  const std::function<bool()> keep_walking = [&] {
    broken = broken || host.PendingTerminationSignal() != 0 || host.TakeBreakRequest();
    return !broken;
  };
  for (std::size_t word = 0; word < command.boards.size() && !broken; ++word) {
    const std::string_view named = command.boards[word];
    const bool archive = host.NamesArchive(SystemPathFrom(named));
    if (probe && !archive) {
      if (std::optional<std::string> reason = not_a_directory(named)) {
        plan.AddWord(word);
        add_not_a_directory(std::move(*reason));
        continue;
      }
    }
    if (!command.recursive && !archive) {
      plan.AddWord(word);
      continue;
    }
    std::vector<FoundPlace> found = host.FindBoards(named, SystemPathFrom(named), keep_walking);
    std::sort(found.begin(), found.end(),
              [](const FoundPlace& a, const FoundPlace& b) { return a.path < b.path; });
    bool any_board = false;
    // An archive that could not be read at all has that stop alone.
    bool unreadable_archive = false;
    for (FoundPlace& place : found) {
      unreadable_archive =
          unreadable_archive || (archive && place.unreadable && place.path == named);
      plan.AddFound(word, place.path);
      if (place.unreadable) {
        SetNotRun(
            plan, plan.size() - 1, BoardStatus::Unreadable,
            place.reason.empty() ? std::string(IoErrorText(place.error)) : std::move(place.reason));
      }
      any_board = any_board || !place.unreadable;
    }
    if (!any_board && !broken && !unreadable_archive) {
      plan.AddWord(word);
      SetNotRun(plan, plan.size() - 1, BoardStatus::NoBoard, std::string(kNoBoardReason));
    }
  }
}

// The index, replaced whole; a failure has its stop line and makes the run
// fail if nothing else did.
void WriteIndex(Host& host, const CommandLine& command, const BoardList& boards, int& exit_status) {
  std::string reason;
  host.MakeDirectories(command.output_dir, reason);
  const std::string path = BelowOutputDirectory(host, command, kIndexName);
  OpenResult<OutputFile> index = host.CreateOutput(path);
  int error = index.error;
  std::string why = index.reason;
  if (index.file != nullptr) {
    // Written in blocks as the lines are made: an archive's index is never
    // held whole.
    constexpr std::size_t kIndexBlock = std::size_t{16} * 1024;
    std::string lines;
    const auto write = [&] {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(lines.data());
      error = index.file->Write({bytes, lines.size()});
      lines.clear();
    };
    for (std::size_t at = 0; at < boards.size() && error == io_error::None; ++at) {
      // The report's path is made again: a run keeps none for each board.
      std::optional<std::string> report;
      if (boards[at].report_opened) {
        report = ReportPathFor(host, BoardOption(boards, at), command);
      }
      lines += IndexLine(boards, at, report);
      if (lines.size() >= kIndexBlock || at + 1 == boards.size()) {
        write();
      }
    }
    const int closed = error == io_error::None ? index.file->Close() : io_error::None;
    error = error != io_error::None ? error : closed;
    why = index.file->LastErrorText();
  }
  if (error == io_error::None) {
    return;
  }
  if (why.empty()) {
    why = IoErrorText(error);
  }
  host.WriteStandardError("quillmark: " + path + ": " + why + "\n");
  if (exit_status == 0) {
    exit_status = exit_code::ReportNotCreated;
  }
}

// "quillmark: PATH: reason": the stop line of a board that is not run.
std::string NotRunLine(const BoardList& boards, std::size_t at, PathStyle style) {
  return "quillmark: " + ShownName(boards.Board(at).value_or(std::string_view()), style) + ": " +
         boards.DetailsOf(at).stop_reason + "\n";
}

// The board as its findings name it, from the run's list of boards: the
// finding lines begin with its name as named, secrets masked and control
// bytes escaped; its JSON line has its board_path and board_index as the
// index has them (a board that is checked is named by its run as its JSON
// report would be). RA's board with RA unset is the root directory.
CheckedBoard CheckedBoardOf(const BoardList& boards, std::size_t at, PathStyle style) {
  const std::optional<std::string_view> named = boards.Board(at);
  CheckedBoard board;
  board.line_name = ShownName(MaskSecretsInValue(named.value_or("/")), style);
  if (named) {
    board.board_path = ShownBoardPath(*named);
  }
  board.board_index = boards[at].board_index;
  return board;
}

// The one stream of a check's findings: standard output, or the -o file,
// replaced whole at the end. Nothing is opened with --quiet.
class FindingsStream {
 public:
  FindingsStream(Host& host, const CommandLine& command) : host_(host) {
    if (command.quiet) {
      return;
    }
    const std::string& output = command.options.output;
    name_ = output.empty() || output == "-" ? std::string("standard output") : output;
    OpenResult<OutputFile> opened =
        output.empty() || output == "-" ? host.StandardOutputFile() : host.CreateOutput(output);
    file_ = std::move(opened.file);
    if (file_ == nullptr) {
      Fail(opened.error, opened.reason);
    }
  }
  bool failed() const { return failed_; }
  // Writes `text` and empties it; a failure has its stop line, once.
  void Write(std::string& text) {
    if (file_ != nullptr && !failed_ && !text.empty()) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
      if (const int error = file_->Write({bytes, text.size()}); error != io_error::None) {
        Fail(error, file_->LastErrorText());
      }
    }
    text.clear();
  }
  void Close() {
    if (file_ != nullptr && !failed_) {
      if (const int error = file_->Close(); error != io_error::None) {
        Fail(error, file_->LastErrorText());
      }
    }
  }

 private:
  void Fail(int error, std::string reason) {
    failed_ = true;
    if (reason.empty()) {
      reason = IoErrorText(error);
    }
    host_.WriteStandardError("quillmark: " + ShownName(name_, host_.HostPathStyle()) + ": " +
                             reason + "\n");
  }

  Host& host_;
  std::string name_;
  std::unique_ptr<OutputFile> file_;
  bool failed_ = false;
};

// A check's exit status for one board: 0 clean, 1 with findings, 2 when it
// could not be checked at all.
int CheckStatus(const BoardResult& result, std::size_t findings) {
  if (result.stopped) {
    return 2;
  }
  return findings != 0 ? 1 : 0;
}

}  // namespace

RunOutcome RunBoards(Host& system_host, const CommandLine& command) {
  bool broken = false;
  ArchiveHost archives(system_host, &MakeArchiveReader, BoardFileWants(),
                       command.recursive && command.archives);
  BoardList results(command.boards);
  PlanBoards(archives, command, results, broken);
  // Where no board lies in an archive, the runs see the system's host.
  Host& host = archives.MetArchive() ? static_cast<Host&>(archives) : system_host;
  // Only an archive's boards get here beyond the command line's check.
  if (results.size() > 1 && !command.check && command.output_dir.empty() &&
      command.options.output != "-") {
    host.WriteStandardError(
        "quillmark: several boards need '--output-dir DIR' or '-o -' for their reports (see "
        "'quillmark --help')\n");
    return {exit_code::Usage, 0};
  }
  const bool several = results.size() > 1 || command.recursive;
  const bool on_standard_output = command.options.output == "-";
  const bool has_index = !command.output_dir.empty();
  std::optional<BoardProgressLine> progress;
  // With the reports on a terminal too, a line redrawn on standard error
  // would land in the middle of them: none is shown.
  // A check's findings are written between two boards, with the line
  // cleared first.
  if (several && !command.quiet && host.StandardErrorIsTerminal() &&
      (command.check || !(on_standard_output && host.StandardOutputIsTerminal()))) {
    progress.emplace(results.size(), host.HostPathStyle());
  }
  BoardsHost boards_host(host, progress ? &*progress : nullptr, !command.output_dir.empty());
  // JSON on standard output is JSON Lines, one board or many; a file holds
  // one indented document.
  const bool json_lines = on_standard_output && command.options.format == ReportFormat::Json;
  std::optional<FirstOfReport> first_of_report;
  if (has_index) {
    first_of_report.emplace(results.size());
  }
  EnvironmentListingMemo environment_memo;
  int signal_number = 0;
  std::optional<FindingsStream> findings_stream;
  std::string findings;
  int check_status = 0;
  if (command.check) {
    findings_stream.emplace(boards_host, command);
  }
  // A board's findings, written once it is checked, and its status.
  const auto end_check = [&](const BoardResult& result, std::size_t count) {
    check_status = std::max(check_status, CheckStatus(result, count));
    if (!findings.empty() && progress) {
      host.WriteStandardError(progress->Clear(host.StandardErrorColumns()));
    }
    findings_stream->Write(findings);
  };
  for (std::size_t i = 0; i < results.size() && !broken; ++i) {
    BoardResult& result = results[i];
    if (findings_stream && findings_stream->failed()) {
      break;
    }
    if (result.status != BoardStatus::NotReached) {
      boards_host.WriteStandardError(NotRunLine(results, i, host.HostPathStyle()));
      if (command.check) {
        // Its JSON line says why it was not checked.
        FindingsRenderer(findings,
                         command.options.format == ReportFormat::Json ? FindingsForm::JsonLines
                                                                      : FindingsForm::Lines,
                         CheckedBoardOf(results, i, host.HostPathStyle()))
            .SaveAfterStop(RunStop{.kind = StopKind::Fatal,
                                   .exit_code = result.ExitCode().value_or(0),
                                   .reason = results.DetailsOf(i).stop_reason});
        end_check(result, 0);
      }
      continue;
    }
    ReportOptions options = command.options;
    options.json_lines = json_lines;
    options.environment_memo = several ? &environment_memo : nullptr;
    options.board_index = result.board_index;
    if (command.check) {
      options.check = true;
      options.findings = &findings;
      options.checked_board = CheckedBoardOf(results, i, host.HostPathStyle());
    }
    if (const std::optional<std::string_view> board = BoardOption(results, i)) {
      options.board = std::string(*board);
    }
    if (has_index) {
      const std::string relative = ReportPathFor(host, options.board, command);
      const std::optional<std::size_t> first =
          first_of_report->FirstOrAdd(relative, i, [&](std::size_t earlier) {
            return ReportPathFor(host, BoardOption(results, earlier), command);
          });
      if (first) {
        result.status = BoardStatus::SameBoard;
        result.same_as = static_cast<std::uint32_t>(*first);
        result.has_same_as = true;
        result.SetExitCode(results[*first].ExitCode());
        continue;
      }
      options.output = BelowOutputDirectory(host, command, relative);
    }
    const std::string_view report_name = options.output.empty() ? DefaultReportName(options.format)
                                                                : std::string_view(options.output);
    // A check is a query: no panels.
    const std::unique_ptr<Console> console =
        several || command.quiet || command.check
            ? std::make_unique<SilentConsole>()
            : MakeConsole(boards_host, on_standard_output, report_name);
    if (progress) {
      host.WriteStandardError(
          progress->Show(i + 1, results.Board(i).value_or(""), host.StandardErrorColumns()));
    }
    results.MakeRoomForDetails();
    RunOutcome outcome = RunReport(boards_host, *console, options);
    result.SetExitCode(outcome.exit_code);
    result.stopped = outcome.stopped;
    result.report_opened = outcome.report_opened && has_index;
    result.status = outcome.stopped                ? BoardStatus::Stopped
                    : !outcome.unavailable.empty() ? BoardStatus::CompleteWithGaps
                                                   : BoardStatus::Complete;
    if (outcome.stopped || !outcome.unavailable.empty()) {
      BoardDetails& details = results.DetailsFor(i);
      details.unavailable = std::move(outcome.unavailable);
      details.stop_file = std::move(outcome.stop_file);
      details.stop_reason = std::move(outcome.stop_reason);
    }
    if (outcome.signal_number != 0) {
      signal_number = outcome.signal_number;
      broken = true;
    } else if (outcome.exit_code == exit_code::Break) {
      broken = true;
    }
    if (command.check) {
      end_check(result, outcome.findings);
    }
  }
  if (progress) {
    host.WriteStandardError(progress->Clear(host.StandardErrorColumns()));
  }
  BoardTally tally;
  for (std::size_t at = 0; at < results.size(); ++at) {
    tally.Add(results[at].status, results[at].ExitCode().value_or(0));
  }
  int exit_status = broken && signal_number == 0 ? exit_code::Break : tally.ExitCode();
  if (command.check) {
    findings_stream->Close();
    if (!broken) {
      exit_status = findings_stream->failed() ? 2 : check_status;
    }
    return {exit_status, signal_number};
  }
  if (has_index) {
    WriteIndex(boards_host, command, results, exit_status);
  }
  if (signal_number == 0 && !command.quiet) {
    if (const std::string summary = tally.SummaryLine(); !summary.empty()) {
      host.WriteStandardError(summary);
    }
  }
  return {exit_status, signal_number};
}

}  // namespace quillmark
