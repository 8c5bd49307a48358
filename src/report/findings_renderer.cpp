/*
 * Turns the section documents of one board into findings, as text lines or as one JSON line.
 * SectionBody leads through SizeFindings, WalkItems and WalkEntry to CheckValue, and every finding
 * ends in Add. In the Lines form Add appends to the output at once; in the JSON form it gathers
 * objects that EndJson wraps in head and tail when Complete or SaveAfterStop is called. The list
 * of files already mentioned and the flag for a short CONFIG.RA carry over from section to
 * section, so the order of the calls decides what is still checked.
 */
#include "report/findings_renderer.h"

#include <array>
#include <utility>

#include "platform/cp437.h"
#include "platform/shown_name.h"
#include "report/decimal.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

// Compared with a source's name: this file gets its own size messages, the section as part of its
// keys, and no further checks once it is found too short.
constexpr std::string_view kConfigFile = "CONFIG.RA";

// A board text (code page 437) as a terminal shows it, appended to
// `shown`: printable characters as their glyphs in UTF-8, control bytes
// and the backslash escaped as names are.
void AppendShownStored(std::string& shown, std::string_view cp437) {
  // A lower bound: a byte from 0x80 up takes more than one byte in UTF-8, so the string may still
  // grow.
  shown.reserve(shown.size() + cp437.size());
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped along with the control bytes, so that a stored backslash cannot be
    // mistaken for the start of an escape.
    if (byte < 0x20 || byte == 0x7F || c == '\\') {
      PutShownName(std::string_view(&c, 1), PathStyle::Posix,
                   [&](std::string_view piece) { shown += piece; });
    } else {
      AppendCp437ByteAsUtf8(shown, c);
    }
  }
}

std::string Decimal(std::uint64_t number) { return std::string(DecimalText(number).view()); }

// The bytes JSON escapes in a string: the quote, the backslash, C0 and DEL.
constexpr std::array<std::uint8_t, 256> kJsonEscaped = [] {
  // Indexed by the unsigned byte. Bytes from 0x80 up stay 0, so UTF-8 sequences pass through
  // unchanged.
  std::array<std::uint8_t, 256> escaped{};
  for (std::size_t byte = 0; byte < 0x20; ++byte) {
    escaped[byte] = 1;
  }
  escaped['"'] = 1;
  escaped['\\'] = 1;
  escaped[0x7F] = 1;
  return escaped;
}();

// `utf8` escaped, without its quotes.
void AppendJsonText(std::string& out, std::string_view utf8) {
  // Most texts need no escape: one look at every byte, then one copy.
  std::uint8_t escaped = 0;
  // The marks are ORed together without leaving the loop early; any single 1 sends the text to the
  // slower loop below.
  for (const char c : utf8) {
    escaped |= kJsonEscaped[static_cast<unsigned char>(c)];
  }
  if (escaped == 0) {
    out += utf8;
    return;
  }
  constexpr char kHex[] = "0123456789abcdef";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
}

// For a whole string value. Add calls AppendJsonText directly where two parts must share one pair
// of quotes.
void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  AppendJsonText(out, utf8);
  out += '"';
}

// The word before a listing's record number, and whether the listing's
// records are CONFIG.RA's own entries.
std::string_view RecordWord(SectionForm form) {
  switch (form) {
    case SectionForm::MessageAreas:
    case SectionForm::FileAreas:
      return "area";
    case SectionForm::ExternalProtocols:
      return "protocol";
    case SectionForm::Events:
      return "event";
    case SectionForm::Addresses:
      return "address";
    case SectionForm::AltFunctionKeys:
      return "key";
    default:
      // Other forms have no word. It shows only in a finding that has a record, since Add writes
      // the two together.
      return {};
  }
}

// The first Field with this key, or null. A Group that bears the key is passed over, and the
// pointer lasts only as long as the members do.
const Item* Member(std::span<const Item> members, std::string_view key) {
  for (const Item& member : members) {
    if (member.kind == ItemKind::Field && member.key == key) {
      return &member;
    }
  }
  return nullptr;
}

}  // namespace

FindingsRenderer::FindingsRenderer(std::string& out, FindingsForm form, CheckedBoard board)
    : out_(out), form_(form), board_(std::move(board)) {}

