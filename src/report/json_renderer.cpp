#include "report/json_renderer.h"

#include <array>
#include <cstdio>
#include <span>

#include "report/formatters.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

constexpr std::string_view kGenerator = "Quillmark 1.00";
constexpr int kFormatVersion = 3;

// The head's members after `started`, in order: after a stop before them,
// each is null.
constexpr std::array<std::string_view, 4> kHeadKeys = {"ra", "raovr", "ratemp", "version_id"};

// The standard VGA palette's colour of each PC colour code.
constexpr std::array<std::string_view, 16> kRgb = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
// "A1" to "D8": flag set, then the flag's position in the text report's
// column, bit 0 first.
constexpr std::array<std::string_view, 32> kFlagNames = {
    "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8",
    "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"};

}  // namespace

namespace {

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

// The date of a day counted from 1970-01-01.
HostDate CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto day_of_era = static_cast<unsigned>(days - era * 146097);
  const unsigned year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const unsigned day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned shifted_month = (5 * day_of_year + 2) / 153;
  const unsigned day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  const unsigned month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  const std::int64_t year =
      static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// "2027-01-03T15:41:20" then `zone` ("Z", "+01:00"), as "%04d-%02d-%02dT%02d:%02d:%02d"
// writes it: laid out by hand where every field fits its width, the C
// library's formatting costing a thousand instructions a stamp.
std::string StampText(int year, int month, int day, int hour, int minute, int second,
                      std::string_view zone) {
  const auto fits = [](int value, int below) { return value >= 0 && value < below; };
  if (!fits(year, 10000) || !fits(month, 100) || !fits(day, 100) || !fits(hour, 100) ||
      !fits(minute, 100) || !fits(second, 100)) {
    char text[64];
    const int size = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month,
                                   day, hour, minute, second);
    return std::string(text, static_cast<std::size_t>(size)) + std::string(zone);
  }
  std::string text = "0000-00-00T00:00:00";
  const auto put = [&](std::size_t at, int value) {
    text[at] = static_cast<char>('0' + value / 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
  };
  put(0, year / 100);
  put(2, year % 100);
  put(5, month);
  put(8, day);
  put(11, hour);
  put(14, minute);
  put(17, second);
  text += zone;
  return text;
}

}  // namespace

std::string IsoLocalTime(const HostDate& date, const HostTime& time) {
  const int offset = time.utc_offset_minutes;
  const int magnitude = offset < 0 ? -offset : offset;
  // RFC 3339 writes an offset of whole minutes below a day; any other (POSIX
  // allows up to 24:59:59) is written as the same instant in UTC.
  if (time.utc_offset_seconds != 0 || magnitude >= 24 * 60) {
    const std::int64_t local = DaysFromCivil(date.year, static_cast<unsigned>(date.month),
                                             static_cast<unsigned>(date.day)) *
                                   86400 +
                               std::int64_t{time.hour} * 3600 + std::int64_t{time.minute} * 60 +
                               time.second;
    const std::int64_t utc = local - (std::int64_t{offset} * 60 + time.utc_offset_seconds);
    const std::int64_t days = (utc >= 0 ? utc : utc - 86399) / 86400;
    const auto seconds = static_cast<int>(utc - days * 86400);
    const HostDate day = CivilFromDays(days);
    return StampText(day.year, day.month, day.day, seconds / 3600, seconds / 60 % 60, seconds % 60,
                     "Z");
  }
  // The offset is below a day here: two digits of hours and of minutes.
  const char zone[] = {offset < 0 ? '-' : '+',
                       static_cast<char>('0' + magnitude / 60 / 10),
                       static_cast<char>('0' + magnitude / 60 % 10),
                       ':',
                       static_cast<char>('0' + magnitude % 60 / 10),
                       static_cast<char>('0' + magnitude % 60 % 10)};
  return StampText(date.year, date.month, date.day, time.hour, time.minute, time.second,
                   std::string_view(zone, sizeof zone));
}

