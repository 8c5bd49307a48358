#pragma once

#include <string>

#include "platform/host.h"
#include "report/stamp_text.h"

namespace quillmark {

struct TimeStamp {
  std::string time;  // " 9:05:07"
  std::string date;  // " 5 Jan 1994"
  HostDate host_date;
  HostTime host_time;
};

// Reads the date, then the time.
TimeStamp TakeTimeStamp(Host& host);

}  // namespace quillmark
