#include "driver/environment_section.h"

#include "driver/environment_text.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace quillmark {

std::string EnvironmentListingText(std::string_view entry) {
  // Masked whole, before the cut, so that no cut splits a secret's shape.
  std::string text = MaskEnvironmentSecrets(Cp437FromHostText(entry));
  CutForReport(text);
  return text;
}

std::string EnvironmentOwnText(std::string_view entry) { return MaskEnvironmentSecrets(entry); }

Value EnvironmentListing::At(std::size_t at) const {
  const std::string_view entry = strings_[at];
  if (ListedAsStored(entry)) {
    return Value::Text(entry);
  }
  text_ = EnvironmentListingText(entry);
  if (!IsValidUtf8(entry)) {
    // Bytes the host gave as no text of its own: listed as the report lists
    // them.
    return Value::Text(text_);
  }
  own_text_ = EnvironmentOwnText(entry);
  return Value::HostText(text_, own_text_);
}

namespace {

void AddString(const EnvironmentListing& listing, std::size_t at, SectionDocument& out) {
  out.Field({}, listing.At(at));
}

}  // namespace

ListEntries EnvironmentListing::Entries() const {
  ListEntries entries = MakeEntries<&AddString>(size(), *this);
  entries.most_per_part = 1;
  return entries;
}

void BuildEnvironmentSection(SectionDocument& out, const EnvironmentListing& listing,
                             const VersionNumber& system_version,
                             const std::optional<VersionNumber>& shell_version) {
  out.Start(kEnvironmentSection.heading);
  namespace k = report_key::environment_system_settings;
  out.List(k::strings, listing.Entries());
  out.Field(k::dos_version,
            "  Dos Version : ", Value::Version(system_version.major, system_version.minor));
  if (shell_version) {
    out.Field(k::version_4dos,
              " 4Dos Version : ", Value::Version(shell_version->major, shell_version->minor));
  }
}

}  // namespace quillmark
