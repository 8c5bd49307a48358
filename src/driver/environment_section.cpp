#include "driver/environment_section.h"

#include "console/cp437.h"
#include "driver/environment_text.h"

namespace quillmark {
namespace {

void WriteVersion(ReportWriter& report, std::string_view label, const VersionNumber& version) {
  report.Text(label);
  report.Unsigned(version.major);
  report.Char('.');
  report.Unsigned(version.minor);
  report.EndLine();
}

}  // namespace

std::string EnvironmentListingText(std::string_view entry) {
  const std::string converted = Cp437FromHostText(entry);
  const std::string_view cut = std::string_view(converted).substr(0, MaxEnvironmentText);
  std::string text = MaskEnvironmentSecrets(cut, converted);
  KeepOnOneLine(text);
  return text;
}

void WriteEnvironmentSection(Run& run) {
  run.ScreenLine(" \xFE Detailing Environment & System Settings");
  ReportWriter& report = run.report();
  report.Heading(" ENVIRONMENT & SYSTEM SETTINGS");
  for (const std::string& entry : run.host().EnvironmentBlock()) {
    report.Char(' ');
    report.Text(EnvironmentListingText(entry));
    report.EndLine();
  }
  report.EmptyLine();
  WriteVersion(report, "  Dos Version : ", run.host().SystemVersion());
  report.EmptyLine();
  if (const auto shell = run.host().ShellVersion()) {
    WriteVersion(report, " 4Dos Version : ", *shell);
    report.EmptyLine();
  }
}

}  // namespace quillmark
