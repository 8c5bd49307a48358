/*
 * Works out a zone's UTC offset at a given instant from the bytes of a TZif file, and turns a
 * count of seconds into a calendar date. ZoneFileOffset steps through the headers and data with
 * BigEndian, searches for the last transition at or before the instant, and passes times past the
 * final one to ZoneRuleOffset with the footer's rule. That function parses the rule with
 * RuleReader, converts its two yearly changes to UTC seconds and sees between which of them the
 * instant lies. No state is kept between calls, and refused input comes back as an empty optional.
 */
#include "platform/posix/zone_file.h"

#include <algorithm>
#include <cstddef>

namespace quillmark {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to the given date of the proleptic Gregorian
// calendar (after H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February count as the end of the year before, so a leap day is the last day of its
  // year and shifts no later month.
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are moved down first: year -1 gives -400 /
  // 400 = -1, which keeps year_of_era within 0..399.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 0
  // for March, 31 for April, 61 for May.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01, so the
  // latter gives 0.
  return era * 146097 + day_of_era - 719468;
}

bool IsLeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(std::int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `month` must be 1..12, as it indexes the table; ReadChangeDay has checked that range for the
  // rules that get here.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Rounds down for a positive divisor, where plain division would round toward zero: -1 / 86400 is
// 0, and since 0 > -1 the result becomes -1.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

// A POSIX TZ rule's parts, read from the front of `text`.
class RuleReader {
 public:
  explicit RuleReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return text_.empty(); }
  // Consumes the character only on a match, so a caller can try an optional part and go on from
  // the same place.
  bool Take(char c) {
    if (!text_.empty() && text_.front() == c) {
      text_.remove_prefix(1);
      return true;
    }
    return false;
  }

  // "CET" or "<+0530>".
  bool Name() {
    if (Take('<')) {
      const std::size_t close = text_.find('>');
      if (close == std::string_view::npos) {
        return false;
      }
      text_.remove_prefix(close + 1);
      return true;
    }
    // Names are only stepped over, never kept. An unquoted one ends at the first character that is
    // not a letter, which leaves the sign or digit of the offset in place.
    std::size_t length = 0;
    while (length < text_.size() && ((text_[length] >= 'A' && text_[length] <= 'Z') ||
                                     (text_[length] >= 'a' && text_[length] <= 'z'))) {
      ++length;
    }
    text_.remove_prefix(length);
    return length >= 3;
  }

  // Takes at most three digits, so the value cannot overflow; a fourth digit stays in the text for
  // the next step to meet. `value` is overwritten even when the result is false.
  bool Number(int& value, int most) {
    int digits = 0;
    value = 0;
    while (!text_.empty() && text_.front() >= '0' && text_.front() <= '9' && digits < 3) {
      value = value * 10 + (text_.front() - '0');
      text_.remove_prefix(1);
      ++digits;
    }
    return digits > 0 && value <= most;
  }

  // [+-]hh[:mm[:ss]] in seconds; hours up to `most_hours`.
  bool Duration(std::int32_t& seconds, int most_hours) {
    // The sign is taken first because it covers the whole duration: "-3:30" is -(3 * 3600 + 30 *
    // 60) = -12600, not -3 hours plus 30 minutes.
    const bool negative = Take('-');
    if (!negative) {
      Take('+');
    }
    int hours = 0;
    int minutes = 0;
    int secs = 0;
    if (!Number(hours, most_hours)) {
      return false;
    }
    // Once a colon is taken, digits must follow, so "5:" fails while "5" alone is complete.
    if (Take(':') && (!Number(minutes, 59) || (Take(':') && !Number(secs, 59)))) {
      return false;
    }
    seconds = (hours * 3600 + minutes * 60 + secs) * (negative ? -1 : 1);
    return true;
  }

 private:
  std::string_view text_;
};

// `kind` decides which of the other fields count; `time` holds for every kind and stays at 02:00
// when the rule names no time.
struct ChangeDay {
  char kind = 'M';  // 'J' day 1..365 without 29 February, 'D' day 0..365, 'M' month.week.day
  int day = 0;
  int month = 0;
  int week = 0;
  int weekday = 0;
  std::int32_t time = 7200;  // local time of day of the change
};