// Copies everything it needs out of the finding, so the finding's string views have to stay valid
// only until this returns.
void FindingsRenderer::Add(const Finding& finding) {
  // Counted before anything is written: the JSON form below relies on 1 meaning the first finding.
  ++count_;
  if (form_ == FindingsForm::Lines) {
    // Laid out apart and appended whole; its room is kept from line to line.
    std::string& line = line_;
    line.assign(board_.line_name);
    line += ": ";
    line += finding.file;
    line += ": ";
    // Tests whether there is a record, not its value, so record 0 is still written.
    if (finding.record) {
      line += finding.record_word;
      line += ' ';
      line += DecimalText(*finding.record).view();
      line += ": ";
    }
    if (!finding.key.empty()) {
      if (!finding.key_section.empty()) {
        line += finding.key_section;
        line += '.';
      }
      line += finding.key;
      line += ": ";
    }
    line += finding.message;
    if (finding.stored_shown) {
      line += " (";
      line += finding.stored;
      line += ')';
    }
    line += '\n';
    out_ += line;
    return;
  }
  std::string& json = json_findings_;
  // Only the first object goes without a comma, which keeps the gathered text a valid list body at
  // any moment, also when a stop ends the board early.
  json += count_ == 1 ? "{\"file\":" : ",{\"file\":";
  AppendJsonString(json, finding.file);
  json += ",\"record\":";
  if (finding.record) {
    json += DecimalText(*finding.record).view();
  } else {
    json += "null";
  }
  json += ",\"key\":";
  if (finding.key.empty()) {
    json += "null";
  } else {
    // Section and key become one JSON string joined by a dot, the same name that the text line
    // shows.
    json += '"';
    if (!finding.key_section.empty()) {
      AppendJsonText(json, finding.key_section);
      json += '.';
    }
    AppendJsonText(json, finding.key);
    json += '"';
  }
  json += ",\"kind\":";
  AppendJsonString(json, finding.kind);
  json += ",\"stored\":";
  AppendJsonString(json, finding.stored);
  json += ",\"message\":";
  AppendJsonString(json, finding.message);
  json += '}';
}

// A file shorter or longer than its records, from its stored size.
void FindingsRenderer::SizeFindings(const SourceFile& source) {
  // With no stored size there is nothing to compare, so the file gets no size finding.
  if (!source.stored_size || *source.stored_size == source.record_bytes) {
    return;
  }
  const std::uint64_t stored = *source.stored_size;
  const bool config = source.name == kConfigFile;
  Finding finding;
  finding.file = source.name;
  finding.stored = Decimal(stored);
  finding.message = Decimal(stored) + " bytes, not " + Decimal(source.record_bytes) + ": ";
  if (stored < source.record_bytes) {
    finding.kind = "short_file";
    finding.message += config ? "shorter than its record; nothing else of it is checked"
                              : "shorter than its records (a report stops with exit 100); "
                                "what it holds is checked";
    // Stays set once set. SizeFindings runs only at a file's first mention, so later sections of
    // the same file depend on this flag.
    config_short_ = config_short_ || config;
  } else {
    finding.kind = "long_file";
    // Here stored is the larger number, so the subtraction cannot wrap. With 130 bytes stored and
    // 128 expected, a file other than CONFIG.RA gets "130 bytes, not 128: the 2 bytes after its
    // records are not read".
    finding.message += config ? "only the first " + Decimal(source.record_bytes) +
                                    " are read; the file may come from another version"
                              : "the " + Decimal(stored - source.record_bytes) +
                                    " bytes after its records are not read";
  }
  Add(finding);
}

// Asking also records the name, so a second call for the same file gives false. SectionBody and
// UnavailableBody share the list: a file reported as unreadable gets no size finding later.
bool FindingsRenderer::FirstMention(std::string_view file) {
  for (std::size_t at = 0; at < files_said_count_; ++at) {
    if (files_said_[at] == file) {
      return false;
    }
  }
  // A new name that finds the list full is not kept, and would count as a first mention on every
  // call.
  if (files_said_count_ < files_said_.size()) {
    files_said_[files_said_count_++].assign(file);
  }
  return true;
}

void FindingsRenderer::SectionBody(SectionDocument& section) {
  const SourceFile& source = section.source();
  if (source.name.empty()) {
    return;  // not read from the board: the machine's environment
  }
  // Must come before the test of config_short_ below, because SizeFindings is what sets that flag.
  if (FirstMention(source.name)) {
    SizeFindings(source);
  }
  if (source.name == kConfigFile && config_short_) {
    return;
  }
  section.ForEachPart([&](std::span<const Item> items) { WalkItems(items, section); });
}

