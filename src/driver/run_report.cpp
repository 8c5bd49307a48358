#include "driver/run_report.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "areas/area_sections.h"
#include "config/config_record.h"
#include "config/config_sections.h"
#include "driver/board_file.h"
#include "driver/board_index.h"
#include "driver/environment_probe.h"
#include "driver/environment_section.h"
#include "driver/environment_text.h"
#include "driver/fatal_stop.h"
#include "driver/run.h"
#include "driver/time_stamp.h"
#include "platform/cp437.h"
#include "platform/shown_name.h"
#include "report/html_renderer.h"
#include "report/json_renderer.h"
#include "report/rows.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

constexpr int kBrightWhite = 15;

void TellStopOnStandardError(Host& host, const RunStop& stop);

// --keep-going through the run: whether it is on, and the exit code of the
// first record file it went past (0 for none).
struct KeepGoing {
  bool enabled = false;
  // The board check: a short file is read as far as it goes, and a file
  // that cannot be read is a finding, not a stop line.
  bool checking = false;
  int exit_code = 0;
  std::vector<std::string> files{};  // each file it went past, once
  // Their stop lines, held until the screen is restored: written while the
  // panels are up, they would be wiped with them.
  std::vector<std::string> held_stop_lines{};
  bool report_opened = false;  // for the run's outcome
};

// The stop line, the path with its control bytes escaped.
std::string StopLineText(const RunStop& stop, PathStyle style);

// The stop lines held through the run, once the screen is restored.
void WriteHeldStopLines(Host& host, const KeepGoing& keep_going) {
  for (const std::string& line : keep_going.held_stop_lines) {
    host.WriteStandardError(line);
  }
}

// A record file that could not be read, as its sections show it instead:
// code page 437, as the report's text is.
struct Unavailable {
  std::string file;  // "EVENTS.RA"
  std::string path;
  std::string reason;
};

void OpenPanels(Run& run) {
  Console& console = run.console();
  console.Start(run.host().ProbeDesqview());
  // A break pressed while the panels build up is noticed after their texts.
  console.SetWriteCheck([&run] { run.CheckScreen(); });
  console.SetTextColour(kBrightWhite);
  console.OpenTitlePanel();
  run.CheckScreen();
  console.OpenCreditPanel();
  run.CheckScreen();
  console.OpenLogPanel();
  run.CheckScreen();
}

void OpenReport(Run& run, const ReportOptions& options, KeepGoing& keep_going) {
  const std::string name =
      options.output.empty() ? std::string(DefaultReportName(options.format)) : options.output;
  const bool on_standard_output = name == "-";
  OpenResult<OutputFile> report_file =
      on_standard_output ? run.host().StandardOutputFile() : run.host().CreateOutput(name);
  std::string shown_name = on_standard_output ? std::string("standard output") : name;
  if (report_file.file == nullptr) {
    std::string reason = report_file.reason.empty() ? std::string(IoErrorText(report_file.error))
                                                    : std::move(report_file.reason);
    // A link refused or a directory not made on the way is named itself.
    FatalStop(run, " Unable To Open Output file", exit_code::ReportNotCreated,
              report_file.failed_on_the_way ? report_file.path : shown_name, std::move(reason),
              io_site::Report);
  }
  run.report().Open(std::move(report_file.file), std::move(shown_name));
  if (options.format == ReportFormat::Utf8) {
    // The host's text files end their lines as its paths are written.
    run.report().EncodeAsUtf8(run.host().HostPathStyle() == PathStyle::Windows ? "\r\n" : "\n");
  }
  keep_going.report_opened = true;
}

