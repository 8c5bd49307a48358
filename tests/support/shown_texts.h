// Each kind's text-report form by name, for tests that check the forms one
// kind at a time.
#pragma once

#include <cstdint>

#include "report/text_forms.h"

namespace quillmark {

// The forms by kind, as the value lines show them.
inline ShortText MailTypeText(std::uint8_t code) { return ShownText(ValueKind::MailType, code); }
inline ShortText MsgStatusText(std::uint8_t code) {
  return ShownText(ValueKind::MessageStatus, code);
}
inline ShortText YesNoAskText(std::uint8_t code) { return ShownText(ValueKind::YesNoAsk, code); }
inline ShortText MultitaskerText(std::uint8_t code) {
  return ShownText(ValueKind::Multitasker, code);
}
inline ShortText EventStatusText(std::uint8_t code) {
  return ShownText(ValueKind::EventStatus, code);
}
inline ShortText ProtocolStatusText(std::uint8_t code) {
  return ShownText(ValueKind::ProtocolStatus, code);
}
inline ShortText ColourText(std::uint8_t attribute) {
  return ShownText(ValueKind::Colour, attribute);
}
// "Opus" for 0, "FrontDoor" for anything else.
inline ShortText LogStyleText(std::uint8_t code) { return ShownText(ValueKind::LogStyle, code); }
// Yes for anything but 0.
inline ShortText BoolText(std::uint8_t value) { return ShownText(ValueKind::NonZeroYes, value); }
// Yes for 1, no for 0, and "Unknown (N)" for anything else, so a damaged
// byte is shown, not guessed.
inline ShortText BooleanByteText(std::uint8_t value) { return ShownText(ValueKind::YesNo, value); }
// Yes only for 1.
inline ShortText YesNoText(std::uint8_t value) {
  return ShownText(ValueKind::YesNo, value == 1 ? 1 : 0);
}

}  // namespace quillmark