// The names of the set bits of `bits`, in bit order, as a list.
void JsonRenderer::WriteSetNames(std::uint32_t bits, std::span<const std::string_view> names) {
  // The names go out without escaping, so they must be plain ASCII without quotes or backslashes.
  json_.PlainStringList(bits, names);
}

void JsonRenderer::WriteTextOrNull(std::string_view text) {
  if (text.empty()) {
    json_.Literal("null");
  } else {
    json_.String(text);
  }
}

void JsonRenderer::WriteUnknown(std::string_view key, std::int64_t stored) {
  // Kept first: memory running out for it leaves no null without its byte.
  unknown_.push_back({json_.depth(), key, static_cast<std::uint8_t>(stored)});
  json_.Literal("null");
}

// "unknown": {"key": byte, ...}, the bytes with no word of the innermost
// object's members.
void JsonRenderer::WriteUnknownMember() {
  const std::size_t depth = json_.depth();
  std::size_t first = unknown_.size();
  while (first > 0 && unknown_[first - 1].depth == depth) {
    --first;
  }
  json_.Member("unknown");
  json_.Open(Shape::Object);
  for (std::size_t at = first; at < unknown_.size(); ++at) {
    json_.Member(unknown_[at].key);
    json_.Number(unknown_[at].stored);
  }
  json_.Close();
  unknown_.resize(first);
}

void JsonRenderer::CloseContainer() {
  if (!unknown_.empty() && unknown_.back().depth == json_.depth()) [[unlikely]] {
    WriteUnknownMember();
  }
  json_.Close();
}

void JsonRenderer::PutValue(const Value& value, std::string_view key) {
  // The kinds a board has most of here; the rest out of line, so that this
  // stays small for the thousands of values of a full board.
  const auto code = static_cast<std::uint8_t>(value.number);
  switch (value.kind) {
    case ValueKind::Blank:
      json_.Literal("null");
      return;
    case ValueKind::Unsigned:
    case ValueKind::Signed:
      json_.Number(value.number);
      return;
    case ValueKind::Text:
      if (value.meaning != TextMeaning::Plain) [[unlikely]] {
        WriteOtherValue(value, key);
      } else {
        json_.String(value.text);
      }
      return;
    case ValueKind::Flags:
      WriteSetNames(code, std::span(kFlagNames).first(8));
      return;
    case ValueKind::Days:
      WriteSetNames(code, kDayNames);
      return;
    case ValueKind::Access:
      WriteAccess(value);
      return;
    // Yes and no as the choice words have them: 0 no, 1 yes; any byte but 0
    // yes.
    case ValueKind::YesNo:
      if (value.damage == Damage::NoWord || code > 1) {
        WriteUnknown(key, code);
      } else {
        json_.Literal(code == 1 ? "true" : "false");
      }
      return;
    case ValueKind::NonZeroYes:
      json_.Literal(code != 0 ? "true" : "false");
      return;
    default:
      WriteOtherValue(value, key);
      return;
  }
}

void JsonRenderer::WriteValue(const Value& value, std::string_view key) { PutValue(value, key); }

// The flags start at bit 16 of the number, so bit 16 is "A1", bit 24 is "B1" and bit 47 is "D8";
// the cast to 32 bits drops anything higher.
void JsonRenderer::WriteAccess(const Value& value) {
  // {"level": ..., "flags": [...]}. The four sets' bytes, A in the lowest:
  // bit 8k + i is flag i + 1 of set k.
  json_.NumberAndNames("level", value.AccessLevel(), "flags",
                       static_cast<std::uint32_t>(static_cast<std::uint64_t>(value.number) >> 16),
                       kFlagNames);
}