void FindingsRenderer::WalkItems(std::span<const Item> items, const SectionDocument& section) {
  // For fields outside any group: no record number, and their texts count.
  const Entry whole;
  for (std::size_t i = 0; i < items.size();) {
    const Item& item = items[i];
    if (item.kind == ItemKind::Group) {
      // A group's span counts the group item itself and its members, so it must be at least 1 for
      // the walk to advance. A group at 4 with span 6 has the members 5 to 9, and the walk goes on
      // at 10. The minimum keeps a span from running past the end of this part.
      const std::size_t after = std::min<std::size_t>(items.size(), i + item.span);
      WalkEntry(items.subspan(i + 1, after - i - 1), section);
      i = after;
      continue;
    }
    if (item.kind == ItemKind::Field) {
      CheckValue(item, section, whole);
    }
    ++i;
  }
}

// One entry of a listing: its number, and whether it is a record in use:
// an area with a name, a protocol with a name, an event not deleted.
void FindingsRenderer::WalkEntry(std::span<const Item> members, const SectionDocument& section) {
  Entry entry;
  if (const Item* number = Member(members, "number")) {
    entry.record = static_cast<std::uint64_t>(number->value.number);
  }
  switch (section.heading().form) {
    case SectionForm::ExternalProtocols: {
      const Item* name = Member(members, "name");
      // A protocol without a name is an unused slot: control bytes in its texts are not reported,
      // but damage in its values still is.
      entry.texts_count = name != nullptr && !name->value.text.empty();
      break;
    }
    case SectionForm::Events: {
      const Item* status = Member(members, "status");
      // Status 0 is a deleted event, whose texts are passed over in the same way.
      entry.texts_count = status != nullptr && status->value.number != 0;
      break;
    }
    case SectionForm::DefaultCombined:
      // The members' names are MESSAGES.RA's, checked with its areas.
      entry.texts_count = false;
      break;
    default:
      // The other forms, the areas among them, are not tested here and keep the default, under
      // which texts count.
      break;
  }
  for (const Item& member : members) {
    if (member.kind == ItemKind::Field) {
      CheckValue(member, section, entry);
    }
  }
}

void FindingsRenderer::CheckValue(const Item& field, const SectionDocument& section,
                                  const Entry& entry) {
  const Value& value = field.value;
  // Most values are sound: they cost one look at their damage and, for a
  // text, at its bytes.
  const bool text_counts = value.kind == ValueKind::Text && entry.texts_count;
  // ControlByteAt gives the text's size when it finds none, so equality means that the text has no
  // control byte.
  if (value.damage == Damage::None &&
      (!text_counts || ControlByteAt(value.text) == value.text.size())) [[likely]] {
    return;
  }
  const bool in_config = section.source().name == kConfigFile;
  // Damaged values come in thousands on a board of noise: one finding's
  // room serves them all.
  Finding& finding = damaged_;
  // The finding is reused, so every member has to be set or cleared here; one left out would carry
  // over from the damaged value before.
  finding.file = section.source().name;
  finding.record = entry.record;
  finding.record_word = RecordWord(section.heading().form);
  finding.key_section = in_config ? section.heading().key : std::string_view{};
  finding.key = field.key;
  finding.kind = {};
  finding.stored.clear();
  finding.message.clear();
  finding.stored_shown = false;
  // For values stored as one byte: cut to 0 to 255 and written in decimal. The messages repeat
  // this number, so stored_shown stays false for them.
  const auto byte_text = [&] {
    finding.stored += DecimalText(static_cast<std::uint8_t>(value.number)).view();
  };
  // Entries of this form yield one kind of finding, about the member area's number. It is reported
  // under the heading's key and without a record, since the number belongs to the setting and not
  // to a listed entry.
  if (section.heading().form == SectionForm::DefaultCombined) {
    if (value.damage == Damage::NotInUse) {
      finding.record.reset();
      finding.key_section = {};
      finding.key = section.heading().key;
      finding.kind = "not_in_use";
      finding.stored += DecimalText(static_cast<std::uint64_t>(value.number)).view();
      finding.message += "member area ";
      finding.message += finding.stored;
      finding.message += " names no message area in use";
      Add(finding);
    }
    return;
  }
  switch (value.damage) {
    case Damage::None:
      break;
    case Damage::NoWord: {
      finding.kind = "no_word";
      byte_text();
      finding.message += "no word for byte ";
      finding.message += finding.stored;
      Add(finding);
      break;
    }
    case Damage::OutsideTable:
      finding.kind = "outside_table";
      byte_text();
      finding.message += "index ";
      finding.message += finding.stored;
      finding.message += " is outside the address table";
      Add(finding);
      break;
    case Damage::PastCapacity:
      finding.kind = "past_capacity";
      AppendShownStored(finding.stored, value.text);
      finding.message += "length byte ";
      // The text's size stands for the capacity here: a length byte of 40 over a text of 35 gives
      // "length byte 40 is past its 35 characters".
      finding.message += DecimalText(value.stored_length).view();
      finding.message += " is past its ";
      finding.message += DecimalText(value.text.size()).view();
      finding.message += " characters";
      finding.stored_shown = true;
      Add(finding);
      break;
    case Damage::NotATime:
      finding.kind = "not_a_time";
      AppendShownStored(finding.stored, value.text);
      finding.message += "not a time of day, H:MM or HH:MM from 0:00 to 23:59";
      finding.stored_shown = true;
      Add(finding);
      break;
    // Reported above for the combined areas; under any other form it adds no finding.
    case Damage::NotInUse:
      break;
  }
  // Damage brings values here whose texts do not count, so this is asked again. A text that counts
  // can get two findings, one for its damage and one for its first control byte.
  if (!text_counts) {
    return;
  }
  const std::size_t at = ControlByteAt(value.text);
  if (at == value.text.size()) {
    return;
  }
  finding.kind = "control_byte";
  // The damage finding may have filled both strings, so they are emptied; file, record and key
  // still hold.
  finding.stored.clear();
  AppendShownStored(finding.stored, value.text);
  finding.message.clear();
  if (value.text[at] == '\0') {
    finding.message += "NUL";
  } else {
    finding.message += "control byte ";
    AppendShownStored(finding.message, value.text.substr(at, 1));
  }
  finding.message += " at character ";
  // Positions are told from 1: a control byte at index 4 is "at character 5".
  finding.message += DecimalText(at + 1).view();
  finding.stored_shown = true;
  Add(finding);
}