// Reads a record file. With --keep-going, a file that cannot be opened or
// read gives nothing instead of a stop: the screen has shown its error line
// (the runtime-error line for a read or close), its stop line goes to
// standard error, and `unavailable` says what its sections show.
std::optional<RecordTable> LoadOrGoOn(Run& run, KeepGoing& keep_going, std::string_view system_path,
                                      const BoardFile& file, Unavailable& unavailable) {
  if (!keep_going.enabled) {
    return LoadBoardFile(run, system_path, file);
  }
  try {
    return LoadBoardFile(run, system_path, file, keep_going.checking);
  } catch (const RunStop& stop) {
    if (stop.kind != StopKind::Fatal && stop.kind != StopKind::IoError) {
      throw;  // a break or a signal stops the run still
    }
    if (stop.kind == StopKind::IoError) {
      run.ScreenLine(RuntimeErrorLine(stop).view());
    }
    if (!keep_going.checking) {
      keep_going.held_stop_lines.push_back(StopLineText(stop, run.host().HostPathStyle()));
    }
    if (keep_going.exit_code == 0) {
      keep_going.exit_code = stop.exit_code;
    }
    unavailable.file = std::string(file.name);
    for (char& c : unavailable.file) {
      c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    keep_going.files.push_back(unavailable.file);
    // The report may be shared: its path is masked as the board's name is.
    unavailable.path = MaskSecretsInValue(Cp437FromUtf8(stop.path));
    unavailable.reason = Cp437FromUtf8(StopReason(stop));
    return std::nullopt;
  }
}

// Reads a board file, with its progress line first.
std::optional<RecordTable> LoadWithProgress(Run& run, KeepGoing& keep_going,
                                            std::string_view progress_line,
                                            std::string_view system_path, const BoardFile& file,
                                            Unavailable& unavailable) {
  run.ScreenLine(progress_line);
  return LoadOrGoOn(run, keep_going, system_path, file, unavailable);
}

// A section whose record file could not be read: its heading and the line
// that says so.
void WriteUnavailableSection(ReportRenderer& out, const SectionHeading& heading,
                             const Unavailable& unavailable) {
  out.BeginSection(heading);
  out.UnavailableBody(unavailable.file, unavailable.path, unavailable.reason);
}

// The progress line, then the section in the report.
void WriteLabelledSection(Run& run, const ConfigRecord& config, const LabelledSection& section) {
  run.ScreenLine(section.progress_line);
  BuildLabelledSection(run.document(), config.View(), section);
  run.document().SetSource(config.Source());
  run.out().Section(run.document());
}

// The board's configuration screens, in the order of the board's own menus;
// each record file is read just before the first section that shows it.
void WriteConfigurationSections(Run& run, const ConfigRecord& config, std::string_view system_path,
                                KeepGoing& keep_going) {
  ReportRenderer& out = run.out();
  SectionDocument& document = run.document();
  Unavailable unavailable;

  run.ScreenLine(" \xFE - Messages/Message Areas");
  {
    // MESSAGES.RA's records are let go once its last section is written, so
    // that FILES.RA is read into the memory they held, not into fresh pages.
    Unavailable messages_unavailable;
    const std::optional<RecordTable> message_areas =
        LoadWithProgress(run, keep_going, " \xFE - Processing MESSAGES.RA", system_path,
                         kMessagesFile, messages_unavailable);
    if (message_areas) {
      BuildMessageAreasSection(document, config, *message_areas);
      out.Section(document);
    } else {
      WriteUnavailableSection(out, kMessageAreasHeading, messages_unavailable);
    }
    WriteLabelledSection(run, config, kMessageGlobalOptionsSection);
    run.ScreenLine(" \xFE - Messages/Default Combined Settings");
    if (message_areas) {
      BuildDefaultCombinedSection(document, config, *message_areas);
      out.Section(document);
    } else {
      WriteUnavailableSection(out, kDefaultCombinedHeading, messages_unavailable);
    }
  }

  // Unlike the other listings, the file areas' heading goes to the report
  // before FILES.RA is opened, so a file that cannot be read leaves it.
  run.ScreenLine(" \xFE - Files/File Areas");
  run.ScreenLine(" \xFE - Processing FILES.RA");
  out.BeginSection(kFileAreasHeading);
  if (const std::optional<RecordTable> file_areas =
          LoadOrGoOn(run, keep_going, system_path, kFilesFile, unavailable)) {
    BuildFileAreasSection(document, *file_areas);
    out.SectionBody(document);
  } else {
    out.UnavailableBody(unavailable.file, unavailable.path, unavailable.reason);
  }
  WriteLabelledSection(run, config, kFileGlobalOptionsSection);
  WriteLabelledSection(run, config, kInternalProtocolsSection);

  run.ScreenLine(" \xFE - Files/External Protocols");
  if (const std::optional<RecordTable> protocols =
          LoadWithProgress(run, keep_going, " \xFE - Processing PROTOCOL.RA", system_path,
                           kProtocolFile, unavailable)) {
    BuildExternalProtocolsSection(document, *protocols);
    out.Section(document);
  } else {
    WriteUnavailableSection(out, kExternalProtocolsHeading, unavailable);
  }
  run.ScreenLine(" \xFE - Events");
  if (const std::optional<RecordTable> events = LoadWithProgress(
          run, keep_going, " \xFE - Processing EVENTS.RA", system_path, kEventsFile, unavailable)) {
    BuildEventsSection(document, *events);
    out.Section(document);
  } else {
    WriteUnavailableSection(out, kEventsHeading, unavailable);
  }

  WriteLabelledSection(run, config, kModemSetupSection);
  WriteLabelledSection(run, config, kModemInitialisationSection);
  WriteLabelledSection(run, config, kModemErrorLevelsSection);
  WriteLabelledSection(run, config, kModemRestrictionsSection);
  WriteLabelledSection(run, config, kPathsSection);
  run.ScreenLine(kAddressesSection.progress_line);
  BuildAddressesSection(document, config);
  out.Section(document);
  WriteLabelledSection(run, config, kNewUserDefaultsSection);
  WriteLabelledSection(run, config, kColoursSection);
  WriteLabelledSection(run, config, kVideoSection);
  WriteLabelledSection(run, config, kUserOptionsSection);
  WriteLabelledSection(run, config, kPagingSection);
  WriteLabelledSection(run, config, kSystemMessagesSection);
  WriteLabelledSection(run, config, kSystemSection);
  run.ScreenLine(kAltFunctionKeysSection.progress_line);
  BuildAltFunctionKeysSection(document, config);
  out.Section(document);
}

// The characters of the environment's text in the report's format.
EnvironmentEncoding EncodingOf(ReportFormat format) {
  return format == ReportFormat::Html || format == ReportFormat::Utf8 ? EnvironmentEncoding::Utf8
                                                                      : EnvironmentEncoding::Cp437;
}

void WriteEnvironmentSection(Run& run, const ReportOptions& options) {
  if (options.no_environment) {
    run.out().OmittedSection(kEnvironmentSection.heading);
    return;
  }
  run.ScreenLine(kEnvironmentSection.progress_line);
  Host& host = run.host();
  const EnvironmentListing listing(host.EnvironmentBlock(), EncodingOf(options.format),
                                   options.environment_memo);
  BuildEnvironmentSection(run.document(), listing, host.SystemVersion(), host.ShellVersion());
  run.out().Section(run.document());
}

// The run's order of work, from the panels to the completion line: every
// board file is read here, every progress line shown and every stop made.
void RunSteps(Run& run, const ReportOptions& options, KeepGoing& keep_going) {
  OpenPanels(run);
  if (!options.check) {
    OpenReport(run, options, keep_going);
  }
  ReportRenderer& out = run.out();

  const EnvironmentEncoding encoding = EncodingOf(options.format);
  const TimeStamp started = TakeTimeStamp(run.host(), options.fixed_clock);
  out.Start(started.host_date, started.host_time,
            BoardText(run.host().EnvironmentBlock(), options.board, encoding));
  run.ScreenLine(StampLine(kStartedLabel, started.host_date, started.host_time));
  run.ScreenLine("");

  const EnvironmentProbe environment = ProbeEnvironment(run, options.board, encoding);
  const ConfigRecord config(
      LoadBoardFile(run, environment.system_path, kConfigFile, keep_going.checking));
  out.Head(HeadFields(environment));
  run.ScreenLine(" \xFE Processing CONFIG.RA");
  const Item version[] = {VersionHeadField(config[config_field::VersionId])};
  out.Head(version);
  WriteConfigurationSections(run, config, environment.system_path, keep_going);
  run.console().Pause(500);

  // The machine's environment is no part of the board.
  if (!options.check) {
    WriteEnvironmentSection(run, options);
  }

  const TimeStamp completed = TakeTimeStamp(run.host(), options.fixed_clock);
  out.Complete(completed.host_date, completed.host_time, keep_going.exit_code);

  run.ScreenLine("");
  run.ScreenLine(StampLine(kCompletedLabel, completed.host_date, completed.host_time));

  run.console().ClosePanel();
  run.console().ClosePanel();
  run.console().ClosePanel();
  // No text follows the completion line, so a break pressed from here on
  // goes unnoticed and the complete run ends normally.
  run.CheckScreenOutput();
}

// Ends a stopped run on the screen. Running out of memory once more here
// must not turn the stop into an abort.
void FinishStopped(Console& console, std::string_view runtime_error_line) {
  try {
    console.Finish(true, runtime_error_line);
  } catch (const std::bad_alloc&) {
    // The stop's own exit code still stands.
  }
}

// "quillmark: EVENTS.RA path: No such file or directory\n".
std::string StopLineText(const RunStop& stop, PathStyle style) {
  std::string line("quillmark: ");
  if (!stop.path.empty()) {
    line += ShownName(stop.path, style);
    line += ": ";
  }
  line += StopReason(stop);
  line += '\n';
  return line;
}

// "quillmark: RACONFIG.TXT: No space left on device": the one line on
// standard error that says which file the stop concerns and why, the path
// with its control bytes escaped. Built without allocating when memory has
// run out.
void TellStopOnStandardError(Host& host, const RunStop& stop) {
  if (stop.kind == StopKind::Signal) {
    return;  // the process ends by the signal, which says enough
  }
  constexpr std::string_view kPrefix = "quillmark: ";
  const std::string_view reason = StopReason(stop);
  const PathStyle style = host.HostPathStyle();
  try {
    host.WriteStandardError(StopLineText(stop, style));
  } catch (const std::bad_alloc&) {
    host.WriteStandardError(kPrefix);
    if (!stop.path.empty()) {
      PutShownName(stop.path, style,
                   [&host](std::string_view piece) { host.WriteStandardError(piece); });
      host.WriteStandardError(": ");
    }
    host.WriteStandardError(reason);
    host.WriteStandardError("\n");
  }
}

}  // namespace

