#include "report/formatters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {
namespace {

std::string Unknown(unsigned value) { return "Unknown (" + std::to_string(value) + ")"; }

TEST(Formatters, UnknownValueTextWritesTheByteInUnsignedDecimal) {
  struct Case {
    std::uint8_t value;
    const char* expected;
  };
  const Case cases[] = {{0, "Unknown (0)"},    {7, "Unknown (7)"},     {10, "Unknown (10)"},
                        {99, "Unknown (99)"},  {100, "Unknown (100)"}, {128, "Unknown (128)"},
                        {255, "Unknown (255)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(UnknownValueText(c.value), c.expected) << "value " << unsigned{c.value};
  }
}

// Bit i of the byte shows as "X" or "-" at position i, for every byte.
TEST(Formatters, FlagsAndDaysShowOneCharacterPerBitOverAllBytes) {
  struct Formatter {
    const char* name;
    ShortText (*format)(std::uint8_t);
    int bits;
  };
  const Formatter formatters[] = {{"FlagsText", FlagsText, 8}, {"DaysText", DaysText, 7}};
  for (const Formatter& formatter : formatters) {
    for (unsigned value = 0; value < 256; ++value) {
      std::string expected;
      for (int bit = 0; bit < formatter.bits; ++bit) {
        expected += (value >> bit) & 1 ? 'X' : '-';
      }
      EXPECT_EQ(formatter.format(static_cast<std::uint8_t>(value)), expected)
          << formatter.name << " of " << value;
    }
  }
}

// One stored byte and the text a formatter must give for it.
struct EdgeCase {
  const char* name;
  ShortText (*format)(std::uint8_t);
  std::uint8_t value;
  const char* expected;
};

void ExpectEdgeCases(std::initializer_list<EdgeCase> cases) {
  for (const EdgeCase& c : cases) {
    EXPECT_EQ(c.format(c.value), c.expected) << c.name << " of " << unsigned{c.value};
  }
}

TEST(Formatters, FlagsAndDaysEdgeCases) {
  const std::initializer_list<EdgeCase> cases = {
      {"FlagsText", FlagsText, 0, "--------"}, {"FlagsText", FlagsText, 255, "XXXXXXXX"},
      {"FlagsText", FlagsText, 1, "X-------"}, {"FlagsText", FlagsText, 128, "-------X"},
      {"FlagsText", FlagsText, 5, "X-X-----"}, {"DaysText", DaysText, 127, "XXXXXXX"},
      {"DaysText", DaysText, 255, "XXXXXXX"},  {"DaysText", DaysText, 128, "-------"},
      {"DaysText", DaysText, 2, "-X-----"},
  };
  ExpectEdgeCases(cases);
}

// Formatters that pick one literal by the stored byte. Codes past the table
// give `fallback`, or "Unknown (N)" when there is none.
struct PhraseFormatter {
  const char* name;
  ShortText (*format)(std::uint8_t);
  std::vector<std::string_view> texts;
  const char* fallback;
};

const PhraseFormatter kPhraseFormatters[] = {
    {"MailTypeText",
     MailTypeText,
     {"Local    [ Netmail/Echomail ]", "Netmail  [ Local/Echomail ]", "Echomail [ Local/Netmail ]"},
     nullptr},
    {"MsgStatusText",
     MsgStatusText,
     {"Priv & Pub [ Private/Public/RO ]", "Private    [ Priv & Pub/Pub/RO ]",
      "Public     [ Priv & Pub/Priv/RO ]", "Read Only  [ Priv & Pub/Priv/Pub ]"},
     nullptr},
    {"YesNoAskText", YesNoAskText, {"Yes [ No/Ask ]", "No [ Yes/Ask ]", "Ask [ No/Yes ]"}, nullptr},
    {"MultitaskerText",
     MultitaskerText,
     {"Auto Detect", "AT Bios", "DoubleDos", "DESQview", "TopView", "MultiLink", "Pc-Mos/386"},
     nullptr},
    {"EventStatusText", EventStatusText, {"Deleted  ", "Enabled  "}, "Disabled "},
    {"ProtocolStatusText",
     ProtocolStatusText,
     {"Not Available [ Available/Error Free Connects Only ]",
      "Available [ Not Available/Error Free Connects Only ]"},
     "Error Free Connects Only [ Not Available/Available ]"},
    {"YesNoText", YesNoText, {"No [ Yes ]", "Yes [ No ]"}, "No [ Yes ]"},
    {"BoolText", BoolText, {"No [ Yes ]"}, "Yes [ No ]"},
    // What the sections print for a boolean byte: damaged values are shown.
    {"BooleanByteText", BooleanByteText, {"No [ Yes ]", "Yes [ No ]"}, nullptr},
};

TEST(Formatters, PhrasesOverAllBytes) {
  for (const PhraseFormatter& formatter : kPhraseFormatters) {
    for (unsigned value = 0; value < 256; ++value) {
      const std::string expected = value < formatter.texts.size()
                                       ? std::string(formatter.texts[value])
                                   : formatter.fallback != nullptr ? std::string(formatter.fallback)
                                                                   : Unknown(value);
      EXPECT_EQ(formatter.format(static_cast<std::uint8_t>(value)), expected)
          << formatter.name << " of " << value;
    }
  }
}

TEST(Formatters, PhraseEdgeCases) {
  const std::initializer_list<EdgeCase> cases = {
      {"EventStatusText", EventStatusText, 2, "Disabled "},
      {"EventStatusText", EventStatusText, 255, "Disabled "},
      {"ProtocolStatusText", ProtocolStatusText, 2,
       "Error Free Connects Only [ Not Available/Available ]"},
      {"ProtocolStatusText", ProtocolStatusText, 255,
       "Error Free Connects Only [ Not Available/Available ]"},
      {"YesNoText", YesNoText, 0, "No [ Yes ]"},
      {"YesNoText", YesNoText, 1, "Yes [ No ]"},
      {"YesNoText", YesNoText, 2, "No [ Yes ]"},
      {"BoolText", BoolText, 2, "Yes [ No ]"},
      {"BoolText", BoolText, 255, "Yes [ No ]"},
      {"YesNoAskText", YesNoAskText, 0, "Yes [ No/Ask ]"},
      {"YesNoAskText", YesNoAskText, 1, "No [ Yes/Ask ]"},
      {"YesNoAskText", YesNoAskText, 3, "Unknown (3)"},
      {"MailTypeText", MailTypeText, 3, "Unknown (3)"},
      {"MsgStatusText", MsgStatusText, 4, "Unknown (4)"},
      {"MultitaskerText", MultitaskerText, 7, "Unknown (7)"},
      {"BooleanByteText", BooleanByteText, 2, "Unknown (2)"},
      {"BooleanByteText", BooleanByteText, 128, "Unknown (128)"},
      {"BooleanByteText", BooleanByteText, 255, "Unknown (255)"},
  };
  ExpectEdgeCases(cases);
}

TEST(Formatters, FixedWidthTexts) {
  for (unsigned value = 0; value < 256; ++value) {
    const auto code = static_cast<std::uint8_t>(value);
    EXPECT_EQ(EventStatusText(code).view().size(), 9u) << "EventStatusText of " << value;
    EXPECT_EQ(ProtocolStatusText(code).view().size(), 52u) << "ProtocolStatusText of " << value;
  }
}

constexpr std::string_view kColourNames[] = {
    "Black        ", "Blue         ", "Green        ", "Cyan         ",
    "Red          ", "Magenta      ", "Brown        ", "Light Gray   ",
    "Dark Gray    ", "Light Blue   ", "Light Green  ", "Light Cyan   ",
    "Light Red    ", "Light Magenta", "Yellow       ", "White        "};

// 0..15 the name, 128..143 the name and the blinking mark, anything else
// "Unknown (N)" as a whole.
TEST(Formatters, ColourOverAllBytes) {
  for (unsigned value = 0; value < 256; ++value) {
    std::string expected;
    if (value < 16) {
      expected = kColourNames[value];
    } else if (value >= 128 && value < 144) {
      expected = std::string(kColourNames[value - 128]) + " * Blinking * ";
    } else {
      expected = Unknown(value);
    }
    EXPECT_EQ(ColourText(static_cast<std::uint8_t>(value)), expected) << "ColourText of " << value;
  }
}

TEST(Formatters, ColourEdgeCases) {
  struct Case {
    std::uint8_t value;
    const char* expected;
  };
  const Case cases[] = {
      {7, "Light Gray   "},
      {13, "Light Magenta"},
      {14, "Yellow       "},
      {15, "White        "},
      {128, "Black         * Blinking * "},
      {142, "Yellow        * Blinking * "},
      {143, "White         * Blinking * "},
      {16, "Unknown (16)"},
      {127, "Unknown (127)"},
      {144, "Unknown (144)"},
      {255, "Unknown (255)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColourText(c.value), c.expected) << "ColourText of " << unsigned{c.value};
  }
  for (unsigned value = 0; value < 16; ++value) {
    EXPECT_EQ(ColourText(static_cast<std::uint8_t>(value)).view().size(), 13u) << value;
    EXPECT_EQ(ColourText(static_cast<std::uint8_t>(value + 128)).view().size(), 27u) << value;
  }
}

}  // namespace
}  // namespace quillmark