bool ReadChangeDay(RuleReader& reader, ChangeDay& change) {
  bool ok = false;
  if (reader.Take('J')) {
    change.kind = 'J';
    ok = reader.Number(change.day, 365) && change.day >= 1;
  } else if (reader.Take('M')) {
    change.kind = 'M';
    ok = reader.Number(change.month, 12) && change.month >= 1 && reader.Take('.') &&
         reader.Number(change.week, 5) && change.week >= 1 && reader.Take('.') &&
         reader.Number(change.weekday, 6);
  } else {
    change.kind = 'D';
    ok = reader.Number(change.day, 365);
  }
  if (ok && reader.Take('/')) {
    // The time may be negative or run to 167 hours, so a change can fall some days before or after
    // the day named.
    ok = reader.Duration(change.time, 167);
  }
  return ok;
}

// The UTC second at which `change` falls in `year`, in a zone `offset`
// seconds east of UTC before it.
std::int64_t ChangeInstant(const ChangeDay& change, std::int64_t year, std::int32_t offset) {
  std::int64_t day = 0;
  if (change.kind == 'J') {
    // Day 60 is 1 March in every year, so from there on a leap year needs one day more to step
    // over 29 February.
    day =
        DaysFromCivil(year, 1, 1) + change.day - 1 + (IsLeapYear(year) && change.day >= 60 ? 1 : 0);
  } else if (change.kind == 'D') {
    // This form counts from 0 and includes 29 February, so no leap correction applies.
    day = DaysFromCivil(year, 1, 1) + change.day;
  } else {
    const std::int64_t first = DaysFromCivil(year, change.month, 1);
    // 1970-01-01 was a Thursday (day 4, Sunday being 0).
    const std::int64_t first_weekday = ((first + 4) % 7 + 7) % 7;
    // Goes to the first such weekday of the month, then on by whole weeks. For M10.5.0 in 2024, 1
    // October is a Tuesday (2), so the first Sunday is the 6th and four weeks on is 3 November.
    day = first + (change.weekday - first_weekday + 7) % 7 +
          7 * static_cast<std::int64_t>(change.week - 1);
    const std::int64_t last = first + DaysInMonth(year, change.month) - 1;
    // Week 5 means the last such weekday, so a day beyond the month steps back: 3 November becomes
    // 27 October.
    while (day > last) {
      day -= 7;
    }
  }
  // Subtracting the offset turns local time into UTC: 02:00 in a zone 3600 seconds east is 01:00
  // UTC.
  return day * kSecondsPerDay + change.time - offset;
}

// A read position over the file's bytes. Read, Skip and Unsigned check no bounds, so Has must have
// covered the bytes first; it also keeps position_ within the size, without which its own
// subtraction would wrap.
class BigEndian {
 public:
  explicit BigEndian(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Has(std::uint64_t count) const { return count <= bytes_.size() - position_; }
  std::size_t position() const { return position_; }
  void Skip(std::size_t count) { position_ += count; }
  // Reads at an absolute place and leaves the position alone, which lets the search jump about in
  // the tables.
  std::uint64_t Unsigned(std::size_t at, std::size_t size) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      value = value << 8 | bytes_[at + i];
    }
    return value;
  }
  std::uint64_t Read(std::size_t size) {
    const std::uint64_t value = Unsigned(position_, size);
    position_ += size;
    return value;
  }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

struct ZoneHeader {
  char version = 0;
  std::uint32_t ut_count = 0;
  std::uint32_t std_count = 0;
  std::uint32_t leap_count = 0;
  std::uint32_t time_count = 0;
  std::uint32_t type_count = 0;
  std::uint32_t char_count = 0;
};

