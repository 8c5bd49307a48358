#include "driver/run_report.h"

#include <new>
#include <string>

#include "areas/area_sections.h"
#include "config/config_record.h"
#include "config/config_sections.h"
#include "driver/environment_probe.h"
#include "driver/environment_section.h"
#include "driver/time_stamp.h"
#include "report/fatal_stop.h"
#include "report/json_renderer.h"
#include "report/rows.h"
#include "report/run.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

constexpr int kBrightWhite = 15;

std::string StampLine(std::string_view label, const TimeStamp& stamp) {
  return std::string(label) + stamp.time + " On " + stamp.date;
}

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

// The board's configuration screens, in the order of the board's own menus.
void WriteConfigurationSections(Run& run, const ConfigRecord& config,
                                std::string_view system_path) {
  const RecordView record = config.View();
  const RecordTable message_areas = WriteMessageAreasSection(run, config, system_path);
  WriteLabelledSection(run, record, kMessageGlobalOptionsSection);
  WriteDefaultCombinedSection(run, config, message_areas);
  WriteFileAreasSection(run, system_path);
  WriteLabelledSection(run, record, kFileGlobalOptionsSection);
  WriteLabelledSection(run, record, kInternalProtocolsSection);
  WriteExternalProtocolsSection(run, system_path);
  WriteEventsSection(run, system_path);
  WriteLabelledSection(run, record, kModemSetupSection);
  WriteLabelledSection(run, record, kModemInitialisationSection);
  WriteLabelledSection(run, record, kModemErrorLevelsSection);
  WriteLabelledSection(run, record, kModemRestrictionsSection);
  WriteLabelledSection(run, record, kPathsSection);
  WriteAddressesSection(run, config);
  WriteLabelledSection(run, record, kNewUserDefaultsSection);
  WriteLabelledSection(run, record, kColoursSection);
  WriteLabelledSection(run, record, kVideoSection);
  WriteLabelledSection(run, record, kUserOptionsSection);
  WriteLabelledSection(run, record, kPagingSection);
  WriteLabelledSection(run, record, kSystemMessagesSection);
  WriteLabelledSection(run, record, kSystemSection);
  WriteAltFunctionKeysSection(run, config);
}

// The run's order of work, from the panels to the completion line.
void RunSteps(Run& run, const ReportOptions& options) {
  OpenPanels(run);
  OpenReport(run, options);
  ReportRenderer& out = run.out();

  const TimeStamp started = TakeTimeStamp(run.host());
  out.Started(started.host_date, started.host_time);
  run.ScreenLine(StampLine(" Processing Started At ", started));
  run.ScreenLine("");

  out.EmptyLine();
  out.Line(" RemoteAccess 1.0x Quillmark 1.00 ");
  out.Line(" =============================================================");
  out.EmptyLine();

  const EnvironmentProbe environment = ProbeEnvironment(run, options.board);
  const ConfigRecord config = LoadConfigRecord(run, environment.system_path);
  EchoEnvironmentLines(out, environment);
  run.ScreenLine(" \xFE Processing CONFIG.RA");
  const std::uint16_t version_id = config[config_field::VersionId];
  out.HeadLine(VersionLine(version_id), "version_id", VersionIdText(version_id));
  out.EmptyLine();
  WriteConfigurationSections(run, config, environment.system_path);
  run.console().Pause(500);

  WriteEnvironmentSection(run);

  const TimeStamp completed = TakeTimeStamp(run.host());
  out.Completed(StampLine(" Processing Completed At ", completed), completed.host_date,
                completed.host_time);

  run.ScreenLine("");
  run.ScreenLine(StampLine(" Processing Completed At ", completed));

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
