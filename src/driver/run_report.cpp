#include "driver/run_report.h"

#include <new>
#include <string>

#include "config/configuration_report.h"
#include "driver/environment_probe.h"
#include "driver/environment_section.h"
#include "driver/fatal_stop.h"
#include "driver/run.h"
#include "driver/run_stop.h"
#include "driver/time_stamp.h"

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

// The run's order of work, from the panels to the completion line.
void RunSteps(Run& run) {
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

  OpenResult<OutputFile> report_file = run.host().CreateOutput("RACONFIG.TXT");
  if (report_file.file == nullptr) {
    FatalStop(run, " Unable To Open Output file", exit_code::ReportNotCreated);
  }
  ReportWriter& report = run.report();
  report.Open(std::move(report_file.file));

  TakeTimeStamp(run);
  run.ScreenLine(StampLine(" Processing Started At ", run.stamp));
  run.ScreenLine("");

  report.EmptyLine();
  report.Line(" RemoteAccess 1.0x Quillmark 1.00 ");
  report.Line(" =============================================================");
  report.EmptyLine();

  ProbeEnvironment(run);
  WriteConfigurationReport(run);
  WriteEnvironmentSection(run);

  TakeTimeStamp(run);
  WriteStampLine(report, " Processing Completed At ", run.stamp);
  report.EmptyLine();
  report.Close();

  run.ScreenLine("");
  run.ScreenLine(StampLine(" Processing Completed At ", run.stamp));

  console.ClosePanel();
  console.ClosePanel();
  console.ClosePanel();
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

RunOutcome RunReport(Host& host, Console& console) {
  Run run(host, console);
  try {
    RunSteps(run);
    console.Finish(false, {});
    return {exit_code::Success, 0};
  } catch (const RunStop& stop) {
    run.report().SaveAfterStop();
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