void JsonRenderer::WriteOtherValue(const Value& value, std::string_view key) {
  const auto code = static_cast<std::uint8_t>(value.number);
  switch (value.kind) {
    case ValueKind::Text:
      if (value.meaning == TextMeaning::HostText) {
        json_.Utf8String(value.OwnText());
        return;
      }
      {
        // {"text": "03:00", "hour": 3, "minute": 0}, both null for a text
        // that reads as no time of day.
        const std::optional<ClockTime> time = ReadTimeOfDay(value.text);
        json_.Open(Shape::Object);
        json_.Member("text");
        json_.String(value.text);
        json_.Member("hour");
        if (time) {
          json_.Number(time->hour);
        } else {
          json_.Literal("null");
        }
        json_.Member("minute");
        if (time) {
          json_.Number(time->minute);
        } else {
          json_.Literal("null");
        }
        json_.Close();
      }
      return;
    case ValueKind::Character: {
      const char c = static_cast<char>(code);
      json_.String(std::string_view(&c, 1));
      return;
    }
    case ValueKind::Address: {
      constexpr std::array<std::string_view, 4> kParts = {"zone", "net", "node", "point"};
      json_.Open(Shape::Object);
      for (std::size_t part = 0; part < kParts.size(); ++part) {
        json_.Member(kParts[part]);
        json_.Number(value.AddressPart(part));
      }
      // "zone:net/node.point", put together without a format call: a full
      // board has one per message area.
      constexpr std::array<char, 4> kAfter = {':', '/', '.', '\0'};
      std::array<char, std::size_t{4} * 21> text;
      char* out = text.data();
      for (std::size_t part = 0; part < kParts.size(); ++part) {
        out = JsonWriter::Digits(out, value.AddressPart(part));
        *out = kAfter[part];
        out += part + 1 < kParts.size() ? 1 : 0;
      }
      json_.Member("text");
      json_.PlainString(std::string_view(text.data(), static_cast<std::size_t>(out - text.data())));
      json_.Close();
      return;
    }
    case ValueKind::Version: {
      // "%u.%u" of the two parts.
      char text[2 * 20 + 1];
      char* out = JsonWriter::Digits(text, value.VersionPart(0));
      *out++ = '.';
      out = JsonWriter::Digits(out, value.VersionPart(1));
      json_.String(std::string_view(text, static_cast<std::size_t>(out - text)));
      return;
    }
    case ValueKind::Unknown:
      WriteUnknown(key, code);
      return;
    default:
      break;
  }
  const std::optional<std::string_view> word = ChoiceWord(value.kind, code);
  if (value.damage == Damage::NoWord || !word) {
    WriteUnknown(key, code);
    return;
  }
  if (value.kind == ValueKind::Colour) {
    json_.Open(Shape::Object);
    json_.Member("colour");
    json_.String(*word);
    json_.Member("code");
    json_.Number(code & 0x0F);
    json_.Member("rgb");
    json_.PlainString(kRgb[code & 0x0F]);
    json_.Member("blinking");
    json_.Literal(IsBlinking(code) ? "true" : "false");
    json_.Close();
    return;
  }
  json_.String(*word);
}

void JsonRenderer::Start(const HostDate& date, const HostTime& time, std::string_view board) {
  // Made before the document begins: memory running out for it leaves no
  // member without its value.
  const std::string started = IsoLocalTime(date, time);
  unknown_.clear();
  unknown_.reserve(64);
  unavailable_.clear();
  head_members_ = 0;
  json_.Begin();
  json_.Member("generator");
  json_.String(kGenerator);
  json_.Member("format_version");
  json_.Number(kFormatVersion);
  json_.Member("board");
  if (board.empty()) {
    json_.Literal("null");
  } else {
    json_.String(board);
  }
  json_.Member("board_path");
  if (board_path_) {
    json_.Utf8String(*board_path_);
  } else {
    json_.Literal("null");
  }
  json_.Member("board_index");
  json_.Number(static_cast<std::int64_t>(board_index_));
  json_.Member("started");
  json_.String(started);
}

