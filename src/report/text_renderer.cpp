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
    if (Is(next_, key)) [[likely]] {
      return members_[next_++].value;
    }
    // A member the renderer has no use for, passed over (an event's in-use
    // flag).
    if (Is(next_ + 1, key)) {
      next_ += 2;
      return members_[next_ - 1].value;
    }
    return Look(key);
  }
  std::uint64_t Number(std::string_view key) {
    return static_cast<std::uint64_t>((*this)[key].number);
  }

 private:
  bool Is(std::size_t at, std::string_view key) const {
    return at < members_.size() && members_[at].key.data() == key.data() &&
           members_[at].key.size() == key.size();
  }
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
  if (tail.empty() || tail[0] != ' ') {
    throw "an area's number is followed by a space";
  }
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

// A number of four digits or more widens the line.
[[gnu::noinline]] void WriteWideAreaLine(ReportWriter& report, const AreaLine& line,
                                         std::uint64_t number) {
  constexpr std::size_t kWidth = 3;
  const std::string_view text(line.text.data(), line.size - 2);
  report.Text(text.substr(0, line.number_at));
  report.Unsigned(number, kWidth);
  report.Text(text.substr(line.number_at + kWidth));
  report.Text("\r\n");
}

// "  0 " to "999 ": a number below 1000 right-aligned in three columns, and
// the space that follows it on an area's first line, to be put in whole.
constexpr std::array<std::array<char, 4>, 1000> MakeAreaNumbers() {
  std::array<std::array<char, 4>, 1000> numbers{};
  for (std::size_t number = 0; number < numbers.size(); ++number) {
    const char* const tens_and_ones = &kDecimalDigitPairs[2 * (number % 100)];
    numbers[number] = {number >= 100 ? static_cast<char>('0' + number / 100) : ' ',
                       number >= 10 ? tens_and_ones[0] : ' ', tens_and_ones[1], ' '};
  }
  return numbers;
}
constexpr std::array<std::array<char, 4>, 1000> kAreaNumbers = MakeAreaNumbers();

// " * Message Area   7 * ": the number right-aligned in three columns.
inline void WriteAreaLine(ReportWriter& report, const AreaLine& line, std::uint64_t number) {
  if (number >= kAreaNumbers.size()) [[unlikely]] {
    WriteWideAreaLine(report, line, number);
    return;
  }
  char* const start = report.Reserve(AreaLine::kRoom);
  std::memcpy(start, line.text.data(), AreaLine::kRoom);
  std::memcpy(start + line.number_at, kAreaNumbers[number].data(), 4);
  report.Commit(line.size);
}

// An area block's access columns laid out once: the levels side by side on
// one line, then one line per flag letter across the columns. Only the
// levels' digits and the flags differ from area to area, so a block is the
// layout copied whole with those bytes put in.
struct AccessGrid {
  static constexpr std::size_t kMostColumns = 3;
  static constexpr std::size_t kRoom = 512;
  std::array<char, kRoom> text{};
  std::size_t size = 0;
  std::size_t count = 0;
  // A flag line's length, its CR LF included.
  std::size_t flag_line = 0;
  // Just after each column's level, right-aligned in five columns.
  std::array<std::size_t, kMostColumns> level_end{};
  // Where each column's flags of set A go; set k's are k flag lines on.
  std::array<std::size_t, kMostColumns> flags_at{};
};

template <std::size_t Count>
constexpr AccessGrid MakeAccessGrid(const std::array<AccessColumnForm, Count>& forms) {
  static_assert(Count <= AccessGrid::kMostColumns);
  constexpr std::size_t kLevelWidth = 5;
  constexpr std::string_view kFlag = " Flag : ";
  constexpr std::string_view kFlagsSpace = "        ";
  AccessGrid grid;
  grid.count = Count;
  std::size_t at = 0;
  const auto put = [&](std::string_view text) {
    for (const char c : text) {
      grid.text[at++] = c;
    }
  };
  for (std::size_t c = 0; c < Count; ++c) {
    put(forms[c].label);
    put(kFlagsSpace.substr(0, kLevelWidth));
    grid.level_end[c] = at;
  }
  put("\r\n");
  const std::size_t first_flags = at;
  for (std::size_t set = 0; set < 4; ++set) {
    const std::size_t line = at;
    for (std::size_t c = 0; c < Count; ++c) {
      put(forms[c].flag_indent);
      grid.text[at++] = static_cast<char>('A' + set);
      put(kFlag);
      if (set == 0) {
        grid.flags_at[c] = at;
      }
      put(kFlagsSpace);
    }
    put("\r\n");
    grid.flag_line = at - line;
  }
  grid.size = at;
  if (grid.size != first_flags + 4 * grid.flag_line) {
    throw "flag lines of unequal length";
  }
  return grid;
}

constexpr AccessGrid kMessageAreaGrid = MakeAccessGrid(kMessageAreaColumns);
constexpr AccessGrid kFileAreaGrid = MakeAccessGrid(kFileAreaColumns);

