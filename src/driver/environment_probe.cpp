#include "driver/environment_probe.h"

#include "driver/environment_text.h"

namespace quillmark {
namespace {

// The label and the value as the report shows it, on one line of at most
// 255 characters.
std::string VariableLine(std::string_view label, std::string_view value) {
  std::string line(label);
  line += EnvironmentReportText(value);
  if (line.size() > MaxEnvironmentText) {
    line.resize(MaxEnvironmentText);
  }
  KeepOnOneLine(line);
  return line;
}

}  // namespace

std::string SystemPathFrom(std::string_view ra_value) {
  std::string path(ra_value);
  if (path.empty() || path.back() != '\\') {
    path += '\\';
  }
  return path;
}

EnvironmentProbe ProbeEnvironment(Run& run) {
  EnvironmentProbe probe;
  const auto block = run.host().EnvironmentBlock();
  run.ScreenLine(" \xFE Checking Environment Variables");

  const std::string ra = LookupEnvironment(block, "RA");
  if (!ra.empty()) {
    run.ScreenLine(" \xFE - RA Environment Variable Located");
    probe.lines.ra = VariableLine("         RA Environment Variable : ", ra);
  } else {
    run.ScreenLine(" \xFE - RA Environment Variable Located Has Not Been Located !");
    probe.lines.ra = "         RA Environment Variable : ** Not Located **";
  }

  const std::string overlay = LookupEnvironment(block, "RAOVR");
  if (!overlay.empty()) {
    run.ScreenLine(" \xFE - RA Overlay Environment Variable Located");
    probe.lines.overlay = VariableLine("      RAOVR Environment Variable : ", overlay);
  } else {
    probe.lines.overlay = " RA Overlay Environment Variable : ** Not Located Or Required/Used **";
  }

  const std::string temp = LookupEnvironment(block, "RATEMP");
  if (!temp.empty()) {
    run.ScreenLine(" \xFE - RA Temp Environment Variable Located");
    probe.lines.temp = VariableLine("     RATEMP Environment Variable : ", temp);
  } else {
    probe.lines.temp = "    RA Temp Environment Variable : ** Not Located Or Required/Used **";
  }

  // The directory is found with the value's own bytes, not the report's text.
  probe.system_path = SystemPathFrom(std::string_view(ra).substr(0, MaxEnvironmentText));
  run.ScreenLine(" \xFE Environment Variable Check Complete");
  return probe;
}

void EchoEnvironmentLines(ReportWriter& report, const EnvironmentLines& lines) {
  report.Line(lines.ra);
  report.Line(lines.overlay);
  report.Line(lines.temp);
  report.EmptyLine();
}

}  // namespace quillmark
