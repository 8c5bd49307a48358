#include "driver/environment_section.h"

#include "driver/environment_text.h"

namespace quillmark {

std::string EnvironmentListingText(std::string_view entry) {
  return EnvironmentTextFor(entry, EnvironmentEncoding::Cp437, true);
}

Value EnvironmentListing::At(std::size_t at) const {
  const std::string_view entry = strings_[at];
  // In UTF-8 a control byte is shown as its glyph, so it is never as stored.
  if (ListedAsStored(entry) &&
      (encoding_ == EnvironmentEncoding::Cp437 || ControlByteAt(entry) == entry.size())) {
    return Value::Text(entry);
  }
  text_ = EnvironmentTextFor(entry, encoding_, true);
  return Value::Text(text_);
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
