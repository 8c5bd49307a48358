/*
 * Turns stored byte codes into the fixed texts a report shows. Simple codes index a table, bit
 * sets go through a table made at compile time, and the rest are chosen by a switch or a
 * comparison. Codes outside a table come out as "Unknown (n)", while some formatters give every
 * other value a default text instead. The results are ShortText values, and nothing here keeps
 * state between calls.
 */
#include "report/formatters.h"

#include "report/decimal.h"

namespace quillmark {
namespace {

// The position in each table is the stored code, so the order must not change. The value in force
// comes first, the other choices stand in brackets.
constexpr std::array<std::string_view, 3> kMailTypes = {
    "Local    [ Netmail/Echomail ]", "Netmail  [ Local/Echomail ]", "Echomail [ Local/Netmail ]"};

constexpr std::array<std::string_view, 4> kMessageStatuses = {
    "Priv & Pub [ Private/Public/RO ]", "Private    [ Priv & Pub/Pub/RO ]",
    "Public     [ Priv & Pub/Priv/RO ]", "Read Only  [ Priv & Pub/Priv/Pub ]"};

constexpr std::array<std::string_view, 3> kYesNoAsk = {"Yes [ No/Ask ]", "No [ Yes/Ask ]",
                                                       "Ask [ No/Yes ]"};

constexpr std::array<std::string_view, 7> kMultitaskers = {
    "Auto Detect", "AT Bios", "DoubleDos", "DESQview", "TopView", "MultiLink", "Pc-Mos/386"};

// Padded to 13 characters, the length of "Light Magenta", so that what follows a colour lines up.
constexpr std::array<std::string_view, 16> kColourNames = {
    "Black        ", "Blue         ", "Green        ", "Cyan         ",
    "Red          ", "Magenta      ", "Brown        ", "Light Gray   ",
    "Dark Gray    ", "Light Blue   ", "Light Green  ", "Light Cyan   ",
    "Light Red    ", "Light Magenta", "Yellow       ", "White        "};

constexpr std::string_view kYes = "Yes [ No ]";
constexpr std::string_view kNo = "No [ Yes ]";

template <std::size_t N>
ShortText FromTable(const std::array<std::string_view, N>& table, std::uint8_t code) {
  // The table's own size is the limit: code 3 in a table of three gives "Unknown (3)".
  return code < N ? ShortText(table[code]) : UnknownValueText(code);
}

// "X" or "-" for each bit of a byte, the lowest bit first, made once at
// compile time: a flag set is shown thousands of times on a large board.
constexpr std::array<std::array<char, 8>, 256> MakeBitTexts() {
  std::array<std::array<char, 8>, 256> texts{};
  for (std::size_t bits = 0; bits < texts.size(); ++bits) {
    for (std::size_t i = 0; i < 8; ++i) {
      // The lowest bit comes first, so the byte 5 reads "X-X-----", the reverse of how binary is
      // written.
      texts[bits][i] = (bits >> i) & 1 ? 'X' : '-';
    }
  }
  return texts;
}

constexpr std::array<std::array<char, 8>, 256> kBitTexts = MakeBitTexts();

// The first `count` bits of `bits`.
ShortText BitsText(std::uint8_t bits, std::size_t count) {
  // The eight characters have no closing zero, so the length is passed along; `count` must not
  // exceed 8.
  return {std::string_view(kBitTexts[bits].data(), count)};
}

}  // namespace

ShortText UnknownValueText(std::uint8_t value) {
  ShortText text("Unknown (");
  text.Append(DecimalText(value).view());
  text.Append(")");
  return text;
}

ShortText FlagsText(std::uint8_t flags) { return BitsText(flags, 8); }
// Shows bits 0 to 6; the top bit has no effect on the text.
ShortText DaysText(std::uint8_t days) { return BitsText(days, 7); }
ShortText MailTypeText(std::uint8_t code) { return FromTable(kMailTypes, code); }
ShortText MsgStatusText(std::uint8_t code) { return FromTable(kMessageStatuses, code); }
ShortText YesNoAskText(std::uint8_t code) { return FromTable(kYesNoAsk, code); }
ShortText MultitaskerText(std::uint8_t code) { return FromTable(kMultitaskers, code); }

// Every code from 2 up reads as disabled, not as unknown. The texts are padded to one length.
ShortText EventStatusText(std::uint8_t code) {
  switch (code) {
    case 0:
      return "Deleted  ";
    case 1:
      return "Enabled  ";
    default:
      return "Disabled ";
  }
}

// As with events, a code above 1 takes the last text instead of being reported as unknown.
ShortText ProtocolStatusText(std::uint8_t code) {
  switch (code) {
    case 0:
      return "Not Available [ Available/Error Free Connects Only ]";
    case 1:
      return "Available [ Not Available/Error Free Connects Only ]";
    default:
      return "Error Free Connects Only [ Not Available/Available ]";
  }
}

ShortText ColourText(std::uint8_t attribute) {
  // From 128 up the colour blinks and the rest is its number: 140 is colour 12, "Light Red", with
  // the blinking note.
  const bool blinking = attribute >= 128;
  const unsigned colour = blinking ? attribute - 128u : attribute;
  if (colour >= kColourNames.size()) {
    // Reports the whole attribute, not the reduced number: 150 leaves colour 22, which is no
    // colour, and shows "Unknown (150)".
    return UnknownValueText(attribute);
  }
  ShortText text(kColourNames[colour]);
  if (blinking) {
    text.Append(" * Blinking * ");
  }
  return text;
}

ShortText LogStyleText(std::uint8_t code) { return code == 0 ? "Opus" : "FrontDoor"; }

// The three yes/no formatters differ from 2 upward: for 2 this one says No, BoolText says Yes and
// BooleanByteText says "Unknown (2)". They cannot stand in for each other.
ShortText YesNoText(std::uint8_t value) { return value == 1 ? kYes : kNo; }
ShortText BoolText(std::uint8_t value) { return value != 0 ? kYes : kNo; }

ShortText BooleanByteText(std::uint8_t value) {
  return value <= 1 ? YesNoText(value) : UnknownValueText(value);
}

}  // namespace quillmark