// The access columns of `forms`, each found by its key among the area's
// access members.
template <const AccessGrid& Grid, const auto& Forms>
void WriteAccessColumns(ReportWriter& report, EntryMembers& area) {
  char* const out = report.Reserve(Grid.size);
  std::memcpy(out, Grid.text.data(), Grid.size);
  for (std::size_t c = 0; c < Grid.count; ++c) {
    const Value& column = area[Forms[c].key];
    char* digit = out + Grid.level_end[c];
    unsigned level = column.AccessLevel();
    do {
      *--digit = static_cast<char>('0' + level % 10);
      level /= 10;
    } while (level != 0);
    for (std::size_t set = 0; set < 4; ++set) {
      std::memcpy(out + Grid.flags_at[c] + set * Grid.flag_line,
                  FlagsText(column.AccessFlags(set)).data(), 8);
    }
  }
  report.Commit(Grid.size);
}

// The text of a value that the text report shows as one stored or fixed
// piece (a text, a pattern of flags or days, a choice's words); false for a
// value whose text is made (a number, "Unknown (N)").
[[gnu::always_inline]] inline bool OnePiece(const Value& value, std::string_view& piece) {
  switch (value.kind) {
    case ValueKind::Blank:
      piece = {};
      return true;
    case ValueKind::Text:
      piece = value.text;
      return true;
    case ValueKind::Unsigned:
    case ValueKind::Signed:
    case ValueKind::Character:
    case ValueKind::Address:
    case ValueKind::Version:
    case ValueKind::Access:
      return false;
    default:
      break;
  }
  const auto code = static_cast<std::uint8_t>(value.number);
  if (value.damage == Damage::NoWord) {
    return false;
  }
  switch (value.kind) {
    case ValueKind::Flags:
      piece = FlagsText(code);
      return true;
    case ValueKind::Days:
      piece = DaysText(code);
      return true;
    default:
      break;
  }
  piece = FixedShownText(value.kind, code);
  return !piece.empty();
}

}  // namespace

