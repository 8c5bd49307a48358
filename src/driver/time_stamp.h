#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "report/stamp_text.h"

namespace quillmark {

struct TimeStamp {
  std::string time;  // " 9:05:07"
  std::string date;  // " 5 Jan 1994"
  HostDate host_date;
  HostTime host_time;
};

// A moment in UTC that every stamp of a run shows in place of the clock's,
// so that two runs give the same report.
struct FixedClock {
  HostDate date;
  HostTime time;  // its offset from UTC 0
};

// Reads the date, then the time; a fixed clock's moment instead when there
// is one.
TimeStamp TakeTimeStamp(Host& host, const std::optional<FixedClock>& fixed = std::nullopt);

// The variable that fixes the stamps, as reproducible builds name it.
inline constexpr std::string_view kSourceDateEpoch = "SOURCE_DATE_EPOCH";

// SOURCE_DATE_EPOCH's value, seconds since 1970-01-01 00:00:00 UTC in
// decimal digits (a "-" before them for a moment before 1970), as the
// moment in UTC; nothing for any other text, or for a moment outside the
// years 1 to 9999.
std::optional<FixedClock> ParseSourceDateEpoch(std::string_view value);

}  // namespace quillmark
