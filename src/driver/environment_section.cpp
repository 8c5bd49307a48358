/*
 * Turns environment strings into report entries and writes the section that lists them, followed
 * by the version lines. A string that needs no change is passed on as it is; any other is
 * converted, masked and cut by the environment text functions. With a memo the outcome is kept by
 * the string's index, so later calls skip that work. Without one it stays in the listing's two
 * buffers, which the next changed string overwrites.
 */
#include "driver/environment_section.h"

#include "driver/environment_text.h"
#include "platform/utf8.h"

namespace quillmark {

std::string EnvironmentListingText(std::string_view entry) {
  return EnvironmentTextFor(entry, EnvironmentEncoding::Cp437, true);
}

std::string EnvironmentOwnText(std::string_view entry) { return MaskEnvironmentSecrets(entry); }

Value EnvironmentListing::At(std::size_t at) const {
  const std::string_view entry = strings_[at];
  // In UTF-8 a control byte is shown as its glyph, so it is never as stored.
  const auto listed_as_stored = [&] {
    return ListedAsStored(entry) &&
           (encoding_ == EnvironmentEncoding::Cp437 || ControlByteAt(entry) == entry.size());
  };
  if (memo_ != nullptr) {
    // The memo records only a count, neither the strings nor the encoding, so listings that share
    // one must agree on both.
    if (memo_->looked_at_.size() != strings_.size()) {
      memo_->looked_at_.assign(strings_.size(), false);
      memo_->texts_.assign(strings_.size(), std::nullopt);
      memo_->own_texts_.assign(strings_.size(), std::nullopt);
    }
    std::optional<std::string>& text = memo_->texts_[at];
    std::optional<std::string>& own = memo_->own_texts_[at];
    if (!memo_->looked_at_[at]) {
      memo_->looked_at_[at] = true;
      if (!listed_as_stored()) {
        text = EnvironmentTextFor(entry, encoding_, true);
        if (IsValidUtf8(entry)) {
          own = EnvironmentOwnText(entry);
        }
      }
    }
    if (!text) {
      return Value::Text(entry);
    }
    return own ? Value::HostText(*text, *own) : Value::Text(*text);
  }
  if (listed_as_stored()) {
    return Value::Text(entry);
  }
  text_ = EnvironmentTextFor(entry, encoding_, true);
  if (!IsValidUtf8(entry)) {
    // Bytes the host gave as no text of its own: listed as the report lists
    // them.
    return Value::Text(text_);
  }
  // Masked but not cut: for a plain 300-character ASCII string with nothing to mask, text_ holds
  // 255 characters and own_text_ all 300.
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
  // Without a memo, the next At may overwrite text_ and own_text_, so an entry has to be written
  // before another is made.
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
