#include "driver/run_report.h"

#include <new>
#include <string>
#include <vector>

#include "areas/area_sections.h"
#include "config/config_record.h"
#include "config/config_sections.h"
#include "driver/board_file.h"
#include "driver/environment_probe.h"
#include "driver/environment_section.h"
#include "driver/fatal_stop.h"
#include "driver/run.h"
#include "driver/time_stamp.h"
#include "report/json_renderer.h"
#include "report/rows.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

constexpr int kBrightWhite = 15;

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

void OpenReport(Run& run, const ReportOptions& options) {
  const std::string name =
      options.output.empty() ? std::string(DefaultReportName(options.format)) : options.output;
  const bool on_standard_output = name == "-";
  OpenResult<OutputFile> report_file =
      on_standard_output ? run.host().StandardOutputFile() : run.host().CreateOutput(name);
  std::string shown_name = on_standard_output ? std::string("standard output") : name;
  if (report_file.file == nullptr) {
    std::string reason = report_file.reason.empty() ? std::string(IoErrorText(report_file.error))
                                                    : std::move(report_file.reason);
    FatalStop(run, " Unable To Open Output file", exit_code::ReportNotCreated, shown_name,
              std::move(reason));
  }
  run.report().Open(std::move(report_file.file), std::move(shown_name));
}

// Reads a board file, with its progress line first.
RecordTable LoadWithProgress(Run& run, std::string_view progress_line, std::string_view system_path,
                             const BoardFile& file) {
  run.ScreenLine(progress_line);
  return LoadBoardFile(run, system_path, file);
}

// The progress line, then the section in the report.
void WriteLabelledSection(Run& run, RecordView record, const LabelledSection& section) {
  run.ScreenLine(section.progress_line);
  BuildLabelledSection(run.document(), record, section);
  run.out().Section(run.document());
}

// The board's configuration screens, in the order of the board's own menus;
// each record file is read just before the first section that shows it.
void WriteConfigurationSections(Run& run, const ConfigRecord& config,
                                std::string_view system_path) {
  const RecordView record = config.View();
  ReportRenderer& out = run.out();
  SectionDocument& document = run.document();

  run.ScreenLine(" \xFE - Messages/Message Areas");
  const RecordTable message_areas =
      LoadWithProgress(run, " \xFE - Processing MESSAGES.RA", system_path, kMessagesFile);
  BuildMessageAreasSection(document, config, message_areas);
  out.Section(document);
  WriteLabelledSection(run, record, kMessageGlobalOptionsSection);
  run.ScreenLine(" \xFE - Messages/Default Combined Settings");
  BuildDefaultCombinedSection(document, config, message_areas);
  out.Section(document);

  // Unlike the other listings, the file areas' heading goes to the report
  // before FILES.RA is opened, so a file that cannot be read leaves it.
  run.ScreenLine(" \xFE - Files/File Areas");
  run.ScreenLine(" \xFE - Processing FILES.RA");
  out.BeginSection(kFileAreasHeading);
  {
    const RecordTable file_areas = LoadBoardFile(run, system_path, kFilesFile);
    BuildFileAreasSection(document, file_areas);
    out.SectionBody(document);
  }
  WriteLabelledSection(run, record, kFileGlobalOptionsSection);
  WriteLabelledSection(run, record, kInternalProtocolsSection);

  run.ScreenLine(" \xFE - Files/External Protocols");
  {
    const RecordTable protocols =
        LoadWithProgress(run, " \xFE - Processing PROTOCOL.RA", system_path, kProtocolFile);
    BuildExternalProtocolsSection(document, protocols);
    out.Section(document);
  }
  run.ScreenLine(" \xFE - Events");
  {
    const RecordTable events =
        LoadWithProgress(run, " \xFE - Processing EVENTS.RA", system_path, kEventsFile);
    BuildEventsSection(document, events);
    out.Section(document);
  }

  WriteLabelledSection(run, record, kModemSetupSection);
  WriteLabelledSection(run, record, kModemInitialisationSection);
  WriteLabelledSection(run, record, kModemErrorLevelsSection);
  WriteLabelledSection(run, record, kModemRestrictionsSection);
  WriteLabelledSection(run, record, kPathsSection);
  run.ScreenLine(kAddressesSection.progress_line);
  BuildAddressesSection(document, config);
  out.Section(document);
  WriteLabelledSection(run, record, kNewUserDefaultsSection);
  WriteLabelledSection(run, record, kColoursSection);
  WriteLabelledSection(run, record, kVideoSection);
  WriteLabelledSection(run, record, kUserOptionsSection);
  WriteLabelledSection(run, record, kPagingSection);
  WriteLabelledSection(run, record, kSystemMessagesSection);
  WriteLabelledSection(run, record, kSystemSection);
  run.ScreenLine(kAltFunctionKeysSection.progress_line);
  BuildAltFunctionKeysSection(document, config);
  out.Section(document);
}

