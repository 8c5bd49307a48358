#include "report/text_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "report/report_keys.h"
#include "report/stamp_text.h"
#include "report/text_forms.h"

namespace quillmark {
namespace {

// A report line holds at most this many characters where a value of any
// length could make it longer: the lines of the report's head.
constexpr std::size_t kLongestHeadLine = 255;

// Where the group or list that starts at `start` ends: the index just
// after its End.
std::size_t AfterGroup(std::span<const Item> items, std::size_t start) {
  return std::min<std::size_t>(items.size(), start + items[start].span);
}

// Calls `entry` with each Group of a list and the items inside it, without
// the Group and its End.
template <typename Entry>
void ForEachEntry(std::span<const Item> items, Entry&& entry) {
  for (std::size_t i = 0; i < items.size();) {
    const std::size_t after = AfterGroup(items, i);
    entry(items[i], items.subspan(i + 1, after - i - 2));
    i = after;
  }
}

// Finds an entry's members by key. The members normally come in the order
// they are asked for, so each look starts after the member found last; a
// key is the same constant in the section that made the entry, so most
// looks compare only its address.
class EntryMembers {
 public:
  explicit EntryMembers(std::span<const Item> members) : members_(members) {}

  // The member's value; a blank value when the entry has no such member.
  const Value& operator[](std::string_view key) {
    if (next_ < members_.size() && members_[next_].key.data() == key.data() &&
        members_[next_].key.size() == key.size()) [[likely]] {
      return members_[next_++].value;
    }
    return Look(key);
  }
  std::uint64_t Number(std::string_view key) {
    return static_cast<std::uint64_t>((*this)[key].number);
  }

 private:
  [[gnu::noinline]] const Value& Look(std::string_view key) {
    const std::size_t count = members_.size();
    for (std::size_t looked = 0; looked < count; ++looked) {
      const std::size_t at = next_ + looked < count ? next_ + looked : next_ + looked - count;
      const Item& member = members_[at];
      if (member.kind == ItemKind::Field && member.key == key) {
        next_ = at + 1;
        return member.value;
      }
    }
    return kNone;
  }
  static constexpr Value kNone{};

