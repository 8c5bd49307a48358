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
#include "report/rows.h"
#include "report/run.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

constexpr int kBrightWhite = 15;

void WriteStampLine(ReportWriter& report, std::string_view label, const TimeStamp& stamp) {
  report.Text(label);
  report.Text(stamp.time);
  report.Text(" On ");
  report.Text(stamp.date);
  report.EndLine();
}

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
  OpenResult<OutputFile> report_file =
      name == "-" ? run.host().StandardOutputFile() : run.host().CreateOutput(name);
  if (report_file.file == nullptr) {
    FatalStop(run, " Unable To Open Output file", exit_code::ReportNotCreated);
  }
  run.report().Open(std::move(report_file.file));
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
  ReportWriter& report = run.report();

  const TimeStamp started = TakeTimeStamp(run.host());
  run.ScreenLine(StampLine(" Processing Started At ", started));
  run.ScreenLine("");

  report.EmptyLine();
  report.Line(" RemoteAccess 1.0x Quillmark 1.00 ");
  report.Line(" =============================================================");
  report.EmptyLine();

  const EnvironmentProbe environment = ProbeEnvironment(run);
  const ConfigRecord config = LoadConfigRecord(run, environment.system_path);
  EchoEnvironmentLines(report, environment.lines);
  run.ScreenLine(" \xFE Processing CONFIG.RA");
  report.Line(VersionLine(config[config_field::VersionId]));
  report.EmptyLine();
  WriteConfigurationSections(run, config, environment.system_path);
  run.console().Pause(500);

  WriteEnvironmentSection(run);

  const TimeStamp completed = TakeTimeStamp(run.host());
  WriteStampLine(report, " Processing Completed At ", completed);
  report.EmptyLine();
  report.Close();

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

}  // namespace

std::string_view DefaultReportName(ReportFormat format) {
  return format == ReportFormat::Json ? "RACONFIG.JSON" : "RACONFIG.TXT";
}

RunOutcome RunReport(Host& host, Console& console, const ReportOptions& options) {
  Run run(host, console);
  try {
    RunSteps(run, options);
    console.Finish(false, {});
    return {exit_code::Success, 0};
  } catch (const RunStop& caught) {
    run.report().SaveAfterStop();
    const RunStop stop = caught.kind == StopKind::Interrupted ? run.StopForSignal() : caught;
    if (stop.kind == StopKind::IoError) {
      FinishStopped(console, RuntimeErrorLine(stop).view());
    } else {
      FinishStopped(console, {});
    }
    return {stop.exit_code, stop.kind == StopKind::Signal ? stop.signal_number : 0};
  } catch (const std::bad_alloc&) {
    run.report().SaveAfterStop();
    const RunStop stop{StopKind::OutOfMemory, exit_code::OutOfMemory};
    FinishStopped(console, RuntimeErrorLine(stop).view());
    return {exit_code::OutOfMemory, 0};
  }
}

}  // namespace quillmark