std::string_view DefaultReportName(ReportFormat format) {
  switch (format) {
    case ReportFormat::Json:
      return "RACONFIG.JSON";
    case ReportFormat::Html:
      return "RACONFIG.HTML";
    case ReportFormat::Text:
    case ReportFormat::Utf8:
      break;
  }
  return "RACONFIG.TXT";
}

namespace {

// A write cut by a stop signal ends the run the way that signal asks; the
// "^C" of a break is shown when memory allows.
RunStop StopAfterInterruptedWrite(Run& run) {
  try {
    return run.StopForSignal();
  } catch (const std::bad_alloc&) {
    return RunStop{StopKind::Break, exit_code::Break};
  }
}

// The stop as the report records it: the path masked as the board's name
// is, since the report may be shared (the stop line keeps it as given).
// Without memory for the copy, the report names no path at all.
RunStop StopForReport(const RunStop& stop) {
  try {
    RunStop shown = stop;
    shown.path = MaskSecretsInValue(stop.path);
    return shown;
  } catch (const std::bad_alloc&) {
    RunStop shown{stop.kind, stop.exit_code, stop.location_segment, stop.location_offset,
                  stop.signal_number};
    shown.message = stop.message;
    return shown;
  }
}

// The board as the JSON report's board_path names it, as the index does: the
// board named, else RA's value when it is set.
std::optional<std::string> BoardPath(Host& host, const ReportOptions& options) {
  if (options.board) {
    return ShownBoardPath(*options.board);
  }
  const std::string ra = LookupEnvironment(host.EnvironmentBlock(), "RA");
  return ra.empty() ? std::nullopt : std::optional(ShownBoardPath(ra));
}

}  // namespace