void JsonRenderer::Head(std::span<const Item> fields) {
  for (const Item& field : fields) {
    json_.Member(field.key);
    PutValue(field.value, field.key);
    ++head_members_;
  }
}

void JsonRenderer::OpenSectionsObject() {
  if (!sections_open_) {
    json_.Member("sections");
    json_.Open(Shape::Object);
    sections_open_ = true;
  }
}

// Nothing of the section itself is written yet. A second heading before any body replaces the
// first, which then never appears.
void JsonRenderer::BeginSection(const SectionHeading& heading) {
  OpenSectionsObject();
  section_pending_ = true;
  pending_ = heading;
}

// Does nothing after the first call for a section, so SectionEntries can call it for each part.
void JsonRenderer::OpenPendingSection() {
  if (section_pending_) {
    section_pending_ = false;
    json_.Member(pending_.key);
    json_.Open(pending_.shape);
  }
}

// The section is null; why goes into the document's `unavailable`.
void JsonRenderer::UnavailableBody(std::string_view file, std::string_view path,
                                   std::string_view reason) {
  unavailable_.push_back({pending_.key, std::string(file), std::string(path), std::string(reason)});
  section_pending_ = false;
  json_.Member(pending_.key);
  json_.Literal("null");
}

// "unavailable": {"events": {"file": ..., "path": ..., "reason": ...}}, empty
// when --keep-going went past no file.
void JsonRenderer::WriteUnavailable() {
  json_.Member("unavailable");
  json_.Open(Shape::Object);
  for (const UnavailableSection& section : unavailable_) {
    json_.Member(section.key);
    json_.Open(Shape::Object);
    json_.Member("file");
    json_.String(section.file);
    json_.Member("path");
    json_.String(section.path);
    json_.Member("reason");
    json_.String(section.reason);
    json_.Close();
  }
  json_.Close();
}

void JsonRenderer::CloseHeadAndSections() {
  section_pending_ = false;
  if (!sections_open_) {
    for (std::size_t at = head_members_; at < kHeadKeys.size(); ++at) {
      json_.Member(kHeadKeys[at]);
      json_.Literal("null");
    }
    head_members_ = kHeadKeys.size();
  }
  OpenSectionsObject();
  while (json_.depth() > 1) {
    CloseContainer();
  }
  WriteUnavailable();
}

void JsonRenderer::SectionBody(SectionDocument& section) {
  OpenPendingSection();
  section.ForEachPart([&](std::span<const Item> items) { Members(section, items); });
  CloseContainer();
}

namespace {

// The literal of a group that is a number and a yes or no and nothing more
// (an area not in use), written in one piece; empty for any other group.
// Its group, its two members and its end.
constexpr std::uint32_t kNumberAndYesNoItems = 4;

std::string_view NumberAndYesNo(std::span<const Item> items, std::size_t at) {
  if (items[at].span != kNumberAndYesNoItems || items.size() - at < kNumberAndYesNoItems) {
    return {};
  }
  const Item& number = items[at + 1];
  const Item& yes_no = items[at + 2];
  if (number.kind != ItemKind::Field || number.value.kind != ValueKind::Unsigned ||
      yes_no.kind != ItemKind::Field || yes_no.value.kind != ValueKind::YesNo ||
      yes_no.value.damage != Damage::None) {
    return {};
  }
  // As PutValue writes a yes or no.
  switch (static_cast<std::uint8_t>(yes_no.value.number)) {
    case 0:
      return "false";
    case 1:
      return "true";
    default:
      return {};
  }
}

}  // namespace

std::size_t JsonRenderer::NumberAndYesNoObjects(std::span<const Item> items, std::size_t at) {
  for (std::string_view yes_no; !(yes_no = NumberAndYesNo(items, at)).empty();
       at += items[at].span) {
    json_.MemberNumberAndLiteral(items[at].key, items[at + 1].key, items[at + 1].value.number,
                                 items[at + 2].key, yes_no);
    if (at + items[at].span == items.size()) {
      return at + items[at].span;
    }
  }
  return at;
}

