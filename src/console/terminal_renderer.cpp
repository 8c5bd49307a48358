#include "console/terminal_renderer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/cp437.h"

namespace quillmark {
namespace {

static_assert(sizeof(Cell) == 2, "a row of cells is compared as bytes");

constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kLeave = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr std::string_view kRedraw = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

// The longest number a sequence holds (a cursor position or a colour) is
// three digits; to_chars is given room for any int all the same.
constexpr std::size_t kNumberRoom = 11;

char* PutNumber(char* at, int value) { return std::to_chars(at, at + kNumberRoom, value).ptr; }

char* PutText(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// The most one attribute's sequence takes: "\x1b[0;" and two numbers, the
// separator, ";5" and "m".
constexpr std::size_t kSgrRoom = 4 + 2 * kNumberRoom + 1 + 2 + 1;

// The SGR sequence that selects `attribute`. Light grey on black (the plain
// PC attribute) is the terminal's own default colours; other attributes are
// given explicitly, foregrounds 8-15 as the bright set, the blink bit as
// the terminal's blink.
char* PutAttributeSgr(char* at, std::uint8_t attribute) {
  if (attribute == kPlainAttribute) {
    return PutText(at, "\x1b[0m");
  }
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  at = PutText(at, "\x1b[0;");
  at = PutNumber(at, (foreground >= 8 ? 90 : 30) + AnsiColour(foreground & 0x07));
  *at++ = ';';
  at = PutNumber(at, 40 + AnsiColour(background));
  if ((attribute & kBlinkBit) != 0) {
    at = PutText(at, ";5");
  }
  *at++ = 'm';
  return at;
}

// The most one cell takes: a cursor move (CSI, two numbers, two more
// bytes), an attribute's sequence and a glyph of three bytes.
constexpr std::size_t kCellRoom = 2 + 2 * kNumberRoom + 2 + kSgrRoom + 3;

bool BlankCharacter(std::uint8_t character) {
  return character == 0x00 || character == 0x20 || character == 0xFF;
}

bool Blank(const Cell& cell, bool colour) {
  return BlankCharacter(cell.character) && (!colour || (cell.attribute & 0xF0) == 0);
}

constexpr std::uint8_t kBackgroundBits = 0x70;

// Whether the terminal cell showing `shown` already looks like `cell`: a
// blank shows only its background.
bool LooksTheSame(const Cell& cell, const Cell& shown, bool colour) {
  if (!colour || cell.character != shown.character) {
    return cell.character == shown.character;
  }
  return cell.attribute == shown.attribute ||
         (BlankCharacter(cell.character) &&
          (cell.attribute & kBackgroundBits) == (shown.attribute & kBackgroundBits));
}

}  // namespace

int AnsiColour(int pc_colour) {
  return (pc_colour & 0x02) | ((pc_colour & 0x01) << 2) | ((pc_colour & 0x04) >> 2);
}

std::string_view TerminalRenderer::EnterSequence() { return kEnter; }
std::string_view TerminalRenderer::LeaveSequence() { return kLeave; }

char* TerminalRenderer::MoveTo(int column, int row, char* at) {
  if (row == cursor_row_ && column == cursor_column_) {
    return at;
  }
  *at++ = '\x1b';
  *at++ = '[';
  if (row == cursor_row_ && cursor_column_ >= 0) {
    at = PutNumber(at, column + 1);
    *at++ = 'G';
  } else {
    at = PutNumber(at, row + 1);
    *at++ = ';';
    at = PutNumber(at, column + 1);
    *at++ = 'H';
  }
  cursor_column_ = column;
  cursor_row_ = row;
  return at;
}

void TerminalRenderer::MoveTo(int column, int row, std::string& out) {
  char bytes[2 + 2 * kNumberRoom + 2];
  out.append(bytes, static_cast<std::size_t>(MoveTo(column, row, bytes) - bytes));
}

void TerminalRenderer::Invalidate() {
  invalid_ = true;
  cursor_shown_ = true;  // not known: hidden again before drawing
}

void TerminalRenderer::RenderFrame(const TextScreen& screen, int cursor_column, int cursor_row,
                                   TerminalSize size, std::string& out) {
  const std::size_t start = out.size();
  if (cursor_shown_) {
    out += kHideCursor;
  }
  const std::size_t cells = out.size();
  Render(screen, size, out);
  if (out.size() == cells) {
    out.resize(start);  // nothing drawn: the cursor need not be hidden
  } else {
    cursor_shown_ = false;
  }
  const bool inside = cursor_column >= 1 && cursor_row >= 1 &&
                      cursor_column <= std::min(size.columns, kScreenColumns) &&
                      cursor_row <= std::min(size.rows, kScreenRows);
  if (!inside) {
    if (cursor_shown_) {
      out += kHideCursor;
      cursor_shown_ = false;
    }
    return;
  }
  MoveTo(cursor_column - 1, cursor_row - 1, out);
  if (!cursor_shown_) {
    out += kShowCursor;
    cursor_shown_ = true;
  }
}

void TerminalRenderer::Render(const TextScreen& screen, TerminalSize size, std::string& out) {
  if (invalid_ || (sized_ && size != size_)) {
    invalid_ = false;
    out += kRedraw;
    shown_ = TextScreen{};
    cursor_column_ = 0;
    cursor_row_ = 0;
    sgr_ = kPlainAttribute;
  }
  size_ = size;
  sized_ = true;

  const int rows = std::min(size.rows, kScreenRows);
  const int columns = std::min(size.columns, kScreenColumns);
  // A changed row is made in `bytes` and appended at once.
  char bytes[kScreenColumns * kCellRoom];
  for (int row = 0; row < rows; ++row) {
    const Cell* const wanted = &screen.At(1, row + 1);
    Cell* const shown = &shown_.At(1, row + 1);
    // Most rows of a frame have not changed at all: one comparison skips
    // them (cells that are the same bytes always look the same).
    if (columns <= 0 ||
        std::memcmp(wanted, shown, sizeof(Cell) * static_cast<std::size_t>(columns)) == 0) {
      continue;
    }
    char* at = bytes;
    for (int column = 0; column < columns; ++column) {
      const Cell cell = wanted[column];
      if (LooksTheSame(cell, shown[column], colour_)) {
        // Kept as the screen has it: whatever looks the same now compares
        // the same later, and the row is skipped whole once it is drawn.
        shown[column] = cell;
        continue;
      }
      at = MoveTo(column, row, at);
      const bool blank_in_its_background =
          BlankCharacter(cell.character) &&
          (cell.attribute & kBackgroundBits) == (sgr_ & kBackgroundBits);
      if (colour_ && cell.attribute != sgr_ && !blank_in_its_background) {
        at = PutAttributeSgr(at, cell.attribute);
        sgr_ = cell.attribute;
      }
      at = PutCp437ByteAsUtf8(at, cell.character);
      shown[column] = cell;
      // With autowrap off the cursor stays on the last column; count it as
      // unknown rather than rely on that.
      cursor_column_ = column + 1 < size.columns ? column + 1 : -1;
    }
    out.append(bytes, static_cast<std::size_t>(at - bytes));
  }
}

std::string ScreenPicture(const TextScreen& screen, int columns, bool colour) {
  const int width = std::clamp(columns, 0, kScreenColumns);
  std::string picture;
  // Each row is made in `bytes`; blank rows are written only when a row
  // that is not blank follows them.
  char bytes[kScreenColumns * (kSgrRoom + 3) + 4];
  std::size_t blank_rows = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    int last = 0;
    for (int column = 1; column <= width; ++column) {
      if (!Blank(screen.At(column, row), colour)) {
        last = column;
      }
    }
    if (last == 0) {
      ++blank_rows;
      continue;
    }
    char* at = bytes;
    std::uint8_t sgr = kPlainAttribute;
    for (int column = 1; column <= last; ++column) {
      const Cell& cell = screen.At(column, row);
      if (colour && cell.attribute != sgr) {
        at = PutAttributeSgr(at, cell.attribute);
        sgr = cell.attribute;
      }
      at = PutCp437ByteAsUtf8(at, cell.character);
    }
    if (sgr != kPlainAttribute) {
      at = PutText(at, "\x1b[0m");
    }
    picture.append(blank_rows, '\n');
    blank_rows = 0;
    picture.append(bytes, static_cast<std::size_t>(at - bytes));
    picture += '\n';
  }
  return picture;
}

}  // namespace quillmark