RunOutcome RunReport(Host& host, Console& console, const ReportOptions& options) {
  Run run(host, console);
  JsonRenderer json(run.report(), options.json_lines ? JsonLayout::Compact : JsonLayout::Indented);
  std::string no_findings;
  FindingsRenderer findings(
      options.findings != nullptr ? *options.findings : no_findings,
      options.format == ReportFormat::Json ? FindingsForm::JsonLines : FindingsForm::Lines,
      options.check ? options.checked_board : CheckedBoard{});
  // Made only for a page: its table of the labels met is large.
  std::unique_ptr<HtmlRenderer> html;
  if (options.check) {
    run.UseRenderer(findings);
  } else if (options.format == ReportFormat::Json) {
    run.UseRenderer(json);
  } else if (options.format == ReportFormat::Html) {
    html = std::make_unique<HtmlRenderer>(run.report());
    run.UseRenderer(*html);
  }
  KeepGoing keep_going{options.keep_going || options.check, options.check};
  try {
    if (options.check) {
      findings.Identify(BoardPath(host, options), options.board_index);
    } else if (options.format == ReportFormat::Json) {
      json.Identify(BoardPath(host, options), options.board_index);
    }
    RunSteps(run, options, keep_going);
    console.Finish(false, {});
    WriteHeldStopLines(host, keep_going);
    RunOutcome outcome{keep_going.exit_code, 0};
    outcome.unavailable = std::move(keep_going.files);
    outcome.report_opened = keep_going.report_opened;
    outcome.findings = findings.count();
    return outcome;
  } catch (const RunStop& caught) {
    const RunStop stop =
        caught.kind == StopKind::Interrupted ? StopAfterInterruptedWrite(run) : caught;
    run.out().SaveAfterStop(StopForReport(stop));
    if (stop.kind == StopKind::IoError) {
      FinishStopped(console, RuntimeErrorLine(stop).view());
    } else {
      FinishStopped(console, {});
    }
    WriteHeldStopLines(host, keep_going);
    TellStopOnStandardError(host, stop);
    RunOutcome outcome{stop.exit_code, stop.kind == StopKind::Signal ? stop.signal_number : 0};
    outcome.unavailable = std::move(keep_going.files);
    outcome.stopped = true;
    outcome.stop_file = SiteFileName(stop.location_segment);
    outcome.stop_reason = StopReason(stop);
    outcome.report_opened = keep_going.report_opened;
    outcome.findings = findings.count();
    return outcome;
  } catch (const std::bad_alloc&) {
    const RunStop stop{StopKind::OutOfMemory, exit_code::OutOfMemory};
    run.out().SaveAfterStop(stop);
    FinishStopped(console, RuntimeErrorLine(stop).view());
    try {
      WriteHeldStopLines(host, keep_going);
    } catch (const std::bad_alloc&) {
      // The held lines are written as far as memory allows.
    }
    TellStopOnStandardError(host, stop);
    RunOutcome outcome{exit_code::OutOfMemory, 0};
    outcome.stopped = true;
    outcome.stop_reason = StopReason(stop);
    outcome.report_opened = keep_going.report_opened;
    return outcome;
  }
}

}  // namespace quillmark