void JsonRenderer::Members(SectionDocument& section, std::span<const Item> items) {
  const Item* const end = items.data() + items.size();
  // Where the last group of a number and a yes or no may start.
  const Item* const last_small_object =
      items.size() >= kNumberAndYesNoItems ? end - (kNumberAndYesNoItems - 1) : items.data();
  for (const Item* item = items.data(); item != end; ++item) {
    switch (item->kind) {
      case ItemKind::Field:
        json_.Member(item->key);
        PutValue(item->value, item->key);
        break;
      case ItemKind::Group:
        if (item->span == kNumberAndYesNoItems && item < last_small_object &&
            item[2].value.kind == ValueKind::YesNo) {
          const auto at = static_cast<std::size_t>(item - items.data());
          if (const std::size_t after = NumberAndYesNoObjects(items, at); after != at) {
            item = items.data() + after - 1;
            break;
          }
        }
        json_.Member(item->key);
        json_.Open(Shape::Object);
        break;
      case ItemKind::List:
        json_.Member(item->key);
        json_.Open(Shape::Array);
        if (const ListEntries* entries = section.EntriesOf(*item)) {
          section.PullEntries(*entries,
                              [&](std::span<const Item> part) { Members(section, part); });
        }
        break;
      case ItemKind::End:
        CloseContainer();
        break;
    }
  }
}

void JsonRenderer::OmittedSection(const SectionHeading& heading) {
  OpenSectionsObject();
  json_.Member(heading.key);
  json_.Literal("null");
}

void JsonRenderer::Complete(const HostDate& date, const HostTime& time, int exit_code) {
  // Made first: once "stopped" is written, nothing may run out of memory.
  const std::string completed = IsoLocalTime(date, time);
  CloseHeadAndSections();
  json_.Member("stopped");
  json_.Literal("null");
  json_.Member("exit_code");
  json_.Number(exit_code);
  json_.Member("completed");
  json_.String(completed);
  json_.Finish();
  report_.Close();
}

void JsonRenderer::SaveAfterStop(const RunStop& stop) noexcept {
  // A report that cannot be written leaves nothing to close: the bytes are
  // saved as they are. So does memory running out in a report file; in JSON
  // Lines every line must be a whole document, and the close is written
  // into the report's buffer and the levels made before, with no memory of
  // its own.
  const bool report_failed =
      stop.kind == StopKind::IoError && stop.location_segment == io_site::Report;
  const bool cut = stop.kind == StopKind::OutOfMemory && layout_ != JsonLayout::Compact;
  try {
    // A stop noticed after the completion line leaves the document whole.
    const bool complete = json_.begun() && json_.depth() == 0;
    if (complete) {
      // Nothing to close.
    } else if (json_.begun() && !report_failed && !cut) {
      json_.DropUnwrittenMember();
      CloseHeadAndSections();
      json_.Member("stopped");
      json_.Open(Shape::Object);
      json_.Member("file");
      WriteTextOrNull(SiteFileName(stop.location_segment));
      json_.Member("path");
      WriteTextOrNull(stop.path);
      json_.Member("reason");
      json_.String(StopReason(stop));
      json_.Member("message");
      WriteTextOrNull(stop.message);
      json_.Member("runtime_error");
      if (stop.kind == StopKind::IoError) {
        json_.String(RuntimeErrorLine(stop).view());
      } else {
        json_.Literal("null");
      }
      json_.Close();
      json_.Member("exit_code");
      json_.Number(stop.exit_code);
      json_.Member("completed");
      json_.Literal("null");
      json_.Finish();
    } else if (json_.begun() && !report_failed) {
      json_.Emit();
    }
  } catch (...) {
    // What reached the report writer is saved all the same.
  }
  report_.SaveAfterStop();
}

}  // namespace quillmark
