/*
 * Checks the texts that the report's formatters give for one stored byte. The two bit formatters
 * are compared with chosen patterns, the coded ones with a table of byte ranges that a single test
 * walks from 0 to 255, and the column texts with a fixed width. Formatters are held in the tables
 * as function pointers beside a printable name, so that a failure says which one went wrong and
 * for which value.
 */
#include "report/formatters.h"
#include "report/text_forms.h"
#include "shown_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {
namespace {

// Builds the expected text apart from UnknownValueText, so the table test does not take its answer
// from the formatters' own helper. 7 gives "Unknown (7)".
std::string Unknown(unsigned value) { return "Unknown (" + std::to_string(value) + ")"; }

TEST(Formatters, UnknownValueTextWritesTheByteInUnsignedDecimal) {
  struct Case {
    std::uint8_t value;
    const char* expected;
  };
  // The values sit where the number of digits changes, as at 99 and 100, and in the upper half of
  // the byte: read as signed, 128 and 255 would print as -128 and -1.
  const Case cases[] = {{0, "Unknown (0)"},    {7, "Unknown (7)"},     {10, "Unknown (10)"},
                        {99, "Unknown (99)"},  {100, "Unknown (100)"}, {128, "Unknown (128)"},
                        {255, "Unknown (255)"}};
  for (const Case& c : cases) {
    // The byte is widened for the message because a stream prints a std::uint8_t as a character,
    // not as a number.
    EXPECT_EQ(UnknownValueText(c.value), c.expected) << "value " << unsigned{c.value};
  }
}

// One stored byte and the text a formatter must give for it.
struct EdgeCase {
  const char* name;
  // A plain function pointer, which has no printable name of its own; `name` supplies it for the
  // failure message.
  ShortText (*format)(std::uint8_t);
  std::uint8_t value;
  const char* expected;
};

// A function pointer must match EdgeCase::format exactly, return type included, so these wrappers
// give the two bit formatters that signature: a byte in, a ShortText out.
ShortText Flags(std::uint8_t value) { return FlagsText(value); }
ShortText Days(std::uint8_t value) { return DaysText(value); }

// Uses EXPECT, so one wrong case does not hide those after it. Copying the list does not copy its
// cases; they stay with the caller's list, which must outlive the call.
void ExpectEdgeCases(std::initializer_list<EdgeCase> cases) {
  for (const EdgeCase& c : cases) {
    EXPECT_EQ(c.format(c.value), c.expected) << c.name << " of " << unsigned{c.value};
  }
}

// Bit i of the byte shows as "X" or "-" at position i: every bit alone, set
// and cleared, and patterns that tell a reversed order. Days have seven
// bits; the eighth is not shown.
TEST(Formatters, FlagsAndDaysShowBitIAtPositionI) {
  // 0x05 has bits 0 and 2 set and so reads "X-X-----". 0x0F must give "XXXX----", where a reversed
  // order would give "----XXXX"; a symmetric byte such as 0x81 could not show that. For the days,
  // 0x80 sets only the bit that is not shown and gives seven dashes.
  const std::initializer_list<EdgeCase> cases = {
      {"FlagsText", Flags, 0x00, "--------"}, {"FlagsText", Flags, 0xFF, "XXXXXXXX"},
      {"FlagsText", Flags, 0x01, "X-------"}, {"FlagsText", Flags, 0x02, "-X------"},
      {"FlagsText", Flags, 0x04, "--X-----"}, {"FlagsText", Flags, 0x08, "---X----"},
      {"FlagsText", Flags, 0x10, "----X---"}, {"FlagsText", Flags, 0x20, "-----X--"},
      {"FlagsText", Flags, 0x40, "------X-"}, {"FlagsText", Flags, 0x80, "-------X"},
      {"FlagsText", Flags, 0xFE, "-XXXXXXX"}, {"FlagsText", Flags, 0xFD, "X-XXXXXX"},
      {"FlagsText", Flags, 0xFB, "XX-XXXXX"}, {"FlagsText", Flags, 0xF7, "XXX-XXXX"},
      {"FlagsText", Flags, 0xEF, "XXXX-XXX"}, {"FlagsText", Flags, 0xDF, "XXXXX-XX"},
      {"FlagsText", Flags, 0xBF, "XXXXXX-X"}, {"FlagsText", Flags, 0x7F, "XXXXXXX-"},
      {"FlagsText", Flags, 0x05, "X-X-----"}, {"FlagsText", Flags, 0x55, "X-X-X-X-"},
      {"FlagsText", Flags, 0xAA, "-X-X-X-X"}, {"FlagsText", Flags, 0x0F, "XXXX----"},
      {"FlagsText", Flags, 0x81, "X------X"}, {"DaysText", Days, 0x00, "-------"},
      {"DaysText", Days, 0x7F, "XXXXXXX"},    {"DaysText", Days, 0xFF, "XXXXXXX"},
      {"DaysText", Days, 0x80, "-------"},    {"DaysText", Days, 0x01, "X------"},
      {"DaysText", Days, 0x02, "-X-----"},    {"DaysText", Days, 0x04, "--X----"},
      {"DaysText", Days, 0x08, "---X---"},    {"DaysText", Days, 0x10, "----X--"},
      {"DaysText", Days, 0x20, "-----X-"},    {"DaysText", Days, 0x40, "------X"},
      {"DaysText", Days, 0x7E, "-XXXXXX"},    {"DaysText", Days, 0xBF, "XXXXXX-"},
      {"DaysText", Days, 0x55, "X-X-X-X"},    {"DaysText", Days, 0xAA, "-X-X-X-"},
      {"DaysText", Days, 0x0F, "XXXX---"},
  };
  ExpectEdgeCases(cases);
}

// What a formatter gives over a run of stored bytes: `text` for every byte
// from `first` to `last`, or "Unknown (N)" with N the byte when `text` is
// kUnknown.
constexpr const char* kUnknown = nullptr;

// Both ends are included, so a single code has `first` equal to `last`.
struct CodeRange {
  unsigned first;
  unsigned last;
  const char* text;
};

struct CodeTable {
  const char* name;
  ShortText (*format)(std::uint8_t);
  std::vector<CodeRange> ranges;  // together 0 to 255, in order
};

// Three formatters for yes and no differ only in how they take bytes above 1: for 2, YesNoText
// gives "No [ Yes ]", BoolText "Yes [ No ]" and BooleanByteText "Unknown (2)". Spaces at the end
// of a text are part of what is compared.
const CodeTable kCodeTables[] = {
    {"MailTypeText",
     MailTypeText,
     {{0, 0, "Local    [ Netmail/Echomail ]"},
      {1, 1, "Netmail  [ Local/Echomail ]"},
      {2, 2, "Echomail [ Local/Netmail ]"},
      {3, 255, kUnknown}}},
    {"MsgStatusText",
     MsgStatusText,
     {{0, 0, "Priv & Pub [ Private/Public/RO ]"},
      {1, 1, "Private    [ Priv & Pub/Pub/RO ]"},
      {2, 2, "Public     [ Priv & Pub/Priv/RO ]"},
      {3, 3, "Read Only  [ Priv & Pub/Priv/Pub ]"},
      {4, 255, kUnknown}}},
    {"YesNoAskText",
     YesNoAskText,
     {{0, 0, "Yes [ No/Ask ]"},
      {1, 1, "No [ Yes/Ask ]"},
      {2, 2, "Ask [ No/Yes ]"},
      {3, 255, kUnknown}}},
    {"MultitaskerText",
     MultitaskerText,
     {{0, 0, "Auto Detect"},
      {1, 1, "AT Bios"},
      {2, 2, "DoubleDos"},
      {3, 3, "DESQview"},
      {4, 4, "TopView"},
      {5, 5, "MultiLink"},
      {6, 6, "Pc-Mos/386"},
      {7, 255, kUnknown}}},
    {"EventStatusText",
     EventStatusText,
     {{0, 0, "Deleted  "}, {1, 1, "Enabled  "}, {2, 255, "Disabled "}}},
    {"ProtocolStatusText",
     ProtocolStatusText,
     {{0, 0, "Not Available [ Available/Error Free Connects Only ]"},
      {1, 1, "Available [ Not Available/Error Free Connects Only ]"},
      {2, 255, "Error Free Connects Only [ Not Available/Available ]"}}},
    {"LogStyleText", LogStyleText, {{0, 0, "Opus"}, {1, 255, "FrontDoor"}}},
    {"YesNoText", YesNoText, {{0, 0, "No [ Yes ]"}, {1, 1, "Yes [ No ]"}, {2, 255, "No [ Yes ]"}}},
    {"BoolText", BoolText, {{0, 0, "No [ Yes ]"}, {1, 255, "Yes [ No ]"}}},
    // What the sections print for a boolean byte: damaged values are shown.
    {"BooleanByteText",
     BooleanByteText,
     {{0, 0, "No [ Yes ]"}, {1, 1, "Yes [ No ]"}, {2, 255, kUnknown}}},
    // 0 to 15 the colour's name, 128 to 143 the name and the blinking mark.
    {"ColourText",
     ColourText,
     {{0, 0, "Black        "},
      {1, 1, "Blue         "},
      {2, 2, "Green        "},
      {3, 3, "Cyan         "},
      {4, 4, "Red          "},
      {5, 5, "Magenta      "},
      {6, 6, "Brown        "},
      {7, 7, "Light Gray   "},
      {8, 8, "Dark Gray    "},
      {9, 9, "Light Blue   "},
      {10, 10, "Light Green  "},
      {11, 11, "Light Cyan   "},
      {12, 12, "Light Red    "},
      {13, 13, "Light Magenta"},
      {14, 14, "Yellow       "},
      {15, 15, "White        "},
      {16, 127, kUnknown},
      {128, 128, "Black         * Blinking * "},
      {129, 129, "Blue          * Blinking * "},
      {130, 130, "Green         * Blinking * "},
      {131, 131, "Cyan          * Blinking * "},
      {132, 132, "Red           * Blinking * "},
      {133, 133, "Magenta       * Blinking * "},
      {134, 134, "Brown         * Blinking * "},
      {135, 135, "Light Gray    * Blinking * "},
      {136, 136, "Dark Gray     * Blinking * "},
      {137, 137, "Light Blue    * Blinking * "},
      {138, 138, "Light Green   * Blinking * "},
      {139, 139, "Light Cyan    * Blinking * "},
      {140, 140, "Light Red     * Blinking * "},
      {141, 141, "Light Magenta * Blinking * "},
      {142, 142, "Yellow        * Blinking * "},
      {143, 143, "White         * Blinking * "},
      {144, 255, kUnknown}}},
};

// `value` carries on from one range to the next and is not reset, so a range must start just where
// the last one ended. In MailTypeText the range {2, 2} leaves it at 3, the start of the next; a
// gap or an overlap stops the test there.
TEST(Formatters, CodedTextsOverAllBytes) {
  for (const CodeTable& table : kCodeTables) {
    unsigned value = 0;
    for (const CodeRange& range : table.ranges) {
      ASSERT_EQ(range.first, value) << table.name << ": the ranges leave a gap";
      // The counter is wider than a byte so that it can reach 256 and end the loop; a std::uint8_t
      // would wrap to 0 and stay within a range that ends at 255.
      for (; value <= range.last; ++value) {
        // Compares pointers, not characters: kUnknown is null, and a std::string must not be built
        // from it. Only the chosen branch is evaluated.
        const std::string expected = range.text != kUnknown ? range.text : Unknown(value);
        EXPECT_EQ(table.format(static_cast<std::uint8_t>(value)), expected)
            << table.name << " of " << value;
      }
    }
    // The last range leaves the counter one past its end, so a table that covers every byte
    // finishes at 256; one that stopped at 143 would leave 144.
    EXPECT_EQ(value, 256u) << table.name << ": the ranges end before 255";
  }
}

// The texts that line up in columns keep one width over every byte.
TEST(Formatters, FixedWidthTexts) {
  for (unsigned value = 0; value < 256; ++value) {
    const auto code = static_cast<std::uint8_t>(value);
    EXPECT_EQ(FlagsText(code).size(), 8u) << "FlagsText of " << value;
    EXPECT_EQ(DaysText(code).size(), 7u) << "DaysText of " << value;
    // The padding counts towards the width: "Deleted" has two spaces after it and "Disabled" one,
    // nine characters each.
    EXPECT_EQ(EventStatusText(code).view().size(), 9u) << "EventStatusText of " << value;
    EXPECT_EQ(ProtocolStatusText(code).view().size(), 52u) << "ProtocolStatusText of " << value;
  }
}

}  // namespace
}  // namespace quillmark
