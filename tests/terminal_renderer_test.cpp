// The bytes the terminal gets: golden streams for small changes, colours,
// clipping, a change of size, and the picture printed after a stop.
#include "console/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console_choice.h"
#include "cp437_text.h"
#include "platform/cp437.h"

namespace quillmark {
namespace {

std::string Render(TerminalRenderer& renderer, const TextScreen& screen, TerminalSize size = {}) {
  std::string out;
  renderer.Render(screen, size, out);
  return out;
}

TEST(TerminalRenderer, EnterAndLeaveSequences) {
  EXPECT_EQ(TerminalRenderer::EnterSequence(), "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J");
  EXPECT_EQ(TerminalRenderer::LeaveSequence(), "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l");
}

TEST(TerminalRenderer, SendsOnlyTheCellsThatChanged) {
  TerminalRenderer renderer(true);
  TextScreen screen;
  EXPECT_EQ(Render(renderer, screen), "");

  screen.At(3, 2) = Cell{'H', 0x1E};  // yellow on blue
  screen.At(4, 2) = Cell{'i', 0x1E};
  EXPECT_EQ(Render(renderer, screen), "\x1b[2;3H\x1b[0;93;44mHi");
  EXPECT_EQ(Render(renderer, screen), "");

  // Same row further on: a column move; same attribute: no SGR.
  screen.At(10, 2) = Cell{0xFE, 0x1E};
  EXPECT_EQ(Render(renderer, screen), "\x1b[10G\xE2\x96\xA0");

  // Another row, back to the plain attribute: the terminal's defaults.
  screen.At(1, 5) = Cell{0xC4, 0x07};
  screen.At(2, 5) = Cell{0xC4, 0x07};
  EXPECT_EQ(Render(renderer, screen), "\x1b[5;1H\x1b[0m\xE2\x94\x80\xE2\x94\x80");

  // Only an attribute changes: the cell is sent again.
  screen.At(2, 5).attribute = 0x0A;
  EXPECT_EQ(Render(renderer, screen), "\x1b[2G\x1b[0;92;40m\xE2\x94\x80");
}

// A blank shows only its background: a new foreground on a blank cell is
// not sent, and a blank is drawn without an SGR when the background holds.
TEST(TerminalRenderer, BlankCellsAreSentOnlyForTheirBackground) {
  TerminalRenderer renderer(true);
  TextScreen screen;
  for (int column = 1; column <= 3; ++column) {
    screen.At(column, 1).attribute = 0x0B;  // light cyan on black: looks the same
  }
  EXPECT_EQ(Render(renderer, screen), "");
  screen.At(1, 2) = Cell{'x', 0x1E};
  screen.At(2, 2) = Cell{' ', 0x1A};  // another foreground, the same blue
  EXPECT_EQ(Render(renderer, screen), "\x1b[2;1H\x1b[0;93;44mx ");
  screen.At(3, 2) = Cell{' ', 0x10};  // black on blue: the background holds
  EXPECT_EQ(Render(renderer, screen), " ");
}

TEST(TerminalRenderer, AFrameHidesTheCursorWhileDrawingAndShowsItAtTheScreensCursor) {
  TerminalRenderer renderer(true);
  TextScreen screen;
  std::string out;
  renderer.RenderFrame(screen, 7, 23, {}, out);
  EXPECT_EQ(out, "\x1b[23;7H\x1b[?25h");
  out.clear();
  screen.At(1, 1) = Cell{'a', 0x07};
  renderer.RenderFrame(screen, 7, 23, {}, out);
  EXPECT_EQ(out, "\x1b[?25l\x1b[1;1Ha\x1b[23;7H\x1b[?25h");
  out.clear();
  renderer.RenderFrame(screen, 7, 23, {}, out);
  EXPECT_EQ(out, "");
  // Outside a smaller terminal the cursor is hidden.
  renderer.RenderFrame(screen, 7, 23, {80, 20}, out);
  EXPECT_EQ(out, "\x1b[?25l\x1b[0m\x1b[H\x1b[2Ja");
}

TEST(TerminalRenderer, BlinkAndBackgrounds) {
  TerminalRenderer renderer(true);
  TextScreen screen;
  screen.At(1, 1) = Cell{'a', 0x8C};  // blinking light red on black
  screen.At(2, 1) = Cell{'b', 0x71};  // blue on light grey
  screen.At(3, 1) = Cell{'c', 0x47};  // light grey on red
  EXPECT_EQ(Render(renderer, screen), "\x1b[0;91;40;5ma\x1b[0;34;47mb\x1b[0;37;41mc");
}

TEST(TerminalRenderer, PcColoursSwapRedAndBlue) {
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) {
    EXPECT_EQ(AnsiColour(pc), ansi[pc]) << pc;
  }
  struct Case {
    std::uint8_t attribute;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, "\x1b[0m"},       {0x0F, "\x1b[0;97;40m"},   {0x0B, "\x1b[0;96;40m"},
      {0x0C, "\x1b[0;91;40m"}, {0x0A, "\x1b[0;92;40m"},   {0x0D, "\x1b[0;95;40m"},
      {0x0E, "\x1b[0;93;40m"}, {0x01, "\x1b[0;34;40m"},   {0x04, "\x1b[0;31;40m"},
      {0x06, "\x1b[0;33;40m"}, {0x08, "\x1b[0;90;40m"},   {0x00, "\x1b[0;30;40m"},
      {0x17, "\x1b[0;37;44m"}, {0x87, "\x1b[0;37;40;5m"},
  };
  // Each attribute follows a cell in yellow on blue, so that even the
  // plain attribute needs its sequence.
  for (const Case& c : cases) {
    TerminalRenderer renderer(true);
    TextScreen screen;
    screen.At(1, 1) = Cell{'a', 0x1E};
    screen.At(2, 1) = Cell{'b', c.attribute};
    EXPECT_EQ(Render(renderer, screen), std::string("\x1b[0;93;44ma") + c.sgr + "b")
        << int{c.attribute};
  }
}

