// Times and dates as the screen and the text report show them.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace quillmark {

// " 9:05:07": hour right-aligned in two, minutes and seconds with two digits.
std::string StampTimeText(const HostTime& time);
// " 5 Jan 1994": day right-aligned in two, the month's name with a space on
// each side, the year.
std::string StampDateText(const HostDate& date);
// `label`, the time, " On ", the date: " Processing Started At 9:05:07 On ...".
std::string StampLine(std::string_view label, const HostDate& date, const HostTime& time);

inline constexpr std::string_view kStartedLabel = " Processing Started At ";
inline constexpr std::string_view kCompletedLabel = " Processing Completed At ";

}  // namespace quillmark