  std::span<const Item> members_;
  std::size_t next_ = 0;
};

// One access column of an area block: its key, everything before the level
// on the level line, and everything before the letter on a flag line.
struct AccessColumnForm {
  std::string_view key;
  std::string_view label;
  std::string_view flag_indent;
};

namespace messages = report_key::messages_message_areas;
namespace files = report_key::files_file_areas;

constexpr std::array<AccessColumnForm, 3> kMessageAreaColumns = {{
    {messages::read_security, " Read Security: ", "       "},
    {messages::write_security, "     Write Security: ", "         "},
    {messages::sysop_security, "    Sysop Security: ", "        "},
}};
constexpr std::array<AccessColumnForm, 2> kFileAreaColumns = {{
    {files::security, " Security : ", "   "},
    {files::private_files_security,
     "            Private Files Security : ", "                         "},
}};

// An area's first line, laid out once with its number's three columns
// blank: most areas of a board are only this line, so it is written in a
// few fixed moves.
struct AreaLine {
  static constexpr std::size_t kRoom = 40;
  std::array<char, kRoom> text{};
  std::size_t number_at = 0;
  std::size_t size = 0;  // its CR LF included
};

constexpr AreaLine MakeAreaLine(std::string_view heading, std::string_view tail) {
  AreaLine line;
  std::size_t at = 0;
  for (const char c : heading) {
    line.text[at++] = c;
  }
  line.number_at = at;
  for (const char c : std::string_view("   ")) {
    line.text[at++] = c;
  }
  for (const char c : tail) {
    line.text[at++] = c;
  }
  line.text[at++] = '\r';
  line.text[at++] = '\n';
  line.size = at;
  return line;
}

// Not in use, in use.
constexpr std::array<AreaLine, 2> kMessageAreaLines = {
    MakeAreaLine(" * Message Area ", " *  - [ Unused ]"), MakeAreaLine(" * Message Area ", " * ")};
constexpr std::array<AreaLine, 2> kFileAreaLines = {
    MakeAreaLine(" * File Area ", " *  - [ Unused ]"), MakeAreaLine(" * File Area ", " * ")};

// " * Message Area   7 * ": the number right-aligned in three columns.
void WriteAreaLine(ReportWriter& report, const AreaLine& line, std::uint64_t number) {
  constexpr std::size_t kWidth = 3;
  if (number >= 1000) {
    const std::string_view text(line.text.data(), line.size - 2);
    report.Text(text.substr(0, line.number_at));
    report.Unsigned(number, kWidth);
    report.Text(text.substr(line.number_at + kWidth));
    report.Text("\r\n");
    return;
  }
  char* const start = report.Reserve(AreaLine::kRoom);
  std::memcpy(start, line.text.data(), AreaLine::kRoom);
  char* const digits = start + line.number_at;
  digits[0] = number >= 100 ? static_cast<char>('0' + number / 100) : ' ';
  digits[1] = number >= 10 ? static_cast<char>('0' + number / 10 % 10) : ' ';
  digits[2] = static_cast<char>('0' + number % 10);
  report.Commit(line.size);
}

// The levels side by side on one line, then one line per flag letter
// across the columns.
void WriteAccessColumns(ReportWriter& report, EntryMembers& area,
                        std::span<const AccessColumnForm> forms) {
  constexpr std::size_t kMostColumns = 3;
  constexpr std::size_t kLevelWidth = 5;
  const std::size_t count = std::min(forms.size(), kMostColumns);
  std::array<const Value*, kMostColumns> columns{};
  for (std::size_t c = 0; c < count; ++c) {
    columns[c] = &area[forms[c].key];
  }

  for (std::size_t c = 0; c < count; ++c) {
    report.Text(forms[c].label);
    report.Unsigned(columns[c]->AccessLevel(), kLevelWidth);
  }
  report.Text("\r\n");
  // The four flag lines differ only in the letter and the flags: the first
  // is laid out, the other three are copies with those bytes put in.
  constexpr std::string_view kFlag = " Flag : ";
  constexpr std::size_t kFlagsWidth = 8;
  constexpr std::size_t kLongestIndent = 25;
  constexpr std::size_t kLongestLine =
      kMostColumns * (kLongestIndent + 1 + kFlag.size() + kFlagsWidth) + 2;
  char* const start = report.Reserve(4 * kLongestLine);
  std::array<std::size_t, kMostColumns> letter_at{};
  char* at = start;
  for (std::size_t c = 0; c < count; ++c) {
    const std::string_view indent = forms[c].flag_indent.substr(0, kLongestIndent);
    at = std::copy(indent.begin(), indent.end(), at);
    letter_at[c] = static_cast<std::size_t>(at - start);
    *at++ = 'A';
    at = std::copy(kFlag.begin(), kFlag.end(), at);
    std::memcpy(at, FlagsText(columns[c]->AccessFlags(0)).data(), kFlagsWidth);
    at += kFlagsWidth;
  }
  *at++ = '\r';
  *at++ = '\n';
  const auto line = static_cast<std::size_t>(at - start);
  for (std::size_t set = 1; set < 4; ++set) {
    char* const copy = start + set * line;
    std::memcpy(copy, start, line);
    for (std::size_t c = 0; c < count; ++c) {
      copy[letter_at[c]] = static_cast<char>('A' + set);
      std::memcpy(copy + letter_at[c] + 1 + kFlag.size(),
                  FlagsText(columns[c]->AccessFlags(set)).data(), kFlagsWidth);
    }
  }
  report.Commit(4 * line);
}

}  // namespace

void WriteValueText(ReportWriter& report, const Value& value) {
  switch (value.kind) {
    case ValueKind::Blank:
      return;
    case ValueKind::Unsigned:
      report.Unsigned(static_cast<std::uint64_t>(value.number));
      return;
    case ValueKind::Signed:
      report.Signed(value.number);
      return;
    case ValueKind::Text:
      report.Text(value.text);
      return;
    case ValueKind::Character:
      report.Char(static_cast<char>(value.number));
      return;
    case ValueKind::Address:
      report.Unsigned(value.AddressPart(0));
      report.Char(':');
      report.Unsigned(value.AddressPart(1));
      report.Char('/');
      report.Unsigned(value.AddressPart(2));
      report.Char('.');
      report.Unsigned(value.AddressPart(3));
      return;
    case ValueKind::Version:
      report.Unsigned(value.VersionPart(0));
      report.Char('.');
      report.Unsigned(value.VersionPart(1));
      return;
    case ValueKind::Access:
      // The level's line; its flag sets take lines of their own.
      report.Unsigned(value.AccessLevel());
      return;
    default:
      break;
  }
  const auto code = static_cast<std::uint8_t>(value.number);
  if (value.damage == Damage::NoWord) {
    report.Text(UnknownValueText(code));
    return;
  }
  switch (value.kind) {
    case ValueKind::Flags:
      report.Text(FlagsText(code));
      return;
    case ValueKind::Days:
      report.Text(DaysText(code));
      return;
    default:
      break;
  }
  if (const std::string_view fixed = FixedShownText(value.kind, code); !fixed.empty()) {
    report.Text(fixed);
    return;
  }
  report.Text(ShownText(value.kind, code));
}

void TextRenderer::EndLine() {
  char* const end = report_.Reserve(2);
  end[0] = '\r';
  end[1] = '\n';
  report_.Commit(2);
}

// A section's heading: its title, the underline (a space and one "=" for
// every title character after the leading space) and an empty line.
void TextRenderer::BeginSection(const SectionHeading& heading) {
  const std::string_view title = heading.title;
  Line(title);
  const std::size_t underline = std::max<std::size_t>(title.size(), 1);
  char* const line = report_.Reserve(underline + 4);
  line[0] = ' ';
  std::fill_n(line + 1, underline - 1, '=');
  constexpr std::array<char, 4> kLineEnds = {'\r', '\n', '\r', '\n'};
  std::copy(kLineEnds.begin(), kLineEnds.end(), line + underline);
  report_.Commit(underline + 4);
}

void TextRenderer::Start(const HostDate& /*date*/, const HostTime& /*time*/,
                         std::string_view /*board*/) {
  EmptyLine();
  Line(" RemoteAccess 1.0x Quillmark 1.00 ");
  Line(" =============================================================");
  EmptyLine();
}

void TextRenderer::Head(std::span<const Item> fields) {
  for (const Item& field : fields) {
    if (field.value.kind != ValueKind::Text) {
      report_.Text(field.label);
      WriteValueText(report_, field.value);
      EndLine();
      continue;
    }
    const std::size_t room =
        field.label.size() < kLongestHeadLine ? kLongestHeadLine - field.label.size() : 0;
    report_.Text(field.label.substr(0, kLongestHeadLine));
    // The environment's text.
    report_.HostText(field.value.text, room);
    EndLine();
  }
  EmptyLine();
}

void TextRenderer::Complete(const HostDate& date, const HostTime& time, int /*exit_code*/) {
  Line(StampLine(kCompletedLabel, date, time));
  EmptyLine();
  report_.Close();
}

void TextRenderer::Labelled(const Item& field) {
  // A field without a label has no line of its own (a message area's AKA
  // index).
  if (field.label.empty()) {
    return;
  }
  if (field.starts_paragraph) {
    EmptyLine();
  }
  report_.Text(field.label);
  if (field.value.kind == ValueKind::Access) {
    AccessLines(field);
    return;
  }
  WriteValueText(report_, field.value);
  EndLine();
}

// A labelled security level, then one line per flag set under it, each
// label as wide as the level's: " A Flag    : X-------".
void TextRenderer::AccessLines(const Item& field) {
  WriteValueText(report_, field.value);
  EndLine();
  constexpr std::string_view kColon = ": ";
  constexpr std::array<std::string_view, 4> kSets = {" A Flag", " B Flag", " C Flag", " D Flag"};
  const std::size_t width =
      field.label.size() > kColon.size() ? field.label.size() - kColon.size() : 0;
  for (std::size_t set = 0; set < kSets.size(); ++set) {
    report_.Text(kSets[set]);
    for (std::size_t column = kSets[set].size(); column < width; ++column) {
      report_.Char(' ');
    }
    report_.Text(kColon);
    report_.Text(FlagsText(field.value.AccessFlags(set)));
    EndLine();
  }
}

void TextRenderer::LabelledLines(Items fields) {
  for (const Item& field : fields) {
    Labelled(field);
  }
}

// " ** EVENTS.RA Could Not Be Read: No such file or directory **"
void TextRenderer::UnavailableBody(std::string_view file, std::string_view /*path*/,
                                   std::string_view reason) {
  report_.Text(" ** ");
  report_.Text(file);
  report_.Text(" Could Not Be Read: ");
  report_.Text(reason);
  report_.Text(" **");
  EndLine();
  EmptyLine();
}

void TextRenderer::SectionBody(SectionDocument& section) {
  const SectionForm form = section.heading().form;
  switch (form) {
    case SectionForm::Labelled:
      LabelledLines(section.items());
      EmptyLine();
      return;
    case SectionForm::Environment:
      Environment(section);
      return;
    case SectionForm::Events:
      Line(" Event #    Time   Status    Errorlevel     Forced    Days:SMTWTFS");
      EmptyLine();
      break;
    default:
      break;
  }
  section.ForEachPart([&](Items entries) { Entries(entries, form); });
  // Each protocol's block ends with its own empty line.
  if (form != SectionForm::ExternalProtocols) {
    EmptyLine();
  }
}

void TextRenderer::Entries(Items entries, SectionForm form) {
  switch (form) {
    case SectionForm::MessageAreas:
    case SectionForm::FileAreas:
      AreaBlocks(entries, form);
      return;
    case SectionForm::DefaultCombined:
      DefaultCombined(entries);
      return;
    case SectionForm::ExternalProtocols:
      ExternalProtocols(entries);
      return;
    case SectionForm::Events:
      Events(entries);
      return;
    case SectionForm::Addresses:
      Addresses(entries);
      return;
    case SectionForm::AltFunctionKeys:
      AltFunctionKeys(entries);
      return;
    case SectionForm::Labelled:
    case SectionForm::Environment:
      return;  // not listings
  }
}

// " * Message Area   7 * ", then " - [ Unused ]" for an area not in use, or
// the area's lines: its labelled fields, then its access columns.
void TextRenderer::AreaBlocks(Items entries, SectionForm form) {
  const bool message_areas = form == SectionForm::MessageAreas;
  const auto& lines = message_areas ? kMessageAreaLines : kFileAreaLines;
  const std::string_view number_key = message_areas ? messages::number : files::number;
  const std::string_view in_use_key = message_areas ? messages::in_use : files::in_use;
  ForEachEntry(entries, [&](const Item& /*entry*/, Items area) {
    EntryMembers members(area);
    const std::uint64_t number = members.Number(number_key);
    const bool in_use = members[in_use_key].number != 0;
    WriteAreaLine(report_, lines[in_use ? 1 : 0], number);
    if (!in_use) {
      return;
    }
    // The access columns have their own grid, and are looked for among the
    // access members; every other labelled member is a line.
    std::size_t first_access = area.size();
    for (std::size_t at = 0; at < area.size(); ++at) {
      if (area[at].value.kind != ValueKind::Access) {
        Labelled(area[at]);
      } else if (first_access == area.size()) {
        first_access = at;
      }
    }
    EntryMembers access(area.subspan(first_access));
    if (message_areas) {
      EmptyLine();
      WriteAccessColumns(report_, access, kMessageAreaColumns);
    } else {
      WriteAccessColumns(report_, access, kFileAreaColumns);
      EmptyLine();
    }
    EmptyLine();
  });
}

// " 17 Harbour Light Chatter": each member's number and name.
void TextRenderer::DefaultCombined(Items entries) {
  namespace key = report_key::messages_default_combined_settings;
  ForEachEntry(entries, [&](const Item& /*entry*/, Items member) {
    EntryMembers members(member);
    report_.Text(" ");
    report_.Unsigned(members.Number(key::area), 3);
    report_.Text(" ");
    WriteValueText(report_, members[key::name]);
    EndLine();
  });
}

// Every entry gets its block, empty or not: its number, then its fields.
void TextRenderer::ExternalProtocols(Items entries) {
  namespace key = report_key::files_external_protocols;
  ForEachEntry(entries, [&](const Item& /*entry*/, Items protocol) {
    EntryMembers members(protocol);
    report_.Text(" * External Protocol ");
    report_.Unsigned(members.Number(key::number), 2);
    Line(" *");
    EmptyLine();
    LabelledLines(protocol);
    EmptyLine();
  });
}

// A plain concatenation under the column headings: the columns line up only
// for a five-character time; a shorter one shifts the rest of the line.
void TextRenderer::Events(Items entries) {
  namespace key = report_key::events;
  ForEachEntry(entries, [&](const Item& /*entry*/, Items event) {
    EntryMembers members(event);
    report_.Text("  ");
    report_.Unsigned(members.Number(key::number), 2);
    report_.Text("        ");
    WriteValueText(report_, members[key::time]);
    report_.Text("  ");
    WriteValueText(report_, members[key::status]);
    report_.Text("      ");
    report_.Unsigned(members.Number(key::errorlevel), 3);
    report_.Text("       ");
    WriteValueText(report_, members[key::forced]);
    report_.Text("     ");
    WriteValueText(report_, members[key::days]);
    report_.Text("  ");
    WriteValueText(report_, members[key::trailing_text]);
    EndLine();
  });
}

// All ten entries, empty ones included; every label is 34 characters wide
// so the addresses line up.
void TextRenderer::Addresses(Items entries) {
  namespace key = report_key::other_addresses;
  ForEachEntry(entries, [&](const Item& /*entry*/, Items address) {
    EntryMembers members(address);
    const std::uint64_t k = members.Number(key::number);
    if (k == 0) {
      report_.Text(" Address Menu  ( 0 )            : ");
    } else {
      report_.Text("               ( ");
      report_.Unsigned(k);
      report_.Text(" )            : ");
    }
    WriteValueText(report_, members[key::address]);
    EndLine();
  });
}

// Keys 1 to 10, the number right-aligned in two columns; empty keys too.
void TextRenderer::AltFunctionKeys(Items entries) {
  namespace key = report_key::other_alt_function_keys;
  ForEachEntry(entries, [&](const Item& /*entry*/, Items function_key) {
    EntryMembers members(function_key);
    report_.Text(" ");
    report_.Unsigned(members.Number(key::number), 2);
    report_.Text(" : ");
    WriteValueText(report_, members[key::text]);
    EndLine();
  });
}

// " string": a text laid out whole, in one move.
void TextRenderer::EnvironmentLine(const Value& value) {
  if (value.kind != ValueKind::Text) {
    report_.Text(" ");
    WriteValueText(report_, value);
    EndLine();
    return;
  }
  const std::string_view text = value.text;
  if (report_.EncodesUtf8()) {
    report_.Char(' ');
    report_.HostText(text);
    EndLine();
    return;
  }
  char* const out = report_.Reserve(text.size() + 3);
  out[0] = ' ';
  CopyText(out + 1, text);
  out[text.size() + 1] = '\r';
  out[text.size() + 2] = '\n';
  report_.Commit(text.size() + 3);
}

// The strings' list, one string a line, then each version with an empty
// line after it.
void TextRenderer::Environment(SectionDocument& section) {
  const Items items = section.items();
  for (std::size_t i = 0; i < items.size(); i += items[i].span) {
    const Item& item = items[i];
    if (item.kind != ItemKind::List) {
      continue;
    }
    if (const ListEntries* entries = section.EntriesOf(item)) {
      section.PullEntries(*entries, [&](Items strings) {
        for (const Item& string : strings) {
          EnvironmentLine(string.value);
        }
      });
    }
    for (const Item& string : items.subspan(i + 1, AfterGroup(items, i) - i - 2)) {
      EnvironmentLine(string.value);
    }
  }
  EmptyLine();
  for (std::size_t i = 0; i < items.size(); i += items[i].span) {
    if (items[i].kind == ItemKind::Field) {
      Labelled(items[i]);
      EmptyLine();
    }
  }
}

}  // namespace quillmark
