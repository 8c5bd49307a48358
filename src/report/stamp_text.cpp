#include "report/stamp_text.h"

#include <array>
#include <string>

namespace quillmark {
namespace {

constexpr std::array<std::string_view, 12> kMonthTexts = {" Jan ", " Feb ", " Mar ", " Apr ",
                                                          " May ", " Jun ", " Jul ", " Aug ",
                                                          " Sep ", " Oct ", " Nov ", " Dec "};

std::string RightAlignedTwo(int value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) {
    text.insert(0, 1, ' ');
  }
  return text;
}

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  if (value >= 0 && value < 10) {
    text.insert(0, 1, '0');
  }
  return text;
}

}  // namespace

std::string StampTimeText(const HostTime& time) {
  return RightAlignedTwo(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

std::string StampDateText(const HostDate& date) {
  // A month outside 1..12 cannot come from a clock; show none rather than
  // read outside the table.
  const std::string_view month = date.month >= 1 && date.month <= 12
                                     ? kMonthTexts[static_cast<std::size_t>(date.month - 1)]
                                     : std::string_view(" ");
  return RightAlignedTwo(date.day) + std::string(month) + std::to_string(date.year);
}

std::string StampLine(std::string_view label, const HostDate& date, const HostTime& time) {
  return std::string(label) + StampTimeText(time) + " On " + StampDateText(date);
}

}  // namespace quillmark
