#include "report/formatters.h"

#include "report/decimal.h"

namespace quillmark {
namespace {

constexpr std::array<std::string_view, 2> kNoYes = {"No", "Yes"};
constexpr std::array<std::string_view, 3> kYesNoAsk = {"Yes", "No", "Ask"};
constexpr std::array<std::string_view, 3> kMailTypes = {"Local", "Netmail", "Echomail"};
constexpr std::array<std::string_view, 4> kMessageStatuses = {"Priv & Pub", "Private", "Public",
                                                              "Read Only"};
constexpr std::array<std::string_view, 7> kMultitaskers = {
    "Auto Detect", "AT Bios", "DoubleDos", "DESQview", "TopView", "MultiLink", "Pc-Mos/386"};
// Anything from 2 up is disabled.
constexpr std::array<std::string_view, 3> kEventStatuses = {"Deleted", "Enabled", "Disabled"};
// Anything from 2 up allows error-free connects only.
constexpr std::array<std::string_view, 3> kProtocolStatuses = {"Not Available", "Available",
                                                               "Error Free Connects Only"};
constexpr std::array<std::string_view, 16> kColourNames = {
    "Black",     "Blue",          "Green",     "Cyan",       "Red",         "Magenta",
    "Brown",     "Light Gray",    "Dark Gray", "Light Blue", "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow",    "White"};
constexpr std::array<std::string_view, 3> kUserNames = {"Real Names Only", "Handles Only",
                                                        "Pick An Alias"};

template <std::size_t N>
std::optional<std::string_view> FromTable(const std::array<std::string_view, N>& table,
                                          unsigned code) {
  if (code < N) {
    return table[code];
  }
  return std::nullopt;
}

template <std::size_t N>
std::string_view FromTableOrLast(const std::array<std::string_view, N>& table, unsigned code) {
  return table[code < N ? code : N - 1];
}

// Every byte's "X"/"-" pattern, computed once: a table costs less than a
// loop over the bits for each of the thousands of flag sets of a full board.
constexpr std::array<std::array<char, 8>, 256> MakeBitPatterns() {
  std::array<std::array<char, 8>, 256> patterns{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned bit = 0; bit < 8; ++bit) {
      patterns[byte][bit] = (byte >> bit & 1) != 0 ? 'X' : '-';
    }
  }
  return patterns;
}
constexpr std::array<std::array<char, 8>, 256> kBitPatterns = MakeBitPatterns();

}  // namespace

ShortText UnknownValueText(std::uint8_t value) {
  ShortText text("Unknown (");
  text.Append(DecimalText(value).view());
  text.Append(")");
  return text;
}

std::string_view FlagsText(std::uint8_t flags) { return {kBitPatterns[flags].data(), 8}; }
std::string_view DaysText(std::uint8_t days) { return {kBitPatterns[days].data(), 7}; }

std::optional<std::string_view> ChoiceWord(ValueKind kind, std::uint8_t code) {
  switch (kind) {
    case ValueKind::YesNo:
      return FromTable(kNoYes, code);
    case ValueKind::NonZeroYes:
      return kNoYes[code != 0 ? 1 : 0];
    case ValueKind::YesNoAsk:
      return FromTable(kYesNoAsk, code);
    case ValueKind::MailType:
      return FromTable(kMailTypes, code);
    case ValueKind::MessageStatus:
      return FromTable(kMessageStatuses, code);
    case ValueKind::Multitasker:
      return FromTable(kMultitaskers, code);
    case ValueKind::EventStatus:
      return FromTableOrLast(kEventStatuses, code);
    case ValueKind::ProtocolStatus:
      return FromTableOrLast(kProtocolStatuses, code);
    case ValueKind::LogStyle:
      return code == 0 ? "Opus" : "FrontDoor";
    case ValueKind::Colour:
      return FromTable(kColourNames, code & 0x7Fu);
    case ValueKind::UserNames:
      return FromTable(kUserNames, code);
    default:
      return std::nullopt;
  }
}

}  // namespace quillmark
