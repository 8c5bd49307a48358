#include "driver/environment_section.h"

#include "driver/environment_text.h"
#include "platform/cp437.h"

namespace quillmark {
namespace {

void WriteVersion(ReportRenderer& out, std::string_view label, const VersionNumber& version) {
  out.Labelled(label, Value::Version(version.major, version.minor));
}

}  // namespace

std::string EnvironmentListingText(std::string_view entry) {
  // Masked whole, before the cut, so that no cut splits a secret's shape.
  std::string text = MaskEnvironmentSecrets(Cp437FromHostText(entry));
  CutForReport(text);
  return text;
}

void WriteEnvironmentSection(Run& run) {
  run.ScreenLine(" \xFE Detailing Environment & System Settings");
  ReportRenderer& out = run.out();
  out.BeginSection(" ENVIRONMENT & SYSTEM SETTINGS", Shape::Object);
  out.BeginGroup("strings", Shape::Array);
  for (const std::string& entry : run.host().EnvironmentBlock()) {
    out.Text(" ");
    out.Put({}, Value::Text(EnvironmentListingText(entry)));
    out.EndLine();
  }
  out.EndGroup();
  out.EmptyLine();
  WriteVersion(out, "  Dos Version : ", run.host().SystemVersion());
  out.EmptyLine();
  if (const auto shell = run.host().ShellVersion()) {
    WriteVersion(out, " 4Dos Version : ", *shell);
    out.EmptyLine();
  }
  out.EndSection();
}

}  // namespace quillmark
