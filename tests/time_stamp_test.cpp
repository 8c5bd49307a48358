/*
 * Checks the fixed-column text of the time and date stamps. Each table row or loop step gives one
 * value to a formatter and compares the whole string, and nothing is shared between the checks.
 */
#include "driver/time_stamp.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(TimeStamp, PadsHourAndDayWithSpacesAndMinutesSecondsWithZeros) {
  struct Case {
    HostTime time;
    const char* expected;
  };
  const Case cases[] = {
      {{9, 5, 7, 0}, " 9:05:07"},
      {{14, 30, 0, 0}, "14:30:00"},
      {{0, 0, 0, 0}, " 0:00:00"},
      {{23, 59, 59, 99}, "23:59:59"},
      {{10, 10, 10, 0}, "10:10:10"},
      // Beyond two digits, or below zero: the number whole.
      {{100, 5, 7, 0}, "100:05:07"},
      {{9, 105, -1, 0}, " 9:105:-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StampTimeText(c.time), c.expected) << c.time.hour << ":" << c.time.minute;
  }
}

TEST(TimeStamp, MonthTableAndDayPadding) {
  const char* months[] = {" Jan ", " Feb ", " Mar ", " Apr ", " May ", " Jun ",
                          " Jul ", " Aug ", " Sep ", " Oct ", " Nov ", " Dec "};
  for (int month = 1; month <= 12; ++month) {
    // Day 25 needs no padding, so a failure here points to the month: month 1 takes months[0] and
    // must give "25 Jan 1994".
    EXPECT_EQ(StampDateText({1994, month, 25}), std::string("25") + months[month - 1] + "1994");
  }
  EXPECT_EQ(StampDateText({1994, 1, 5}), " 5 Jan 1994");
  EXPECT_EQ(StampDateText({2026, 12, 31}), "31 Dec 2026");
}

}  // namespace
}  // namespace quillmark
