#pragma once

#include <string>

#include "platform/host.h"

namespace quillmark {

// " 9:05:07": hour right-aligned in two, minutes and seconds with two digits.
std::string StampTimeText(const HostTime& time);
// " 5 Jan 1994": day right-aligned in two, the month's name with a space on
// each side, the year.
std::string StampDateText(const HostDate& date);

struct TimeStamp {
  std::string time;  // " 9:05:07"
  std::string date;  // " 5 Jan 1994"
  HostDate host_date;
  HostTime host_time;
};

// Reads the date, then the time.
TimeStamp TakeTimeStamp(Host& host);

}  // namespace quillmark