void WriteValueText(ReportWriter& report, const Value& value) {
  if (std::string_view piece; OnePiece(value, piece)) {
    report.Text(piece);
    return;
  }
  switch (value.kind) {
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

// The number's digits are copied in one fixed move: what follows them is
// written over.
void TextRenderer::LabelNumberLine(std::string_view label, const DecimalText& number) {
  const std::size_t digits = number.view().size();
  char* const line = report_.Reserve(label.size() + DecimalText::kReadable + 2);
  char* const end = CopyText(line, label);
  std::memcpy(end, number.data(), DecimalText::kReadable);
  end[digits] = '\r';
  end[digits + 1] = '\n';
  report_.Commit(label.size() + digits + 2);
}

[[gnu::always_inline]] inline void TextRenderer::LabelLine(std::string_view label,
                                                           std::string_view text) {
  const std::size_t size = label.size() + text.size() + 2;
  char* const line = report_.Reserve(size);
  char* const end = CopyText(CopyText(line, label), text);
  end[0] = '\r';
  end[1] = '\n';
  report_.Commit(size);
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
  // Most values are one piece of text, laid out with the label in one move.
  const Value& value = field.value;
  switch (value.kind) {
    case ValueKind::Text:
      LabelLine(field.label, value.text);
      return;
    case ValueKind::Unsigned:
      LabelNumberLine(field.label, DecimalText(static_cast<std::uint64_t>(value.number)));
      return;
    case ValueKind::Signed:
      LabelNumberLine(field.label, DecimalText::Signed(value.number));
      return;
    case ValueKind::Access:
      report_.Text(field.label);
      AccessLines(field);
      return;
    default:
      break;
  }
  if (value.damage != Damage::NoWord) {
    if (const std::string_view fixed =
            ChoiceText(value.kind, static_cast<std::uint8_t>(value.number));
        !fixed.empty()) {
      LabelLine(field.label, fixed);
      return;
    }
  }
  report_.Text(field.label);
  WriteValueText(report_, value);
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

// A stored text, most of the lines, without a call.
[[gnu::always_inline]] inline void TextRenderer::LabelledLine(const Item& field) {
  if (field.value.kind == ValueKind::Text && !field.starts_paragraph && !field.label.empty()) {
    LabelLine(field.label, field.value.text);
  } else {
    Labelled(field);
  }
}

void TextRenderer::LabelledLines(Items fields) {
  for (const Item& field : fields) {
    LabelledLine(field);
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
      AreaBlocks<SectionForm::MessageAreas>(entries);
      return;
    case SectionForm::FileAreas:
      AreaBlocks<SectionForm::FileAreas>(entries);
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

namespace {

// What the message-area and the file-area blocks differ in.
template <SectionForm Form>
struct AreaBlockForm;
template <>
struct AreaBlockForm<SectionForm::MessageAreas> {
  static constexpr const auto& kLines = kMessageAreaLines;
  static constexpr const auto& kNumber = messages::number;
  static constexpr const auto& kInUse = messages::in_use;
};
template <>
struct AreaBlockForm<SectionForm::FileAreas> {
  static constexpr const auto& kLines = kFileAreaLines;
  static constexpr const auto& kNumber = files::number;
  static constexpr const auto& kInUse = files::in_use;
};

// Whether the entry at `at` is an area not in use and nothing more: its
// number and its in-use flag, each under its key.
template <typename Block>
bool IsUnusedArea(std::span<const Item> entries, std::size_t at) {
  constexpr std::uint32_t kItems = 4;
  if (entries[at].span != kItems || entries.size() - at < kItems) {
    return false;
  }
  // The keys are the section's constants, known by their address.
  const auto is = [](const Item& member, std::string_view key) {
    return member.key.data() == key.data() && member.key.size() == key.size();
  };
  return is(entries[at + 1], Block::kNumber) && is(entries[at + 2], Block::kInUse) &&
         entries[at + 2].value.number == 0;
}

}  // namespace

// " * Message Area   7 * ", then " - [ Unused ]" for an area not in use, or
// the area's lines: its labelled fields, then its access columns.
template <SectionForm Form>
void TextRenderer::AreaBlocks(Items entries) {
  using Block = AreaBlockForm<Form>;
  for (std::size_t at = 0; at < entries.size();) {
    // Most areas are not in use, one line each, written without a look for
    // their members.
    if (IsUnusedArea<Block>(entries, at)) {
      WriteAreaLine(report_, Block::kLines[0],
                    static_cast<std::uint64_t>(entries[at + 1].value.number));
      at += entries[at].span;
      continue;
    }
    const std::size_t after = AfterGroup(entries, at);
    AreaBlock<Form>(entries.subspan(at + 1, after - at - 2));
    at = after;
  }
}

template <SectionForm Form>
void TextRenderer::AreaBlock(Items area) {
  using Block = AreaBlockForm<Form>;
  EntryMembers members(area);
  const std::uint64_t number = members.Number(Block::kNumber);
  const bool in_use = members[Block::kInUse].number != 0;
  WriteAreaLine(report_, Block::kLines[in_use ? 1 : 0], number);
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
  if constexpr (Form == SectionForm::MessageAreas) {
    EmptyLine();
    WriteAccessColumns<kMessageAreaGrid, kMessageAreaColumns>(report_, access);
  } else {
    WriteAccessColumns<kFileAreaGrid, kFileAreaColumns>(report_, access);
    EmptyLine();
  }
  EmptyLine();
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
    const std::uint64_t number = members.Number(key::number);
    const Value& time = members[key::time];
    const Value& status = members[key::status];
    const std::uint64_t errorlevel = members.Number(key::errorlevel);
    const Value& forced = members[key::forced];
    const Value& days = members[key::days];
    const Value& trailing_text = members[key::trailing_text];
    // Most lines are two numbers and pieces of text, laid out in one go.
    EventPieces pieces;
    if (OnePiece(time, pieces[0]) && OnePiece(status, pieces[1]) && OnePiece(forced, pieces[2]) &&
        OnePiece(days, pieces[3]) && OnePiece(trailing_text, pieces[4])) [[likely]] {
      EventLine(number, errorlevel, pieces);
      return;
    }
    report_.Text("  ");
    report_.Unsigned(number, 2);
    report_.Text("        ");
    WriteValueText(report_, time);
    report_.Text("  ");
    WriteValueText(report_, status);
    report_.Text("      ");
    report_.Unsigned(errorlevel, 3);
    report_.Text("       ");
    WriteValueText(report_, forced);
    report_.Text("     ");
    WriteValueText(report_, days);
    report_.Text("  ");
    WriteValueText(report_, trailing_text);
    EndLine();
  });
}

// The line as the pieces above write it, the numbers right-aligned in two
// and three columns.
void TextRenderer::EventLine(std::uint64_t number, std::uint64_t errorlevel,
                             const EventPieces& pieces) {
  const DecimalText number_text(number);
  const DecimalText errorlevel_text(errorlevel);
  const std::string_view number_digits = number_text.view();
  const std::string_view errorlevel_digits = errorlevel_text.view();
  const std::size_t number_width = std::max<std::size_t>(2, number_digits.size());
  const std::size_t errorlevel_width = std::max<std::size_t>(3, errorlevel_digits.size());
  std::size_t size = 2 + number_width + 8 + 2 + 6 + errorlevel_width + 7 + 5 + 2 + 2;
  for (const std::string_view piece : pieces) {
    size += piece.size();
  }
  char* out = report_.Reserve(size);
  const auto put = [&out](std::string_view text) { out = CopyText(out, text); };
  const auto put_number = [&](std::string_view digits, std::size_t width) {
    out = std::fill_n(out, width - digits.size(), ' ');
    put(digits);
  };
  put("  ");
  put_number(number_digits, number_width);
  put("        ");
  put(pieces[0]);
  put("  ");
  put(pieces[1]);
  put("      ");
  put_number(errorlevel_digits, errorlevel_width);
  put("       ");
  put(pieces[2]);
  put("     ");
  put(pieces[3]);
  put("  ");
  put(pieces[4]);
  put("\r\n");
  report_.Commit(size);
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
