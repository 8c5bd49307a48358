// The local time by a time-zone file (the TZif format of /etc/localtime),
// read by the host itself: the C library's reading of the same file takes
// seven system calls where one open, one read and one close will do.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillmark {

struct CivilTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::int32_t utc_offset = 0;  // seconds east of UTC
};

// The offset from UTC, in seconds east, that the zone file `file` gives at
// `utc_seconds`; nothing for a file this reader does not take (not TZif,
// cut short, with leap seconds, or a rule it cannot read), which the C
// library then decides.
std::optional<std::int32_t> ZoneFileOffset(std::span<const std::uint8_t> file,
                                           std::int64_t utc_seconds);

// The offset a POSIX TZ rule ("CET-1CEST,M3.5.0,M10.5.0/3") gives at
// `utc_seconds`; nothing for a rule it cannot read.
std::optional<std::int32_t> ZoneRuleOffset(std::string_view rule, std::int64_t utc_seconds);

// The calendar date and time of `seconds` counted from 1970-01-01 00:00.
CivilTime CivilFromSeconds(std::int64_t seconds);

}  // namespace quillmark
