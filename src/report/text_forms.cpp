#include "report/text_forms.h"

#include <string_view>

namespace quillmark {

std::string_view FixedShownText(ValueKind kind, std::uint8_t code) {
  return ChoiceText(kind, code);
}

ShortText ShownText(ValueKind kind, std::uint8_t code) {
  switch (kind) {
    case ValueKind::Flags:
      return FlagsText(code);
    case ValueKind::Days:
      return DaysText(code);
    case ValueKind::Colour:
      if (IsBlinking(code) && HasWord(kind, code)) {
        ShortText text(AlignedColourName(code));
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
