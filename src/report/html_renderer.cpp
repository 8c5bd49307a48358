#include "report/html_renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/cp437.h"
#include "platform/utf8.h"
#include "report/formatters.h"
#include "report/report_keys.h"
#include "report/run_stop.h"
#include "report/stamp_text.h"

namespace quillmark {

// The columns of a listing's table: an entry's main members, each under its
// heading; the whole entry follows in a row of its own that opens.
struct ListingColumn {
  std::string_view key;
  std::string_view heading;
};

struct ListingForm {
  std::span<const ListingColumn> columns;
  // The member that says whether a place of the list holds an entry in use;
  // empty when every entry is shown.
  std::string_view in_use_key;
  // The key of the entry's number, for its row's anchor and its details.
  std::string_view number_key;
  // The anchor's stem, "message-area", and the entry's name in its
  // details, "Message area".
  std::string_view anchor;
  std::string_view entry_name;
  // Whether each entry's full detail follows its row.
  bool details = false;
};

namespace {

// A byte's text on the page: its glyph in UTF-8, or the entity of a
// character that HTML reserves; read eight bytes at a time.
struct PageGlyph {
  std::array<char, 7> bytes{};
  std::uint8_t size = 0;
};
static_assert(sizeof(PageGlyph) == 8);

std::array<PageGlyph, 256> MakePageGlyphs() {
  std::array<PageGlyph, 256> glyphs{};
  for (std::size_t byte = 0; byte < glyphs.size(); ++byte) {
    PageGlyph& glyph = glyphs[byte];
    const auto set = [&glyph](std::string_view text) {
      std::memcpy(glyph.bytes.data(), text.data(), text.size());
      glyph.size = static_cast<std::uint8_t>(text.size());
    };
    switch (byte) {
      case '&':
        set("&amp;");
        break;
      case '<':
        set("&lt;");
        break;
      case '>':
        set("&gt;");
        break;
      case '"':
        set("&quot;");
        break;
      default: {
        char* const end = PutCp437ByteAsUtf8(glyph.bytes.data(), static_cast<std::uint8_t>(byte));
        glyph.size = static_cast<std::uint8_t>(end - glyph.bytes.data());
      }
    }
  }
  return glyphs;
}

const std::array<PageGlyph, 256>& PageGlyphs() {
  static const std::array<PageGlyph, 256> glyphs = MakePageGlyphs();
  return glyphs;
}

// Whether a byte goes on the page as it is: printable ASCII that HTML does
// not reserve.
constexpr bool IsPlainByte(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F && byte != '&' && byte != '<' && byte != '>' && byte != '"';
}

// Whether any of eight bytes is not plain: most of a board's text is, and
// is copied whole once this has looked at it eight bytes at a time. Each
// test is made on the low seven bits of every byte, so no carry crosses
// into the next byte.
constexpr bool HasNonPlainByte(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kLow = kOnes * 0x7F;
  constexpr std::uint64_t kHigh = kOnes * 0x80;
  // Bit 7 of each byte set where the byte's low seven bits are zero.
  const auto zero_bytes = [](std::uint64_t x) { return ~(((x & kLow) + kLow) | x) & kHigh; };
  const std::uint64_t low = word & kLow;
  const std::uint64_t high_or_delete = (word | (low + kOnes)) & kHigh;
  const std::uint64_t control = ~(low + kOnes * 0x60) & kHigh;
  // '"' and '&' differ in bit 2 only, '<' and '>' in bit 1.
  const std::uint64_t quote_or_ampersand = zero_bytes((word & (kOnes * 0xFB)) ^ (kOnes * 0x22));
  const std::uint64_t angle = zero_bytes((word & (kOnes * 0xFD)) ^ (kOnes * 0x3C));
  return (high_or_delete | control | quote_or_ampersand | angle) != 0;
}

// Sixteen bytes at a time, as the compiler's vector types have them.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

// Where the first byte that is not plain lies, or the text's size.
std::size_t PlainPrefix(std::string_view text) {
  std::size_t at = 0;
  for (; at + 16 <= text.size(); at += 16) {
    Bytes16 bytes;
    std::memcpy(&bytes, text.data() + at, 16);
    // Below a space or from DEL up; '"' and '&' differ in bit 2 only, '<'
    // and '>' in bit 1.
    const auto not_plain =
        (bytes - 0x20 > 0x5E) | ((bytes & 0xFB) == 0x22) | ((bytes & 0xFD) == 0x3C);
    std::uint64_t halves[2];
    std::memcpy(halves, &not_plain, 16);
    if ((halves[0] | halves[1]) != 0) {
      break;
    }
  }
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    if (HasNonPlainByte(word)) {
      break;
    }
  }
  while (at < text.size() && IsPlainByte(static_cast<unsigned char>(text[at]))) {
    ++at;
  }
  return at;
}

// The sixteen colours of the PC's text modes, as the VGA shows them.
constexpr std::array<std::string_view, 16> kVgaPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

constexpr std::string_view kStyleStart = R"(<style>
:root{color-scheme:light dark;--ink:#1b1b1b;--paper:#fdfdfb;--rule:#d4d4cf;--head:#eeeee8;--link:#0b4f9c;--muted:#5b5b55}
@media (prefers-color-scheme:dark){:root{--ink:#e6e6e1;--paper:#16181b;--rule:#3a3d42;--head:#22252a;--link:#8cc4ff;--muted:#a5a5a0}}
*{box-sizing:border-box}
body{margin:0 auto;max-width:64rem;padding:1rem;font:1rem/1.45 system-ui,sans-serif;color:var(--ink);background:var(--paper);display:flex;flex-direction:column}
header{order:-2}nav{order:-1}main{order:0;min-width:0}
a{color:var(--link)}
h1{font-size:1.5rem;margin:.5rem 0}
h2{font-size:1.2rem;margin:2rem 0 .5rem;border-bottom:2px solid var(--rule)}
h2 a{text-decoration:none;color:inherit}h2 a:hover::after{content:" #";color:var(--muted)}
nav ol{columns:19rem;column-gap:3rem;padding-left:2rem}nav li{break-inside:avoid}
.stamp{color:var(--muted)}
table{border-collapse:collapse;margin:.5rem 0}
th,td{border:1px solid var(--rule);padding:.2rem .5rem;vertical-align:top;text-align:left}
thead th{background:var(--head);position:sticky;top:0}
.fields{width:100%}.fields th{width:40%;font-weight:normal}
td{font-family:ui-monospace,"Cascadia Mono","DejaVu Sans Mono",monospace;overflow-wrap:anywhere;white-space:pre-wrap}
tr.gap>*{border-top:3px double var(--rule)}
.wide{overflow-x:auto;max-width:100%}
.wide td{white-space:pre;overflow-wrap:normal}
details td{white-space:pre-wrap;overflow-wrap:anywhere}
summary{cursor:pointer;font-family:system-ui,sans-serif;color:var(--link)}
.swatch{display:inline-block;width:1.1em;height:1.1em;border:1px solid var(--ink);vertical-align:-.2em;margin-right:.4em}
.sample{padding:.1rem .6rem;font-weight:bold}
.swatch,.sample{-webkit-print-color-adjust:exact;print-color-adjust:exact}
.unavailable,.stopped{border-left:4px solid #c33;padding:.3rem .6rem}
ul.strings{list-style:none;padding:0;font-family:ui-monospace,monospace;overflow-wrap:anywhere}
@media (max-width:40rem){body{padding:.5rem}.fields th{width:auto}.fields,.fields tbody,.fields tr,.fields th,.fields td{display:block;width:100%}.fields th{border-bottom:0;font-weight:bold}}
@media print{body{max-width:none;color:#000;background:#fff}a{color:#000}thead th{position:static}tr{break-inside:avoid}nav ol{columns:2}}
)";

// "Light Cyan" from the text report's aligned name.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == ':')) {
    text.remove_suffix(1);
  }
  return text;
}

// An entry's member by key; a blank value when it has none. A key is the
// same constant in the section that made the entry, so most looks compare
// only its address.
const Value& Member(std::span<const Item> members, std::string_view key) {
  static constexpr Value kNone{};
  if (key.empty()) {
    return kNone;
  }
  for (const Item& member : members) {
    if (member.key.data() == key.data() && member.key.size() == key.size() &&
        member.kind == ItemKind::Field) {
      return member.value;
    }
  }
  for (const Item& member : members) {
    if (member.kind == ItemKind::Field && member.key == key) {
      return member.value;
    }
  }
  return kNone;
}

std::size_t AfterGroup(std::span<const Item> items, std::size_t start) {
  return std::min<std::size_t>(items.size(), start + items[start].span);
}

// Calls `entry` with the members of each entry of a list's part, without
// its Group and End; an entry that is a plain value is its own member.
template <typename Entry>
void ForEachEntry(std::span<const Item> items, Entry&& entry) {
  for (std::size_t i = 0; i < items.size();) {
    if (items[i].kind != ItemKind::Group) {
      entry(items.subspan(i, 1));
      ++i;
      continue;
    }
    const std::size_t after = AfterGroup(items, i);
    entry(items.subspan(i + 1, after - i - 2));
    i = after;
  }
}

namespace messages = report_key::messages_message_areas;
namespace files = report_key::files_file_areas;
namespace protocols = report_key::files_external_protocols;
namespace combined = report_key::messages_default_combined_settings;
namespace addresses = report_key::other_addresses;
namespace alt_keys = report_key::other_alt_function_keys;
namespace events = report_key::events;

constexpr ListingColumn kMessageAreaColumns[] = {
    {messages::number, "Area"},          {messages::name, "Name"},
    {messages::type_of_mail, "Type"},    {messages::messages_status, "Status"},
    {messages::aka_address, "AKA"},      {messages::read_security, "Read"},
    {messages::write_security, "Write"}, {messages::sysop_security, "Sysop"},
};
constexpr ListingColumn kFileAreaColumns[] = {
    {files::number, "Area"},
    {files::name, "Name"},
    {files::file_path, "Path"},
    {files::security, "Security"},
    {files::private_files_security, "Private"},
};
constexpr ListingColumn kProtocolColumns[] = {
    {protocols::number, "#"},
    {protocols::name, "Name"},
    {protocols::key, "Key"},
    {protocols::status, "Status"},
    {protocols::batch_available, "Batch"},
};
constexpr ListingColumn kCombinedColumns[] = {{combined::area, "Area"}, {combined::name, "Name"}};
constexpr ListingColumn kAddressColumns[] = {{addresses::number, "#"},
                                             {addresses::address, "Address"}};
constexpr ListingColumn kAltKeyColumns[] = {{alt_keys::number, "Alt-F"}, {alt_keys::text, "Text"}};

constexpr ListingForm kMessageAreasForm{kMessageAreaColumns, messages::in_use, messages::number,
                                        "message-area",      "Message area",   true};
constexpr ListingForm kFileAreasForm{kFileAreaColumns, files::in_use, files::number,
                                     "file-area",      "File area",   true};
constexpr ListingForm kProtocolsForm{kProtocolColumns,    {},  protocols::number, "protocol",
                                     "External protocol", true};
constexpr ListingForm kCombinedForm{kCombinedColumns, {}, {}, {}, {}, false};
constexpr ListingForm kAddressesForm{kAddressColumns, {}, {}, {}, {}, false};
constexpr ListingForm kAltKeysForm{kAltKeyColumns, {}, {}, {}, {}, false};

constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};

}  // namespace

void HtmlRenderer::Open(std::string_view start_tag, std::string_view end_tag) {
  report_.Text(start_tag);
  closers_.push_back(end_tag);
}

void HtmlRenderer::CloseTo(std::size_t depth) {
  while (closers_.size() > depth) {
    report_.Text(closers_.back());
    closers_.pop_back();
  }
}

void HtmlRenderer::Cp437(std::string_view text) {
  const std::size_t plain = PlainPrefix(text);
  if (plain == text.size()) {
    report_.Text(text);
    return;
  }
  const std::array<PageGlyph, 256>& glyphs = PageGlyphs();
  char* const start = report_.Reserve(plain + (text.size() - plain) * 6 + sizeof(PageGlyph));
  char* out = CopyText(start, text.substr(0, plain));
  for (const char c : text.substr(plain)) {
    const PageGlyph& glyph = glyphs[static_cast<unsigned char>(c)];
    std::memcpy(out, &glyph, sizeof glyph);
    out += glyph.size;
  }
  report_.Commit(static_cast<std::size_t>(out - start));
}

// The host's text: a character that HTML reserves as its entity, a control
// character as its code page 437 glyph, and a byte that is not UTF-8 as
// the code page's glyph too, since such text is most likely code page 437.
void HtmlRenderer::HostText(std::string_view text) {
  const std::array<PageGlyph, 256>& glyphs = PageGlyphs();
  std::size_t plain = 0;
  const auto flush_plain = [&](std::size_t end) { report_.Text(text.substr(plain, end - plain)); };
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> point = DecodeUtf8(text, at);
    const bool reserved = point && (*point == '&' || *point == '<' || *point == '>' ||
                                    *point == '"' || *point < 0x20 || *point == 0x7F);
    const bool c1 = point && *point >= 0x80 && *point < 0xA0;
    if (point && !reserved && !c1) {
      continue;
    }
    flush_plain(start);
    plain = at;
    if (c1) {
      report_.Char('?');
    } else {
      const PageGlyph& glyph = glyphs[static_cast<unsigned char>(text[start])];
      report_.Text(std::string_view(glyph.bytes.data(), glyph.size));
    }
  }
  flush_plain(text.size());
}

// A label is a literal of the section tables, text the program holds for
// the whole run, and a board has thousands of labelled lines of a few
// dozen labels: each label is trimmed and looked at once, and known by its
// address after that.
// The digits written straight into the report: a page has a number or
// two in every row.
void HtmlRenderer::Decimal(std::uint64_t value) {
  std::size_t digits = 1;
  for (std::uint64_t rest = value; rest >= 10; rest /= 10) {
    ++digits;
  }
  char* const out = report_.Reserve(digits);
  for (std::size_t at = digits; at-- > 0; value /= 10) {
    out[at] = static_cast<char>('0' + value % 10);
  }
  report_.Commit(digits);
}

void HtmlRenderer::Label(std::string_view label) {
  const auto address = reinterpret_cast<std::uintptr_t>(label.data());
  KnownLabel& known = known_labels_[(address >> 3 ^ address >> 11) % known_labels_.size()];
  if (known.data != label.data() || known.size != label.size()) {
    const std::string_view trimmed = Trimmed(label);
    known = {label.data(), label.size(), trimmed, PlainPrefix(trimmed) == trimmed.size()};
  }
  if (known.plain) {
    report_.Text(known.trimmed);
  } else {
    Cp437(known.trimmed);
  }
}

void HtmlRenderer::Stamp(std::string_view label, const HostDate& date, const HostTime& time) {
  const int offset = time.utc_offset_minutes;
  const int magnitude = offset < 0 ? -offset : offset;
  std::array<char, 64> iso{};
  const int size =
      std::snprintf(iso.data(), iso.size(), "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.year,
                    date.month, date.day, time.hour, time.minute, time.second,
                    offset < 0 ? '-' : '+', magnitude / 60 % 100, magnitude % 60);
  report_.Text("<p class=\"stamp\">");
  Cp437(Trimmed(label));
  report_.Text(" <time datetime=\"");
  // snprintf gives the length it would have written; the stamp is cut to
  // the room there is.
  const std::size_t written =
      size > 0 ? std::min(static_cast<std::size_t>(size), iso.size() - 1) : 0;
  report_.Text(std::string_view(iso.data(), written));
  report_.Text("\">");
  Cp437(Trimmed(StampTimeText(time)));
  report_.Text(" on ");
  Cp437(Trimmed(StampDateText(date)));
  report_.Text("</time></p>\n");
}

void HtmlRenderer::Start(const HostDate& date, const HostTime& time, std::string_view board) {
  started_ = true;
  // Every text is escaped, NUL included (the glyph of NUL is a space).
  report_.HoldsNoNul();
  report_.Text(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"Quillmark 1.00\">\n<title>");
  if (board.empty()) {
    report_.Text("RemoteAccess configuration");
  } else {
    HostText(board);
    report_.Text(" \xE2\x80\x94 RemoteAccess configuration");
  }
  report_.Text("</title>\n");
  report_.Text(kStyleStart);
  for (std::size_t colour = 0; colour < kVgaPalette.size(); ++colour) {
    report_.Text(".c");
    Decimal(colour);
    report_.Text("{background:");
    report_.Text(kVgaPalette[colour]);
    report_.Text("}.f");
    Decimal(colour);
    report_.Text("{color:");
    report_.Text(kVgaPalette[colour]);
    report_.Text("}");
  }
  report_.Text("\n</style>\n</head>\n");
  Open("<body>\n", "</body>\n</html>\n");
  report_.Text("<header>\n<h1>RemoteAccess 1.0x Quillmark 1.00</h1>\n");
  if (!board.empty()) {
    report_.Text("<p>Board <code>");
    HostText(board);
    report_.Text("</code></p>\n");
  }
  Stamp(kStartedLabel, date, time);
  report_.Text("</header>\n");
  Open("<main>\n", "</main>\n");
}

void HtmlRenderer::Head(std::span<const Item> fields) {
  if (!head_open_) {
    head_open_ = true;
    head_depth_ = closers_.size();
    Open("<table class=\"fields\" id=\"head\">\n", "</table>\n");
  }
  for (const Item& field : fields) {
    report_.Text("<tr><th>");
    // A setting that is not set has its whole line as its label.
    if (field.value.kind == ValueKind::Blank) {
      const std::string_view line = Trimmed(field.label);
      const std::size_t colon = line.find(" : ");
      Cp437(Trimmed(line.substr(0, colon)));
      report_.Text("</th><td>");
      if (colon != std::string_view::npos) {
        Cp437(Trimmed(line.substr(colon + 3)));
      }
    } else {
      Label(field.label);
      report_.Text("</th><td>");
      // The environment's text.
      if (field.value.kind == ValueKind::Text) {
        HostText(field.value.text);
      } else {
        PutValue(field.value);
      }
    }
    report_.Text("</td></tr>\n");
  }
}

void HtmlRenderer::CloseSection() {
  if (head_open_) {
    CloseTo(head_depth_);
    head_open_ = false;
  }
  if (section_open_) {
    CloseTo(section_depth_);
    section_open_ = false;
  }
}

void HtmlRenderer::BeginSection(const SectionHeading& heading) {
  CloseSection();
  const std::string_view title = Trimmed(heading.title);
  contents_.emplace_back(heading.key, title);
  section_open_ = true;
  section_depth_ = closers_.size();
  report_.Text("<section id=\"");
  report_.Text(heading.key);
  Open("\">\n", "</section>\n");
  report_.Text("<h2><a href=\"#");
  report_.Text(heading.key);
  report_.Text("\">");
  Cp437(title);
  report_.Text("</a></h2>\n");
}

void HtmlRenderer::UnavailableBody(std::string_view file, std::string_view /*path*/,
                                   std::string_view reason) {
  report_.Text("<p class=\"unavailable\">");
  Cp437(file);
  report_.Text(" could not be read: ");
  Cp437(reason);
  report_.Text("</p>\n");
  CloseSection();
}

void HtmlRenderer::SectionBody(SectionDocument& section) {
  switch (section.heading().form) {
    case SectionForm::Labelled:
      LabelledTable(section.items());
      break;
    case SectionForm::MessageAreas:
      Listing(section, kMessageAreasForm);
      break;
    case SectionForm::FileAreas:
      Listing(section, kFileAreasForm);
      break;
    case SectionForm::DefaultCombined:
      Listing(section, kCombinedForm);
      break;
    case SectionForm::ExternalProtocols:
      Listing(section, kProtocolsForm);
      break;
    case SectionForm::Events:
      Events(section);
      break;
    case SectionForm::Addresses:
      Listing(section, kAddressesForm);
      break;
    case SectionForm::AltFunctionKeys:
      Listing(section, kAltKeysForm);
      break;
    case SectionForm::Environment:
      Environment(section);
      break;
  }
  CloseSection();
}

void HtmlRenderer::LabelledRows(Items fields) {
  for (const Item& field : fields) {
    if (field.kind != ItemKind::Field || field.label.empty()) {
      continue;
    }
    report_.Text(field.starts_paragraph ? "<tr class=\"gap\"><th>" : "<tr><th>");
    Label(field.label);
    report_.Text("</th><td>");
    PutValue(field.value);
    report_.Text("</td></tr>\n");
    // A foreground and the background after it: a sample of the pair.
    if (field.value.kind != ValueKind::Colour) {
      pending_foreground_ = -1;
      continue;
    }
    const int colour = static_cast<int>(field.value.number & 0x0F);
    if (pending_foreground_ < 0) {
      pending_foreground_ = field.value.damage == Damage::None ? colour : -1;
      continue;
    }
    if (field.value.damage == Damage::None) {
      report_.Text("<tr><th>Sample</th><td><span class=\"sample c");
      Decimal(static_cast<std::uint64_t>(colour));
      report_.Text(" f");
      Decimal(static_cast<std::uint64_t>(pending_foreground_));
      report_.Text("\">");
      Cp437(*ChoiceWord(ValueKind::Colour, static_cast<std::uint8_t>(pending_foreground_)));
      report_.Text(" on ");
      Cp437(*ChoiceWord(ValueKind::Colour, static_cast<std::uint8_t>(colour)));
      report_.Text("</span></td></tr>\n");
    }
    pending_foreground_ = -1;
  }
}

void HtmlRenderer::LabelledTable(Items fields) {
  pending_foreground_ = -1;
  const std::size_t depth = closers_.size();
  Open("<table class=\"fields\">\n", "</table>\n");
  LabelledRows(fields);
  CloseTo(depth);
}

void HtmlRenderer::PutColour(const Value& value) {
  const auto code = static_cast<std::uint8_t>(value.number);
  report_.Text("<span class=\"swatch c");
  Decimal(code & 0x0Fu);
  // A no-break space: an empty element would be dropped by some tools.
  report_.Text("\">\xC2\xA0</span>");
  Cp437(*ChoiceWord(ValueKind::Colour, code));
  if (IsBlinking(code)) {
    report_.Text(", blinking");
  }
}

// The level, then each flag set on a line of its own.
void HtmlRenderer::PutAccess(const Value& value) {
  Decimal(value.AccessLevel());
  constexpr std::array<std::string_view, 4> kSets = {"\nA ", "\nB ", "\nC ", "\nD "};
  for (std::size_t set = 0; set < kSets.size(); ++set) {
    report_.Text(kSets[set]);
    report_.Text(FlagsText(value.AccessFlags(set)));
  }
}

void HtmlRenderer::PutValue(const Value& value) {
  const auto code = static_cast<std::uint8_t>(value.number);
  switch (value.kind) {
    case ValueKind::Blank:
      return;
    case ValueKind::Unsigned:
      Decimal(static_cast<std::uint64_t>(value.number));
      return;
    case ValueKind::Signed:
      if (value.number < 0) {
        report_.Char('-');
      }
      Decimal(value.number < 0 ? 0 - static_cast<std::uint64_t>(value.number)
                               : static_cast<std::uint64_t>(value.number));
      return;
    case ValueKind::Text:
      Cp437(value.text);
      return;
    case ValueKind::Character: {
      const char c = static_cast<char>(code);
      Cp437(std::string_view(&c, 1));
      return;
    }
    case ValueKind::Address:
      Decimal(value.AddressPart(0));
      report_.Char(':');
      Decimal(value.AddressPart(1));
      report_.Char('/');
      Decimal(value.AddressPart(2));
      report_.Char('.');
      Decimal(value.AddressPart(3));
      return;
    case ValueKind::Version:
      Decimal(value.VersionPart(0));
      report_.Char('.');
      Decimal(value.VersionPart(1));
      return;
    case ValueKind::Access:
      PutAccess(value);
      return;
    case ValueKind::Flags:
      report_.Text(FlagsText(code));
      return;
    case ValueKind::Days:
      report_.Text(DaysText(code));
      return;
    default:
      break;
  }
  const std::optional<std::string_view> word = ChoiceWord(value.kind, code);
  if (value.damage == Damage::NoWord || value.kind == ValueKind::Unknown || !word) {
    report_.Text(UnknownValueText(code));
    return;
  }
  if (value.kind == ValueKind::Colour) {
    PutColour(value);
    return;
  }
  Cp437(*word);
}

void HtmlRenderer::Listing(SectionDocument& section, const ListingForm& form) {
  const std::size_t depth = closers_.size();
  Open("<div class=\"wide\"><table class=\"listing\">\n", "</table></div>\n");
  report_.Text("<thead><tr>");
  for (const ListingColumn& column : form.columns) {
    report_.Text("<th scope=\"col\">");
    report_.Text(column.heading);
    report_.Text("</th>");
  }
  report_.Text("</tr></thead>\n");
  Open("<tbody>\n", "</tbody>\n");
  section.ForEachPart([&](Items part) { ListingEntries(part, form); });
  CloseTo(depth);
}

void HtmlRenderer::ListingEntries(Items entries, const ListingForm& form) {
  ForEachEntry(entries, [&](Items members) {
    if (!form.in_use_key.empty() && Member(members, form.in_use_key).number == 0) {
      return;
    }
    const Value& number = Member(members, form.number_key);
    if (form.anchor.empty()) {
      report_.Text("<tr>");
    } else {
      report_.Text("<tr id=\"");
      report_.Text(form.anchor);
      report_.Char('-');
      Decimal(static_cast<std::uint64_t>(number.number));
      report_.Text("\">");
    }
    for (const ListingColumn& column : form.columns) {
      const Value& value = Member(members, column.key);
      report_.Text("<td>");
      // An access level in a column: the flags are in the details.
      if (value.kind == ValueKind::Access) {
        Decimal(value.AccessLevel());
      } else {
        PutValue(value);
      }
      report_.Text("</td>");
    }
    report_.Text("</tr>\n");
    if (!form.details) {
      return;
    }
    report_.Text(R"(<tr class="detail"><td colspan=")");
    Decimal(form.columns.size());
    report_.Text("\"><details><summary>");
    report_.Text(form.entry_name);
    report_.Char(' ');
    Decimal(static_cast<std::uint64_t>(number.number));
    report_.Text(" in full</summary><table class=\"fields\">\n");
    LabelledRows(members);
    report_.Text("</table></details></td></tr>\n");
  });
}

// The events as a week: an event's columns, then a mark under each day it
// runs on.
void HtmlRenderer::Events(SectionDocument& section) {
  const std::size_t depth = closers_.size();
  Open("<div class=\"wide\"><table class=\"listing week\">\n", "</table></div>\n");
  report_.Text(
      "<thead><tr><th scope=\"col\">Event</th><th scope=\"col\">Time</th><th "
      "scope=\"col\">Status</th><th scope=\"col\">Errorlevel</th><th scope=\"col\">Forced</th>");
  for (const std::string_view day : kDayNames) {
    report_.Text("<th scope=\"col\">");
    report_.Text(day);
    report_.Text("</th>");
  }
  report_.Text("<th scope=\"col\">After the days</th></tr></thead>\n");
  Open("<tbody>\n", "</tbody>\n");
  section.ForEachPart([&](Items part) {
    ForEachEntry(part, [&](Items event) {
      report_.Text("<tr id=\"event-");
      Decimal(static_cast<std::uint64_t>(Member(event, events::number).number));
      report_.Text("\">");
      for (const std::string_view key :
           {std::string_view(events::number), std::string_view(events::time),
            std::string_view(events::status), std::string_view(events::errorlevel),
            std::string_view(events::forced)}) {
        report_.Text("<td>");
        PutValue(Member(event, key));
        report_.Text("</td>");
      }
      const auto days = static_cast<std::uint8_t>(Member(event, events::days).number);
      for (std::size_t day = 0; day < kDayNames.size(); ++day) {
        // U+25CF, a black circle.
        report_.Text((days >> day & 1) != 0 ? "<td>\xE2\x97\x8F</td>" : "<td></td>");
      }
      report_.Text("<td>");
      PutValue(Member(event, events::trailing_text));
      report_.Text("</td></tr>\n");
    });
  });
  CloseTo(depth);
}

// The strings, one an item, then the versions.
void HtmlRenderer::Environment(SectionDocument& section) {
  const Items items = section.items();
  const std::size_t depth = closers_.size();
  Open("<ul class=\"strings\">\n", "</ul>\n");
  const auto string_item = [this](const Item& string) {
    report_.Text("<li>");
    if (string.value.kind == ValueKind::Text) {
      HostText(string.value.text);
    } else {
      PutValue(string.value);
    }
    report_.Text("</li>\n");
  };
  for (std::size_t i = 0; i < items.size(); i += items[i].span) {
    const Item& item = items[i];
    if (item.kind != ItemKind::List) {
      continue;
    }
    if (const ListEntries* entries = section.EntriesOf(item)) {
      section.PullEntries(*entries, [&](Items strings) {
        for (const Item& string : strings) {
          string_item(string);
        }
      });
    }
    for (const Item& string : items.subspan(i + 1, AfterGroup(items, i) - i - 2)) {
      string_item(string);
    }
  }
  CloseTo(depth);
  Open("<table class=\"fields\">\n", "</table>\n");
  for (std::size_t i = 0; i < items.size(); i += items[i].span) {
    if (items[i].kind == ItemKind::Field) {
      LabelledRows(items.subspan(i, 1));
    }
  }
  CloseTo(depth);
}

void HtmlRenderer::Contents() {
  report_.Text("<nav id=\"contents\">\n<h2>Contents</h2>\n<ol>\n");
  for (const auto& [key, title] : contents_) {
    report_.Text("<li><a href=\"#");
    report_.Text(key);
    report_.Text("\">");
    Cp437(title);
    report_.Text("</a></li>\n");
  }
  report_.Text("</ol>\n</nav>\n");
}

void HtmlRenderer::Complete(const HostDate& date, const HostTime& time, int /*exit_code*/) {
  CloseSection();
  Stamp(kCompletedLabel, date, time);
  CloseTo(1);  // main
  Contents();
  CloseTo(0);
  report_.Close();
}

void HtmlRenderer::SaveAfterStop(const RunStop& stop) noexcept {
  // A report that cannot be written, or memory that ran out in the middle
  // of a line, leaves the bytes as they are.
  const bool report_failed =
      stop.kind == StopKind::IoError && stop.location_segment == io_site::Report;
  try {
    if (started_ && !closers_.empty() && !report_failed && stop.kind != StopKind::OutOfMemory) {
      CloseTo(head_open_ ? head_depth_ : section_open_ ? section_depth_ : closers_.size());
      head_open_ = false;
      section_open_ = false;
      report_.Text("<p class=\"stopped\">The run stopped: ");
      const std::string_view file = SiteFileName(stop.location_segment);
      if (!file.empty()) {
        Cp437(file);
        report_.Text(", ");
      }
      HostText(StopReason(stop));
      report_.Text("</p>\n");
      CloseTo(1);
      Contents();
      CloseTo(0);
    }
  } catch (...) {
    // What reached the report writer is saved all the same.
  }
  report_.SaveAfterStop();
}

}  // namespace quillmark
