#include "report/text_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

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

std::uint64_t Number(const Item& item) { return static_cast<std::uint64_t>(item.value.number); }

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
    report.Line(text.substr(line.number_at + kWidth));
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

void TextRenderer::Start(const HostDate& /*date*/, const HostTime& /*time*/,
                         std::string_view /*board*/) {
  report_.EmptyLine();
  report_.Line(" RemoteAccess 1.0x Quillmark 1.00 ");
  report_.Line(" =============================================================");
  report_.EmptyLine();
}

void TextRenderer::Head(std::span<const Item> fields) {
  for (const Item& field : fields) {
    if (field.value.kind != ValueKind::Text) {
      report_.Text(field.label);
      WriteValueText(report_, field.value);
      report_.EndLine();
      continue;
    }
    const std::size_t room =
        field.label.size() < kLongestHeadLine ? kLongestHeadLine - field.label.size() : 0;
    report_.Text(field.label.substr(0, kLongestHeadLine));
    report_.Text(field.value.text.substr(0, room));
    report_.EndLine();
  }
  report_.EmptyLine();
}

void TextRenderer::Complete(const HostDate& date, const HostTime& time, int /*exit_code*/) {
  report_.Line(StampLine(kCompletedLabel, date, time));
  report_.EmptyLine();
  report_.Close();
}

void TextRenderer::Labelled(const Item& field) {
  // A field without a label has no line of its own (a message area's AKA
  // index).
  if (field.label.empty()) {
    return;
  }
  if (field.starts_paragraph) {
    report_.EmptyLine();
  }
  report_.Text(field.label);
  if (field.value.kind == ValueKind::Access) {
    AccessLines(field);
    return;
  }
  WriteValueText(report_, field.value);
  report_.EndLine();
}

// A labelled security level, then one line per flag set under it, each
// label as wide as the level's: " A Flag    : X-------".
void TextRenderer::AccessLines(const Item& field) {
  WriteValueText(report_, field.value);
  report_.EndLine();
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
    report_.EndLine();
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
  report_.EndLine();
  report_.EmptyLine();
}

void TextRenderer::SectionBody(const SectionDocument& section) {
  switch (section.heading().form) {
    case SectionForm::Labelled:
      LabelledLines(section.items());
      report_.EmptyLine();
      return;
    case SectionForm::Environment:
      Environment(section);
      return;
    case SectionForm::ExternalProtocols:
      // Each protocol's block ends with its empty line.
      SectionEntries(section);
      return;
    default:
      SectionEntries(section);
      report_.EmptyLine();
      return;
  }
}

void TextRenderer::SectionEntries(const SectionDocument& part) {
  const Items items = part.items();
  const bool first = !listing_begun_;
  listing_begun_ = true;
  switch (part.heading().form) {
    case SectionForm::MessageAreas:
      AreaBlocks(items, SectionForm::MessageAreas);
      return;
    case SectionForm::FileAreas:
      AreaBlocks(items, SectionForm::FileAreas);
      return;
    case SectionForm::DefaultCombined:
      DefaultCombined(items);
      return;
    case SectionForm::ExternalProtocols:
      ExternalProtocols(items);
      return;
    case SectionForm::Events:
      if (first) {
        report_.Line(" Event #    Time   Status    Errorlevel     Forced    Days:SMTWTFS");
        report_.EmptyLine();
      }
      Events(items);
      return;
    case SectionForm::Addresses:
      Addresses(items);
      return;
    case SectionForm::AltFunctionKeys:
      AltFunctionKeys(items);
      return;
    case SectionForm::Labelled:
    case SectionForm::Environment:
      return;  // held whole, never in parts
  }
}

// " * Message Area   7 * ", then " - [ Unused ]" for an area not in use, or
// the area's lines: its labelled fields, then its access columns. Each
// entry's items: number, in use, the fields, the columns.
void TextRenderer::AreaBlocks(Items entries, SectionForm form) {
  const auto& lines = form == SectionForm::MessageAreas ? kMessageAreaLines : kFileAreaLines;
  ForEachEntry(entries, [&](const Item& /*entry*/, Items area) {
    const bool in_use = area[1].value.number != 0;
    WriteAreaLine(report_, lines[in_use ? 1 : 0], Number(area[0]));
    if (!in_use) {
      return;
    }
    std::size_t columns = 2;
    while (columns < area.size() && area[columns].value.kind != ValueKind::Access) {
      ++columns;
    }
    LabelledLines(area.subspan(2, columns - 2));
    if (form == SectionForm::MessageAreas) {
      report_.EmptyLine();
    }
    AccessColumns(area.subspan(columns), form);
    report_.EmptyLine();
    if (form == SectionForm::FileAreas) {
      report_.EmptyLine();
    }
  });
}

