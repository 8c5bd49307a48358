/*
 * Supplies the wording of the credit panel as code page 437 text: a title, the logo lines, a
 * closing line fitted to the report name and a line for a detected DESQview. The functions only
 * build strings; drawing is left to the caller.
 */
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
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and the conversion runs once.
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

std::string FinalCreditLine(std::string_view report_name) {
  constexpr std::size_t kIndent = 8;
  constexpr std::size_t kLongest = 67;
  constexpr std::string_view kText = "Every setting of the board, written out to ";
  constexpr std::string_view kCut = "...";
  // The text takes 43 characters and one is kept for the indent, so 67 - 1 - 43 leaves 23 for the
  // name.
  const std::size_t room = kLongest - 1 - kText.size();
  std::string name(report_name);
  // Too long a name keeps its end: one of 30 characters becomes "..." plus its last 20.
  if (name.size() > room) {
    name = std::string(kCut) + name.substr(name.size() - (room - kCut.size()));
  }
  const std::size_t used = kText.size() + name.size();
  // The indent shrinks before the line grows past 67: a 16-character name still gets 8 spaces, one
  // of 20 gets 4, and a cut name gets 1.
  const std::size_t indent = used + kIndent <= kLongest ? kIndent : kLongest - used;
  return std::string(indent, ' ') + std::string(kText) + name;
}

// The minor number is not padded, so 2 and 5 give "2.5".
std::string DesqviewLine(unsigned major, unsigned minor) {
  return " \xFE DESQview Version " + std::to_string(major) + "." + std::to_string(minor) +
         " Detected";
}

}  // namespace quillmark