bool ReadHeader(BigEndian& in, ZoneHeader& header) {
  // The header is 4 + 1 + 15 + 6 * 4 = 44 bytes, so this one test covers all the reads below.
  if (!in.Has(44) || in.Read(4) != 0x545A6966) {  // "TZif"
    return false;
  }
  header.version = static_cast<char>(in.Read(1));
  in.Skip(15);
  header.ut_count = static_cast<std::uint32_t>(in.Read(4));
  header.std_count = static_cast<std::uint32_t>(in.Read(4));
  header.leap_count = static_cast<std::uint32_t>(in.Read(4));
  header.time_count = static_cast<std::uint32_t>(in.Read(4));
  header.type_count = static_cast<std::uint32_t>(in.Read(4));
  header.char_count = static_cast<std::uint32_t>(in.Read(4));
  // A transition names its type in one byte, so more than 256 could not be reached, and with none
  // there would be no offset to give.
  return header.type_count >= 1 && header.type_count <= 256;
}

// The rule after the second block: empty when the file gives none,
// nothing when it is cut short.
std::optional<std::string_view> Footer(std::span<const std::uint8_t> rest) {
  if (rest.empty()) {
    return std::string_view{};
  }
  // The search starts behind the opening newline, so it finds the closing one; "\n\n" gives an
  // empty rule. The returned view points into the file's bytes and lives no longer than they do.
  const auto close = std::find(rest.begin() + 1, rest.end(), '\n');
  if (rest.front() != '\n' || close == rest.end()) {
    return std::nullopt;
  }
  return std::string_view(reinterpret_cast<const char*>(rest.data()) + 1,
                          static_cast<std::size_t>(close - rest.begin() - 1));
}

// The sum is done in 64 bits, so large 32-bit counts cannot wrap it. Each transition takes a time
// and a one-byte type index, each type six bytes.
std::uint64_t DataSize(const ZoneHeader& header, std::uint64_t time_size) {
  return header.time_count * (time_size + 1) + header.type_count * 6ULL + header.char_count +
         header.leap_count * (time_size + 4) + header.std_count + header.ut_count;
}

}  // namespace

std::optional<std::int32_t> ZoneRuleOffset(std::string_view rule, std::int64_t utc_seconds) {
  RuleReader reader(rule);
  std::int32_t standard = 0;
  if (!reader.Name() || !reader.Duration(standard, 24)) {
    return std::nullopt;
  }
  // POSIX counts hours west of UTC.
  standard = -standard;
  if (reader.AtEnd()) {
    return standard;
  }
  // Daylight time is an hour ahead of standard unless the rule gives its own offset.
  std::int32_t daylight = standard + 3600;
  if (!reader.Name()) {
    return std::nullopt;
  }
  // A comma right after the name keeps that default. Anything else must be an explicit offset
  // followed by its own comma.
  if (!reader.AtEnd() && !reader.Take(',')) {
    if (!reader.Duration(daylight, 24) || !reader.Take(',')) {
      return std::nullopt;
    }
    daylight = -daylight;
  } else if (reader.AtEnd()) {
    return std::nullopt;  // the C library's default changes
  }
  ChangeDay start;
  ChangeDay end;
  if (!ReadChangeDay(reader, start) || !reader.Take(',') || !ReadChangeDay(reader, end) ||
      !reader.AtEnd()) {
    return std::nullopt;
  }
  // The changes of the year the time falls in by UTC, as the C library
  // takes them.
  const std::int64_t year = CivilFromSeconds(utc_seconds).year;
  // Each change is written in the local time in force before it, so the start uses the standard
  // offset and the end the daylight one. For "CET-1CEST,M3.5.0,M10.5.0/3" both come out at 01:00
  // UTC.
  const std::int64_t starts = ChangeInstant(start, year, standard);
  const std::int64_t ends = ChangeInstant(end, year, daylight);
  // Where the start comes later in the year than the end, as in the southern hemisphere, daylight
  // time runs over New Year and is whatever lies outside the standard stretch.
  const bool in_daylight = starts < ends ? utc_seconds >= starts && utc_seconds < ends
                                         : !(utc_seconds >= ends && utc_seconds < starts);
  return in_daylight ? daylight : standard;
}