// The levels side by side on one line, then one line per flag letter
// across the columns.
void TextRenderer::AccessColumns(Items columns, SectionForm form) {
  constexpr std::size_t kMostColumns = 3;
  constexpr std::size_t kLevelWidth = 5;
  // Everything before the letter on a flag line, column by column.
  constexpr std::array<std::string_view, kMostColumns> kMessageAreaIndents = {
      "       ", "         ", "        "};
  constexpr std::array<std::string_view, kMostColumns> kFileAreaIndents = {
      "   ", "                         ", ""};
  const auto& indents = form == SectionForm::MessageAreas ? kMessageAreaIndents : kFileAreaIndents;
  const std::size_t count = std::min(columns.size(), kMostColumns);

  for (std::size_t c = 0; c < count; ++c) {
    report_.Text(columns[c].label);
    report_.Unsigned(columns[c].value.AccessLevel(), kLevelWidth);
  }
  report_.EndLine();
  // The four flag lines differ only in the letter and the flags: the first
  // is laid out, the other three are copies with those bytes put in.
  constexpr std::string_view kFlag = " Flag : ";
  constexpr std::size_t kFlagsWidth = 8;
  constexpr std::size_t kLongestIndent = 25;
  constexpr std::size_t kLongestLine =
      kMostColumns * (kLongestIndent + 1 + kFlag.size() + kFlagsWidth) + 2;
  char* const start = report_.Reserve(4 * kLongestLine);
  std::array<std::size_t, kMostColumns> letter_at{};
  char* at = start;
  for (std::size_t c = 0; c < count; ++c) {
    at = std::copy(indents[c].begin(), indents[c].end(), at);
    letter_at[c] = static_cast<std::size_t>(at - start);
    *at++ = 'A';
    at = std::copy(kFlag.begin(), kFlag.end(), at);
    std::memcpy(at, FlagsText(columns[c].value.AccessFlags(0)).data(), kFlagsWidth);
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
                  FlagsText(columns[c].value.AccessFlags(set)).data(), kFlagsWidth);
    }
  }
  report_.Commit(4 * line);
}

// " 17 Harbour Light Chatter": each entry's number and name.
void TextRenderer::DefaultCombined(Items entries) {
  ForEachEntry(entries, [&](const Item& /*entry*/, Items member) {
    report_.Text(" ");
    report_.Unsigned(Number(member[0]), 3);
    report_.Text(" ");
    WriteValueText(report_, member[1].value);
    report_.EndLine();
  });
}

// Every entry gets its block, empty or not: its number, then its fields.
void TextRenderer::ExternalProtocols(Items entries) {
  ForEachEntry(entries, [&](const Item& /*entry*/, Items protocol) {
    report_.Text(" * External Protocol ");
    report_.Unsigned(Number(protocol[0]), 2);
    report_.Line(" *");
    report_.EmptyLine();
    LabelledLines(protocol.subspan(1));
    report_.EmptyLine();
  });
}

// A plain concatenation under the column headings: the columns line up only
// for a five-character time; a shorter one shifts the rest of the line.
// Each entry's items: number, time, status, errorlevel, forced, days, text.
void TextRenderer::Events(Items entries) {
  ForEachEntry(entries, [&](const Item& /*entry*/, Items event) {
    report_.Text("  ");
    report_.Unsigned(Number(event[0]), 2);
    report_.Text("        ");
    WriteValueText(report_, event[1].value);
    report_.Text("  ");
    WriteValueText(report_, event[2].value);
    report_.Text("      ");
    report_.Unsigned(Number(event[3]), 3);
    report_.Text("       ");
    WriteValueText(report_, event[4].value);
    report_.Text("     ");
    WriteValueText(report_, event[5].value);
    report_.Text("  ");
    WriteValueText(report_, event[6].value);
    report_.EndLine();
  });
}

// All ten entries, empty ones included; every label is 34 characters wide
// so the addresses line up.
// Each entry's items: number, address.
void TextRenderer::Addresses(Items entries) {
  ForEachEntry(entries, [&](const Item& /*entry*/, Items address) {
    const std::uint64_t k = Number(address[0]);
    if (k == 0) {
      report_.Text(" Address Menu  ( 0 )            : ");
    } else {
      report_.Text("               ( ");
      report_.Unsigned(k);
      report_.Text(" )            : ");
    }
    WriteValueText(report_, address[1].value);
    report_.EndLine();
  });
}

// Keys 1 to 10, the number right-aligned in two columns; empty keys too.
// Each entry's items: number, text.
void TextRenderer::AltFunctionKeys(Items entries) {
  ForEachEntry(entries, [&](const Item& /*entry*/, Items key) {
    report_.Text(" ");
    report_.Unsigned(Number(key[0]), 2);
    report_.Text(" : ");
    WriteValueText(report_, key[1].value);
    report_.EndLine();
  });
}

// " string": a text laid out whole, in one move.
void TextRenderer::EnvironmentLine(const Value& value) {
  if (value.kind != ValueKind::Text) {
    report_.Text(" ");
    WriteValueText(report_, value);
    report_.EndLine();
    return;
  }
  const std::string_view text = value.text;
  char* const out = report_.Reserve(text.size() + 3);
  out[0] = ' ';
  CopyText(out + 1, text);
  out[text.size() + 1] = '\r';
  out[text.size() + 2] = '\n';
  report_.Commit(text.size() + 3);
}

// The strings' list, one string a line, then each version with an empty
// line after it.
void TextRenderer::Environment(const SectionDocument& section) {
  const Items items = section.items();
  std::size_t i = 0;
  if (!items.empty() && items[0].kind == ItemKind::List) {
    if (const ListEntries* entries = section.EntriesOf(items[0])) {
      for (std::size_t at = 0; at < entries->size(); ++at) {
        EnvironmentLine(entries->At(at));
      }
    }
    for (i = 1; i < items.size() && items[i].kind == ItemKind::Field; ++i) {
      EnvironmentLine(items[i].value);
    }
    ++i;  // the list's end
  }
  report_.EmptyLine();
  for (; i < items.size(); ++i) {
    Labelled(items[i]);
    report_.EmptyLine();
  }
}

}  // namespace quillmark
