#include "report/text_forms.h"

#include <array>
#include <string_view>

namespace quillmark {
namespace {

// Each choice's whole text, indexed by its code. Every text starts with the
// choice's word, which both reports share.
constexpr std::array<std::string_view, 2> kNoYes = {"No [ Yes ]", "Yes [ No ]"};
constexpr std::array<std::string_view, 3> kYesNoAsk = {"Yes [ No/Ask ]", "No [ Yes/Ask ]",
                                                       "Ask [ No/Yes ]"};
constexpr std::array<std::string_view, 3> kMailTypes = {
    "Local    [ Netmail/Echomail ]", "Netmail  [ Local/Echomail ]", "Echomail [ Local/Netmail ]"};
constexpr std::array<std::string_view, 4> kMessageStatuses = {
    "Priv & Pub [ Private/Public/RO ]", "Private    [ Priv & Pub/Pub/RO ]",
    "Public     [ Priv & Pub/Priv/RO ]", "Read Only  [ Priv & Pub/Priv/Pub ]"};
constexpr std::array<std::string_view, 7> kMultitaskers = {
    "Auto Detect", "AT Bios", "DoubleDos", "DESQview", "TopView", "MultiLink", "Pc-Mos/386"};
constexpr std::array<std::string_view, 3> kEventStatuses = {"Deleted  ", "Enabled  ", "Disabled "};
constexpr std::array<std::string_view, 3> kProtocolStatuses = {
    "Not Available [ Available/Error Free Connects Only ]",
    "Available [ Not Available/Error Free Connects Only ]",
    "Error Free Connects Only [ Not Available/Available ]"};
constexpr std::array<std::string_view, 2> kLogStyles = {"Opus", "FrontDoor"};
constexpr std::array<std::string_view, 16> kColourNames = {
    "Black        ", "Blue         ", "Green        ", "Cyan         ",
    "Red          ", "Magenta      ", "Brown        ", "Light Gray   ",
    "Dark Gray    ", "Light Blue   ", "Light Green  ", "Light Cyan   ",
    "Light Red    ", "Light Magenta", "Yellow       ", "White        "};
// The last lacks the space before its bracket, as the board's own screen has it.
constexpr std::array<std::string_view, 3> kUserNames = {
    "Real Names Only [ Handles Only/Pick An Alias ]",
    "Handles Only [ Real Names Only/Pick An Alias ]",
    "Pick An Alias [ Real Names Only/Handles Only]"};

template <std::size_t N>
std::string_view Clamped(const std::array<std::string_view, N>& table, unsigned code) {
  return table[code < N ? code : N - 1];
}

template <std::size_t N>
std::string_view FromTable(const std::array<std::string_view, N>& table, std::uint8_t code) {
  return code < N ? table[code] : std::string_view();
}

}  // namespace

std::string_view FixedShownText(ValueKind kind, std::uint8_t code) {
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
      return Clamped(kEventStatuses, code);
    case ValueKind::ProtocolStatus:
      return Clamped(kProtocolStatuses, code);
    case ValueKind::LogStyle:
      return kLogStyles[code == 0 ? 0 : 1];
    case ValueKind::UserNames:
      return FromTable(kUserNames, code);
    case ValueKind::Colour:
      return IsBlinking(code) ? std::string_view() : FromTable(kColourNames, code);
    default:
      return {};
  }
}

ShortText ShownText(ValueKind kind, std::uint8_t code) {
  switch (kind) {
    case ValueKind::Flags:
      return FlagsText(code);
    case ValueKind::Days:
      return DaysText(code);
    case ValueKind::Colour:
      if (IsBlinking(code) && (code & 0x7Fu) < kColourNames.size()) {
        ShortText text(kColourNames[code & 0x7Fu]);
        text.Append(kBlinkingText);
        return text;
      }
      break;
    default:
      break;
  }
  const std::string_view fixed = FixedShownText(kind, code);
  return fixed.empty() ? UnknownValueText(code) : ShortText(fixed);
}

}  // namespace quillmark