std::optional<std::int32_t> ZoneFileOffset(std::span<const std::uint8_t> file,
                                           std::int64_t utc_seconds) {
  BigEndian in(file);
  ZoneHeader header;
  if (!ReadHeader(in, header)) {
    return std::nullopt;
  }
  std::size_t time_size = 4;
  if (header.version >= '2') {
    // The first block's 32-bit times are for older readers; the second
    // block has 64-bit times and a rule for the times after its last.
    const std::uint64_t skipped = DataSize(header, 4);
    if (!in.Has(skipped)) {
      return std::nullopt;
    }
    in.Skip(skipped);
    // The second header replaces the first one's counts, so everything below describes the 64-bit
    // block.
    if (!ReadHeader(in, header)) {
      return std::nullopt;
    }
    time_size = 8;
  }
  // Leap seconds shift the count itself: left to the C library.
  if (header.leap_count != 0 || !in.Has(DataSize(header, time_size))) {
    return std::nullopt;
  }
  // The size test above covers the whole block, so the tables can be read without further checks.
  // Only the type indices, being file data themselves, still need one.
  const std::size_t times = in.position();
  const std::size_t indices = times + header.time_count * time_size;
  const std::size_t types = indices + header.time_count;
  const std::size_t after = in.position() + DataSize(header, time_size);
  // 32-bit times are sign-extended, so 0xFFFFFFFF is one second before 1970 and not a time in
  // 2106.
  const auto transition = [&](std::size_t i) {
    const std::uint64_t raw = in.Unsigned(times + i * time_size, time_size);
    return time_size == 8 ? static_cast<std::int64_t>(raw)
                          : static_cast<std::int64_t>(static_cast<std::int32_t>(raw));
  };
  const auto type_offset = [&](std::size_t type) -> std::optional<std::int32_t> {
    if (type >= header.type_count) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(in.Unsigned(types + type * 6, 4));
  };
  std::string_view rule;
  // The footer is checked before any lookup, so a file cut short there is refused even for times
  // that would not need its rule.
  if (time_size == 8) {
    const std::optional<std::string_view> footer = Footer(file.subspan(after));
    if (!footer) {
      return std::nullopt;
    }
    rule = *footer;
  }
  if (header.time_count == 0 || utc_seconds < transition(0)) {
    // As the C library has it: the first type that is not daylight time.
    std::size_t type = 0;
    while (type < header.type_count && in.bytes()[types + type * 6 + 4] != 0) {
      ++type;
    }
    return type_offset(type == header.type_count ? 0 : type);
  }
  // The last transition at or before the time.
  std::size_t low = 0;
  // The search keeps transition(low) <= utc_seconds < transition(high), with the count standing
  // for a time without end. Times must ascend. For 10, 20, 30, 40 and the instant 25, high drops
  // to 2, low rises to 1, and 1 is the answer.
  std::size_t high = header.time_count;
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (transition(middle) <= utc_seconds) {
      low = middle;
    } else {
      high = middle;
    }
  }
  // After the last transition the file's rule, when it has one, decides.
  if (low + 1 == header.time_count && !rule.empty()) {
    return ZoneRuleOffset(rule, utc_seconds);
  }
  return type_offset(in.bytes()[indices + low]);
}

CivilTime CivilFromSeconds(std::int64_t seconds) {
  // Rounding down keeps the time of day within 0..86399 before 1970 too: -1 is day -1, second
  // 86399, or 1969-12-31 23:59:59.
  const std::int64_t days = FloorDivide(seconds, kSecondsPerDay);
  const std::int64_t in_day = seconds - days * kSecondsPerDay;
  // After H. Hinnant's civil_from_days.
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const std::int64_t day_of_era = shifted - era * 146097;
  // Takes out the leap days so that dividing by 365 gives 0..399. The last term matters only on an
  // era's final day, 146096, which would otherwise give year 400.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Undoes the month formula of DaysFromCivil: day 30 gives 152 / 153 = 0, March, and day 31 gives
  // 157 / 153 = 1, April.
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  CivilTime civil;
  civil.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  civil.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  // January and February were counted with the year before, so they get their calendar year back
  // here. utc_offset stays 0, as the count carries no zone.
  civil.year = static_cast<int>(year_of_era + era * 400 + (civil.month <= 2 ? 1 : 0));
  civil.hour = static_cast<int>(in_day / 3600);
  civil.minute = static_cast<int>(in_day / 60 % 60);
  civil.second = static_cast<int>(in_day % 60);
  return civil;
}

}  // namespace quillmark
