// Coded values as the text report shows them: the word, aligned, with the
// other choices in brackets after it ("Local    [ Netmail/Echomail ]"), or
// "Unknown (N)" for a byte that stands for no choice.
#pragma once

#include <cstdint>

#include "report/formatters.h"
#include "report/value.h"

namespace quillmark {

ShortText ShownText(ValueKind kind, std::uint8_t code);

// The whole text of a choice whose text is fixed; empty for a byte that
// stands for no choice and for a blinking colour, whose text is composed.
std::string_view FixedShownText(ValueKind kind, std::uint8_t code);

// " * Blinking * ", after a blinking colour's name.
inline constexpr std::string_view kBlinkingText = " * Blinking * ";

}  // namespace quillmark
