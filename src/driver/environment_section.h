// The closing section about the machine: the environment strings, the
// system version, and the shell version when there is one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/environment_text.h"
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

// The listing's texts kept for the later boards of a run: nothing of the
// environment changes while a run goes on, so each string is looked at for
// the first board only.
class EnvironmentListingMemo {
 private:
  friend class EnvironmentListing;
  // For each string looked at: nothing when it is listed as stored, else
  // the text the report lists.
  std::vector<std::optional<std::string>> texts_;
  // The JSON report's own text of each such string that is UTF-8.
  std::vector<std::optional<std::string>> own_texts_;
  std::vector<bool> looked_at_;
};

// The environment's strings as the report lists them, each made as it is
// written: a string listed as it is stored is the host's own, not a copy.
class EnvironmentListing {
 public:
  explicit EnvironmentListing(const EnvironmentStrings& strings,
                              EnvironmentEncoding encoding = EnvironmentEncoding::Cp437,
                              EnvironmentListingMemo* memo = nullptr)
      : strings_(strings), encoding_(encoding), memo_(memo) {}
  std::size_t size() const { return strings_.size(); }
  // String `at`; its text lasts until the next call.
  Value At(std::size_t at) const;
  // The strings as a list's entries, made one a part.
  ListEntries Entries() const;

 private:
  EnvironmentStrings strings_;
  EnvironmentEncoding encoding_;
  EnvironmentListingMemo* memo_;
  // The last string that the listing changed, where no memo keeps it, and
  // its own text for the JSON report: the string whole, masked, in the
  // host's UTF-8.
  mutable std::string text_;
  mutable std::string own_text_;
};

// The section from the strings' listing (which the document refers to, and
// which outlives it) and the versions.
void BuildEnvironmentSection(SectionDocument& out, const EnvironmentListing& listing,
                             const VersionNumber& system_version,
                             const std::optional<VersionNumber>& shell_version);

}  // namespace quillmark