void WriteEnvironmentSection(Run& run) {
  run.ScreenLine(kEnvironmentSection.progress_line);
  Host& host = run.host();
  std::vector<std::string> listed;
  for (const std::string& entry : host.EnvironmentBlock()) {
    listed.push_back(EnvironmentListingText(entry));
  }
  BuildEnvironmentSection(run.document(), listed, host.SystemVersion(), host.ShellVersion());
  run.out().Section(run.document());
}

// The run's order of work, from the panels to the completion line: every
// board file is read here, every progress line shown and every stop made.
void RunSteps(Run& run, const ReportOptions& options) {
  OpenPanels(run);
  OpenReport(run, options);
  ReportRenderer& out = run.out();

  const TimeStamp started = TakeTimeStamp(run.host());
  out.Start(started.host_date, started.host_time);
  run.ScreenLine(StampLine(kStartedLabel, started.host_date, started.host_time));
  run.ScreenLine("");

  const EnvironmentProbe environment = ProbeEnvironment(run, options.board);
  const ConfigRecord config(LoadBoardFile(run, environment.system_path, kConfigFile));
  out.Head(HeadFields(environment));
  run.ScreenLine(" \xFE Processing CONFIG.RA");
  const Item version[] = {VersionHeadField(config[config_field::VersionId])};
  out.Head(version);
  WriteConfigurationSections(run, config, environment.system_path);
  run.console().Pause(500);

  WriteEnvironmentSection(run);

  const TimeStamp completed = TakeTimeStamp(run.host());
  out.Complete(completed.host_date, completed.host_time);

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

// "quillmark: RACONFIG.TXT: No space left on device": the one line on
// standard error that says which file the stop concerns and why. Built
// without allocating when memory has run out.
void TellStopOnStandardError(Host& host, const RunStop& stop) {
  if (stop.kind == StopKind::Signal) {
    return;  // the process ends by the signal, which says enough
  }
  constexpr std::string_view kPrefix = "quillmark: ";
  const std::string_view reason = StopReason(stop);
  try {
    std::string line(kPrefix);
    if (!stop.path.empty()) {
      line += stop.path;
      line += ": ";
    }
    line += reason;
    line += '\n';
    host.WriteStandardError(line);
  } catch (const std::bad_alloc&) {
    host.WriteStandardError(kPrefix);
    if (!stop.path.empty()) {
      host.WriteStandardError(stop.path);
      host.WriteStandardError(": ");
    }
    host.WriteStandardError(reason);
    host.WriteStandardError("\n");
  }
}

}  // namespace

std::string_view DefaultReportName(ReportFormat format) {
  return format == ReportFormat::Json ? "RACONFIG.JSON" : "RACONFIG.TXT";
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

}  // namespace

RunOutcome RunReport(Host& host, Console& console, const ReportOptions& options) {
  Run run(host, console);
  JsonRenderer json(run.report());
  if (options.format == ReportFormat::Json) {
    run.UseRenderer(json);
  }
  try {
    RunSteps(run, options);
    console.Finish(false, {});
    return {exit_code::Success, 0};
  } catch (const RunStop& caught) {
    const RunStop stop =
        caught.kind == StopKind::Interrupted ? StopAfterInterruptedWrite(run) : caught;
    run.out().SaveAfterStop(stop);
    if (stop.kind == StopKind::IoError) {
      FinishStopped(console, RuntimeErrorLine(stop).view());
    } else {
      FinishStopped(console, {});
    }
    TellStopOnStandardError(host, stop);
    return {stop.exit_code, stop.kind == StopKind::Signal ? stop.signal_number : 0};
  } catch (const std::bad_alloc&) {
    const RunStop stop{StopKind::OutOfMemory, exit_code::OutOfMemory};
    run.out().SaveAfterStop(stop);
    FinishStopped(console, RuntimeErrorLine(stop).view());
    TellStopOnStandardError(host, stop);
    return {exit_code::OutOfMemory, 0};
  }
}

}  // namespace quillmark
