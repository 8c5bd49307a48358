#include "driver/environment_section.h"

#include "driver/environment_text.h"
#include "platform/cp437.h"

namespace quillmark {

std::string EnvironmentListingText(std::string_view entry) {
  // Masked whole, before the cut, so that no cut splits a secret's shape.
  std::string text = MaskEnvironmentSecrets(Cp437FromHostText(entry));
  CutForReport(text);
  return text;
}

void BuildEnvironmentSection(SectionDocument& out, std::span<const std::string> listed_strings,
                             const VersionNumber& system_version,
                             const std::optional<VersionNumber>& shell_version) {
  out.Start(kEnvironmentSection.heading);
  // The list, its end and the two versions.
  out.Reserve(listed_strings.size() + 4);
  out.List("strings");
  for (const std::string& text : listed_strings) {
    out.Field({}, Value::Text(text));
  }
  out.End();
  out.Field("dos_version",
            "  Dos Version : ", Value::Version(system_version.major, system_version.minor));
  if (shell_version) {
    out.Field("version_4dos",
              " 4Dos Version : ", Value::Version(shell_version->major, shell_version->minor));
  }
}

}  // namespace quillmark
