#include "driver/environment_section.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quillmark {
namespace {

constexpr std::array<std::string_view, 10> kSecretNameParts = {
    "API",       "TOKEN",      "KEY",  "SECRET", "PASS",
    "SIGNATURE", "CREDENTIAL", "AUTH", "COOKIE", "SESSION"};

bool NameLooksSecret(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return std::ranges::any_of(kSecretNameParts, [&upper](std::string_view part) {
    return upper.find(part) != std::string::npos;
  });
}

void WriteVersion(ReportRenderer& out, std::string_view label, const VersionNumber& version) {
  out.Labelled(label, Value::Version(version.major, version.minor));
}

}  // namespace

std::string EnvironmentListingText(std::string_view entry) {
  const std::size_t equals = entry.find('=');
  if (equals != std::string_view::npos && NameLooksSecret(entry.substr(0, equals))) {
    std::string masked(entry.substr(0, equals));
    masked += "=********";
    if (masked.size() > MaxEnvironmentText) {
      masked.resize(MaxEnvironmentText);
    }
    return masked;
  }
  return std::string(entry.substr(0, MaxEnvironmentText));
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
