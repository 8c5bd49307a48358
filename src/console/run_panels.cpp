/*
 * Lays out the run's three panels and writes their opening texts. Each function opens its panel,
 * clears the interior, sets cursor and colour, then writes through helpers that call Shown after
 * each text or line end. Since the panel is pushed first, a throw from Shown leaves it open on the
 * stack.
 */
#include "console/run_panels.h"

#include <string>
#include <string_view>

#include "console/credit_texts.h"

namespace quillmark {
namespace {

constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kLightMagenta = 13;
constexpr int kYellow = 14;
constexpr int kBrightWhite = 15;

constexpr int kCreditPause = 100;  // milliseconds per rising line
constexpr int kTitleWidth = 76;    // the width the title text is centred in

void Text(TextConsole& console, PanelOutput& output, std::string_view text) {
  console.WriteText(text);
  output.Shown();
}

void LineEnd(TextConsole& console, PanelOutput& output) {
  console.WriteLineEnd();
  output.Shown();
}

// A whole line, text and line end, shown (and checked) once, as the run
// writes its own lines.
void Line(TextConsole& console, PanelOutput& output, std::string_view text) {
  console.WriteText(text);
  LineEnd(console, output);
}

}  // namespace

void OpenTitlePanel(TextConsole& console, PanelStack& stack, PanelOutput& output) {
  OpenPanel(console, stack, {1, 1, 80, 3}, "", kLightRed, kLightGreen);
  console.ClearWindow();
  console.GotoXY(1, 1);
  console.SetTextColour(kLightRed);
  const std::string_view title = "\xFE RemoteAccess 1.0x Quillmark - 1.00  \xFE";
  // The title's 39 characters get (76 - 39) / 2 = 18 leading spaces; one wider than 76 would get
  // none.
  const int spaces = (kTitleWidth - static_cast<int>(title.size())) / 2;
  std::string line(static_cast<std::size_t>(spaces > 0 ? spaces : 0), ' ');
  line += title;
  Text(console, output, line);
}

void OpenCreditPanel(TextConsole& console, PanelStack& stack, PanelOutput& output,
                     std::string_view report_name) {
  OpenPanel(console, stack, {6, 4, 75, 15}, CreditTitle(), kLightCyan, kYellow);
  console.ClearWindow();
  console.SetTextColour(kBrightWhite);
  console.GotoXY(1, 1);
  // The interior has 10 rows, 5 to 14 on the screen. Nine line ends bring the cursor to the bottom
  // row and the other two scroll, so each credit line appears at the bottom and rises.
  for (int i = 0; i < 11; ++i) {
    LineEnd(console, output);
  }
  for (const std::string& line : CreditLines()) {
    Line(console, output, line);
    output.Pause(kCreditPause);
  }
  console.SetTextColour(kLightMagenta);
  // The nine lines now fill rows 1 to 9 and the cursor stands on row 10. A line end after this
  // text would scroll the first of them away.
  Text(console, output, FinalCreditLine(report_name));
}

void OpenLogPanel(TextConsole& console, PanelStack& stack, const DesqviewInfo& desqview,
                  PanelOutput& output) {
  OpenPanel(console, stack, {6, 17, 75, 24}, "", kLightGreen, kLightGreen);
  console.ClearWindow();
  console.GotoXY(1, 1);
  console.SetTextColour(kLightCyan);
  // Leaves the panel's top row blank above the log's text.
  LineEnd(console, output);
  if (desqview.present) {
    Line(console, output, DesqviewLine(desqview.major, desqview.minor));
  }
}

}  // namespace quillmark
