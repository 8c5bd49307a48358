#pragma once

#include "driver/run.h"

namespace quillmark {

// " 9:05:07": hour right-aligned in two, minutes and seconds with two digits.
std::string StampTimeText(const HostTime& time);
// " 5 Jan 1994": day right-aligned in two, the month's name with a space on
// each side, the year.
std::string StampDateText(const HostDate& date);

// Reads the date, then the time, and rebuilds the run's stamp.
void TakeTimeStamp(Run& run);

}  // namespace quillmark
