#include "driver/environment_probe.h"

#include <optional>

#include "driver/environment_text.h"
#include "platform/cp437.h"

namespace quillmark {
namespace {

// The value converted and its secrets masked, as the listing below masks
// the same value.
std::string MaskedValue(std::string_view value) {
  return MaskSecretsInValue(Cp437FromHostText(value));
}

// The label and the value as the report shows it, on one line of at most
// 255 characters.
std::string VariableLine(std::string_view label, std::string_view value) {
  std::string line(label);
  line += MaskedValue(value);
  CutForReport(line);
  return line;
}

// The value as its line shows it, for the JSON report.
std::string ValueText(std::string_view value) {
  std::string text = MaskedValue(value);
  CutForReport(text);
  return text;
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

  // The directory is found with the value's own bytes, whole, not the
  // report's text.
  probe.system_path = SystemPathFrom(ra);
  probe.values = {ValueText(ra), ValueText(overlay), ValueText(temp)};
  run.ScreenLine(" \xFE Environment Variable Check Complete");
  return probe;
}

namespace {

std::optional<std::string_view> SetValue(const std::string& value) {
  return value.empty() ? std::nullopt : std::optional<std::string_view>(value);
}

}  // namespace

void EchoEnvironmentLines(ReportRenderer& out, const EnvironmentProbe& probe) {
  out.HeadLine(probe.lines.ra, "ra", SetValue(probe.values.ra));
  out.HeadLine(probe.lines.overlay, "raovr", SetValue(probe.values.overlay));
  out.HeadLine(probe.lines.temp, "ratemp", SetValue(probe.values.temp));
  out.EmptyLine();
}

}  // namespace quillmark
