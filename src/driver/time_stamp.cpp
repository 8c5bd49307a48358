/*
 * Builds the report's time and date texts from a moment, and parses a SOURCE_DATE_EPOCH value into
 * such a moment. The parser sums the digits, splits the seconds into a day and a time of day, and
 * has DateOfDays turn the day into a civil date. When a fixed moment is given, the stamp takes
 * both date and time from it and the host's clock is not asked.
 */
#include "driver/time_stamp.h"

namespace quillmark {
namespace {

// The civil date of a count of days since 1970-01-01, in the proleptic
// Gregorian calendar (eras of 400 years, each 146097 days).
HostDate DateOfDays(std::int64_t days) {
  const std::int64_t shifted = days + 719468;  // from 0000-03-01
  const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const std::int64_t day_of_era = shifted - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Years here begin in March, so a leap day comes last and months 10 and 11 are January and
  // February of the next civil year. For 1970-01-01, day_of_year is 306 and month_from_march 10,
  // which gives day 1 of month 1.
  const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * month_from_march + 2) / 5 + 1;
  const std::int64_t month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

}  // namespace

TimeStamp TakeTimeStamp(Host& host, const std::optional<FixedClock>& fixed) {
  const HostDate date = fixed ? fixed->date : host.Date();
  const HostTime time = fixed ? fixed->time : host.Time();
  return {StampTimeText(time), StampDateText(date), date, time};
}

std::optional<FixedClock> ParseSourceDateEpoch(std::string_view value) {
  const bool negative = value.starts_with('-');
  const std::string_view digits = negative ? value.substr(1) : value;
  // Seconds from 0001-01-01 to 9999-12-31 23:59:59 all fit in 12 digits.
  constexpr std::size_t kMostDigits = 12;
  if (digits.empty()) {
    return std::nullopt;
  }
  std::int64_t seconds = 0;
  std::size_t significant = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    // Leading zeros do not count towards the limit; twelve significant digits keep the sum well
    // inside 64 bits.
    if (significant > 0 || c != '0') {
      if (++significant > kMostDigits) {
        return std::nullopt;
      }
    }
    seconds = seconds * 10 + (c - '0');
  }
  if (negative) {
    seconds = -seconds;
  }
  constexpr std::int64_t kSecondsADay = 86400;
  // Division truncates towards zero, so a negative count is shifted first to round down: -1 gives
  // day -1 and of_day 86399, which is 23:59:59 on 1969-12-31.
  const std::int64_t days = (seconds >= 0 ? seconds : seconds - (kSecondsADay - 1)) / kSecondsADay;
  const std::int64_t of_day = seconds - days * kSecondsADay;
  FixedClock clock;
  clock.date = DateOfDays(days);
  if (clock.date.year < 1 || clock.date.year > 9999) {
    return std::nullopt;
  }
  clock.time.hour = static_cast<int>(of_day / 3600);
  clock.time.minute = static_cast<int>(of_day / 60 % 60);
  clock.time.second = static_cast<int>(of_day % 60);
  return clock;
}

}  // namespace quillmark
