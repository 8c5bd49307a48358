// The closing section about the machine: the environment strings, the
// system version, and the shell version when there is one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "report/report_keys.h"
#include "report/section.h"

namespace quillmark {

inline constexpr SectionFrame kEnvironmentSection{
    " \xFE Detailing Environment & System Settings",
    {report_key::environment_system_settings::kTitle,
     report_key::environment_system_settings::kSection, Shape::Object, SectionForm::Environment}};

// An environment string as the report lists it: in code page 437 when it is
// UTF-8, cut to 255 characters, its secrets masked, and on one line.
std::string EnvironmentListingText(std::string_view entry);
// An environment string as the JSON report lists it, when it is UTF-8: its
// own text, whole, its secrets masked.
std::string EnvironmentOwnText(std::string_view entry);

// The environment's strings as the report lists them, each made as it is
// written: a string listed as it is stored is the host's own, not a copy.
class EnvironmentListing {
 public:
  explicit EnvironmentListing(const EnvironmentStrings& strings) : strings_(strings) {}
  std::size_t size() const { return strings_.size(); }
  // String `at`; its text lasts until the next call.
  Value At(std::size_t at) const;
  // The strings as a list's entries, made one a part.
  ListEntries Entries() const;

 private:
  EnvironmentStrings strings_;
  // The last string that the listing changed, and its own text for the JSON
  // report: the string whole, masked, in the host's UTF-8.
  mutable std::string text_;
  mutable std::string own_text_;
};

// The section from the strings' listing (which the document refers to, and
// which outlives it) and the versions.
void BuildEnvironmentSection(SectionDocument& out, const EnvironmentListing& listing,
                             const VersionNumber& system_version,
                             const std::optional<VersionNumber>& shell_version);

}  // namespace quillmark
