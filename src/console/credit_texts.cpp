#include "console/credit_texts.h"

#include "platform/cp437.h"

namespace quillmark {
namespace {

// The name drawn in half blocks between two shaded rules. Kept here as
// Unicode for legibility and turned into code page 437 once.
constexpr std::array<std::string_view, 7> kLogo = {
    "    ░▒▓─────────────────────────────────────────────────────▓▒░",
    "    ▄▀▀▀▄  █   █  ▀█▀  █      █      █▄ ▄█  ▄▀▀▀▄  █▀▀▀▄  █  ▄▀",
    "    █   █  █   █   █   █      █      █ ▀ █  █   █  █   █  █▄▀",
    "    █ ▄ █  █   █   █   █      █      █   █  █▀▀▀█  █▀▀█▀  █▀▄",
    "    █  ▀▄  █   █   █   █      █      █   █  █   █  █  ▀▄  █  ▀▄",
    "     ▀▀ ▀   ▀▀▀   ▀▀▀  ▀▀▀▀▀  ▀▀▀▀▀  ▀   ▀  ▀   ▀  ▀   ▀  ▀   ▀",
    "    ░▒▓─────────────────────────────────────────────────────▓▒░",
};

}  // namespace

std::string_view CreditTitle() { return " Quillmark 1.00 "; }

const std::array<std::string, 9>& CreditLines() {
  static const std::array<std::string, 9> lines = {
      " ",
      Cp437FromUtf8(kLogo[0]),
      Cp437FromUtf8(kLogo[1]),
      Cp437FromUtf8(kLogo[2]),
      Cp437FromUtf8(kLogo[3]),
      Cp437FromUtf8(kLogo[4]),
      Cp437FromUtf8(kLogo[5]),
      Cp437FromUtf8(kLogo[6]),
      " ",
  };
  return lines;
}

std::string_view FinalCreditLine() {
  return "        Every setting of the board, written out to RACONFIG.TXT";
}

std::string DesqviewLine(unsigned major, unsigned minor) {
  return " \xFE DESQview Version " + std::to_string(major) + "." + std::to_string(minor) +
         " Detected";
}

}  // namespace quillmark
