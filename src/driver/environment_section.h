// The closing section about the machine: the environment strings, the
// system version, and the shell version when there is one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "report/section.h"

namespace quillmark {

inline constexpr SectionFrame kEnvironmentSection{
    " \xFE Detailing Environment & System Settings",
    {" ENVIRONMENT & SYSTEM SETTINGS", "environment_system_settings", Shape::Object,
     SectionForm::Environment}};

// An environment string as the report lists it: in code page 437 when it is
// UTF-8, cut to 255 characters, its secrets masked, and on one line.
std::string EnvironmentListingText(std::string_view entry);

// The section from the strings as listed (which the document refers to) and
// the versions.
void BuildEnvironmentSection(SectionDocument& out, std::span<const std::string> listed_strings,
                             const VersionNumber& system_version,
                             const std::optional<VersionNumber>& shell_version);

}  // namespace quillmark