void FindingsRenderer::UnavailableBody(std::string_view file, std::string_view /*path*/,
                                       std::string_view reason) {
  // Several sections may show the same file; only the first one to fail reports it.
  if (!FirstMention(file)) {
    return;
  }
  Finding finding;
  finding.file = file;
  finding.kind = "unreadable_file";
  std::string why;
  // The reason arrives in code page 437, while findings are written in UTF-8.
  AppendCp437AsUtf8(why, reason);
  finding.message = "cannot be read: " + why;
  Add(finding);
}

void FindingsRenderer::EndJson(const RunStop* stop) {
  // Writes the board's line at most once, whichever of Complete and SaveAfterStop comes first. The
  // Lines form has nothing left to write, as its lines went out one by one.
  if (form_ != FindingsForm::JsonLines || ended_) {
    return;
  }
  ended_ = true;
  // Built only now, because Identify may change the path and the index until the board ends.
  std::string head = "{\"board_path\":";
  if (board_.board_path) {
    AppendJsonString(head, *board_.board_path);
  } else {
    head += "null";
  }
  head += ",\"board_index\":";
  head += DecimalText(board_.board_index).view();
  head += ",\"format_version\":";
  head += DecimalText(kFindingsFormatVersion).view();
  head += ",\"findings\":[";
  std::string tail = "],\"stop\":";
  if (stop == nullptr) {
    tail += "null";
  } else {
    // The stop tells its place as a number; one without a file name gives null.
    const std::string_view file = SiteFileName(stop->location_segment);
    tail += "{\"file\":";
    if (file.empty()) {
      tail += "null";
    } else {
      AppendJsonString(tail, file);
    }
    tail += ",\"reason\":";
    AppendJsonString(tail, StopReason(*stop));
    tail += '}';
  }
  tail += "}\n";
  // The room first, so that the line goes in whole or not at all, and the
  // findings (hundreds of kilobytes on a board of noise) are copied once.
  out_.reserve(out_.size() + head.size() + json_findings_.size() + tail.size());
  out_ += head;
  out_ += json_findings_;
  out_ += tail;
}

void FindingsRenderer::Complete(const HostDate& /*date*/, const HostTime& /*time*/,
                                int /*exit_code*/) {
  // A null stop marks a board checked to its end, written as "stop":null.
  EndJson(nullptr);
}

void FindingsRenderer::SaveAfterStop(const RunStop& stop) noexcept {
  // This function is noexcept, so an exception that left it would end the program; building the
  // line allocates and may throw.
  try {
    EndJson(&stop);
  } catch (...) {
    // Without memory, the board's line is left out; its exit status says it.
  }
}

}  // namespace quillmark
