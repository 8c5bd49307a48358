#include "report/stamp_text.h"

#include <array>
#include <string>

namespace quillmark {
namespace {

constexpr std::array<std::string_view, 12> kMonthTexts = {" Jan ", " Feb ", " Mar ", " Apr ",
                                                          " May ", " Jun ", " Jul ", " Aug ",
                                                          " Sep ", " Oct ", " Nov ", " Dec "};

// " 7" and "12": a two-digit number or more as the clock shows it.
void AppendRightAlignedTwo(std::string& out, int value) {
  if (value >= 0 && value < 100) {
    out += value < 10 ? ' ' : static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
    return;
  }
  out += std::to_string(value);
}

// "07" and "12".
void AppendTwoDigits(std::string& out, int value) {
  if (value >= 0 && value < 100) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
    return;
  }
  out += std::to_string(value);
}

void AppendTimeText(std::string& out, const HostTime& time) {
  AppendRightAlignedTwo(out, time.hour);
  out += ':';
  AppendTwoDigits(out, time.minute);
  out += ':';
  AppendTwoDigits(out, time.second);
}

void AppendDateText(std::string& out, const HostDate& date) {
  // A month outside 1..12 cannot come from a clock; show none rather than
  // read outside the table.
  const std::string_view month = date.month >= 1 && date.month <= 12
                                     ? kMonthTexts[static_cast<std::size_t>(date.month - 1)]
                                     : std::string_view(" ");
  AppendRightAlignedTwo(out, date.day);
  out += month;
  out += std::to_string(date.year);
}

// Room for a stamp line's time and date, " On " between them, in one go.
constexpr std::size_t kStampRoom = 32;

}  // namespace

std::string StampTimeText(const HostTime& time) {
  std::string text;
  AppendTimeText(text, time);
  return text;
}

std::string StampDateText(const HostDate& date) {
  std::string text;
  AppendDateText(text, date);
  return text;
}

std::string StampLine(std::string_view label, const HostDate& date, const HostTime& time) {
  std::string line;
  line.reserve(label.size() + kStampRoom);
  line += label;
  AppendTimeText(line, time);
  line += " On ";
  AppendDateText(line, date);
  return line;
}

}  // namespace quillmark
