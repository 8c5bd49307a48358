/*
 * Reads the host's clock and keeps the raw values beside their formatted texts.
 */
#include "driver/time_stamp.h"

namespace quillmark {

TimeStamp TakeTimeStamp(Host& host) {
  const HostDate date = host.Date();
  const HostTime time = host.Time();
  return {StampTimeText(time), StampDateText(date), date, time};
}

}  // namespace quillmark