TEST(TerminalRenderer, WithoutColourOnlyCharacters) {
  TerminalRenderer renderer(false);
  TextScreen screen;
  screen.At(1, 1) = Cell{'x', 0x1E};
  EXPECT_EQ(Render(renderer, screen), "x");
  screen.At(1, 1).attribute = 0x0C;
  EXPECT_EQ(Render(renderer, screen), "");
}

TEST(TerminalRenderer, ClipsToASmallerTerminalAndNeverWritesPastIt) {
  TerminalRenderer renderer(true);
  TextScreen screen;
  screen.At(9, 1) = Cell{'a', 0x07};
  screen.At(10, 1) = Cell{'b', 0x07};
  screen.At(11, 1) = Cell{'c', 0x07};
  screen.At(1, 4) = Cell{'d', 0x07};
  screen.At(1, 3) = Cell{'e', 0x07};
  // 10 x 3: "c" lies right of it, "d" below it.
  EXPECT_EQ(Render(renderer, screen, {10, 3}), "\x1b[9Gab\x1b[3;1He");
  // After the last column the cursor position is not relied on.
  screen.At(10, 1) = Cell{'B', 0x07};
  screen.At(1, 3) = Cell{'E', 0x07};
  EXPECT_EQ(Render(renderer, screen, {10, 3}), "\x1b[1;10HB\x1b[3;1HE");
}

TEST(TerminalRenderer, AChangeOfSizeRedrawsOnce) {
  TerminalRenderer renderer(true);
  TextScreen screen;
  screen.At(2, 2) = Cell{'a', 0x0B};
  EXPECT_EQ(Render(renderer, screen, {10, 3}), "\x1b[2;2H\x1b[0;96;40ma");
  EXPECT_EQ(Render(renderer, screen, {100, 40}), "\x1b[0m\x1b[H\x1b[2J\x1b[2;2H\x1b[0;96;40ma");
  EXPECT_EQ(Render(renderer, screen, {100, 40}), "");
}

TEST(TerminalRenderer, ControlBytesAreSentAsTheirGlyphs) {
  TerminalRenderer renderer(false);
  TextScreen screen;
  const char bytes[] = {'\x00', '\x01', '\x07', '\x0A', '\x0D', '\x1B', '\x7F'};
  for (int i = 0; i < 7; ++i) {
    screen.At(1 + i, 1).character = static_cast<std::uint8_t>(bytes[i]);
  }
  const std::string out = Render(renderer, screen);
  EXPECT_EQ(out, testing::Cp437ToUtf8(std::string(bytes, 7)));
  EXPECT_EQ(out.substr(0, 1), " ");
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_GE(static_cast<unsigned char>(out[i]), 0x20) << i;
  }
}

TEST(ScreenPicture, TrimsBlanksAndEmptyRowsAndResetsColoursAtEachLineEnd) {
  TextScreen screen;
  screen.At(1, 1) = Cell{0xDA, 0x0A};
  screen.At(2, 1) = Cell{'x', 0x0B};
  screen.At(3, 1) = Cell{' ', 0x0B};  // a blank on black counts as trailing
  screen.At(3, 3) = Cell{'y', 0x07};
  screen.At(5, 3) = Cell{' ', 0x40};  // a blank on red does not
  EXPECT_EQ(ScreenPicture(screen, 80, true),
            "\x1b[0;92;40m\xE2\x94\x8C\x1b[0;96;40mx\x1b[0m\n"
            "\n"
            "  y \x1b[0;30;41m \x1b[0m\n");
  EXPECT_EQ(ScreenPicture(screen, 80, false), "\xE2\x94\x8Cx\n\n  y\n");
  EXPECT_EQ(ScreenPicture(screen, 2, false), "\xE2\x94\x8Cx\n");
  EXPECT_EQ(ScreenPicture(TextScreen{}, 80, true), "");
}

TEST(ConsoleChoice, PanelsOnlyOnARealTerminal) {
  struct Case {
    bool terminal;
    const char* term;
    const char* no_color;
    ConsoleKind kind;
  };
  const Case cases[] = {
      {true, "xterm-256color", "", ConsoleKind::Panels},
      {true, "screen", "", ConsoleKind::Panels},
      {true, "linux", "1", ConsoleKind::PanelsWithoutColour},
      {true, "xterm", "0", ConsoleKind::PanelsWithoutColour},
      {true, "dumb", "", ConsoleKind::Headless},
      {true, "dumb", "1", ConsoleKind::Headless},
      {true, "", "", ConsoleKind::Headless},
      {false, "xterm", "", ConsoleKind::Headless},
      {false, "xterm", "1", ConsoleKind::Headless},
      {false, "", "", ConsoleKind::Headless},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseConsole(c.terminal, c.term, c.no_color), c.kind)
        << "terminal " << c.terminal << " TERM=" << c.term << " NO_COLOR=" << c.no_color;
  }
}

TEST(Cp437, EveryByteButZeroComesBackFromItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(Cp437FromUtf8(testing::Cp437ToUtf8(one)), one) << byte;
  }
  EXPECT_EQ(Cp437FromUtf8("\xE2\x96\xA0 ok"), "\xFE ok");
  EXPECT_EQ(Cp437FromUtf8("\xE2\x82\xAC"), "?");  // the euro sign is not in it
  EXPECT_EQ(Cp437FromUtf8("\xE2\x82"), "??");     // cut short
}

}  // namespace
}  // namespace quillmark
