/*
 * Builds the bytes of a progress line that is redrawn in place, and counts how the boards of a run
 * ended. BoardProgressText fits a board's name to a width; Show and Clear wrap it in the carriage
 * returns and blanks that replace the line before. Both rely on shown_columns_, so the caller must
 * write what they return, in order, or the blanking no longer matches the terminal. Nothing here
 * writes by itself.
 */
#include "driver/board_progress.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/shown_name.h"

namespace quillmark {
namespace {

// The characters of `text` as they are shown on a terminal, control bytes
// and bytes that are not UTF-8 escaped.
std::vector<ShownPiece> ShownCharacters(std::string_view text, PathStyle style) {
  std::vector<ShownPiece> characters;
  std::size_t at = 0;
  while (at < text.size()) {
    characters.push_back(NextShownPiece(text, at, style));
  }
  return characters;
}

// `value` right-aligned in `width` columns, appended to `out`.
void AppendPadded(std::string& out, std::size_t value, std::size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) {
    out.append(width - digits.size(), ' ');
  }
  out.append(digits);
}

}  // namespace

std::string BoardProgressText(std::size_t number, std::size_t count, std::string_view board,
                              std::size_t columns, PathStyle style) {
  const std::string total = std::to_string(count);
  std::string text(1, '[');
  AppendPadded(text, number, total.size());
  text += '/';
  text.append(total);
  text.append("] ");
  const std::vector<ShownPiece> characters = ShownCharacters(board, style);
  // The prefix is plain ASCII, so its size is its width. With 20 columns, "[ 37/300] " takes 10
  // and leaves 10; a name of 12 one-column characters is then cut to "..." and its last 7.
  const std::size_t room = columns > text.size() ? columns - text.size() : 0;
  std::size_t width = 0;
  for (const ShownPiece& character : characters) {
    width += character.columns();
  }
  std::size_t first = 0;
  if (width > room) {
    // The name's end, after "...", in whole characters.
    constexpr std::string_view kCut = "...";
    const std::size_t kept_room = room > kCut.size() ? room - kCut.size() : 0;
    text.append(kCut.substr(0, room));
    std::size_t kept = 0;
    first = characters.size();
    // Walks back from the end and stops at the first piece that does not fit, so an escape is
    // never split: a piece of four columns with three left is dropped whole.
    while (first > 0 && kept + characters[first - 1].columns() <= kept_room) {
      --first;
      kept += characters[first].columns();
    }
  }
  for (std::size_t k = first; k < characters.size(); ++k) {
    text.append(characters[k].view());
  }
  return text;
}

std::string BoardProgressLine::Show(std::size_t number, std::string_view board,
                                    std::size_t terminal_columns) {
  // The width is at least 1 from here on, so the subtractions of 1 below cannot wrap around.
  terminal_columns_ = terminal_columns == 0 ? 80 : terminal_columns;
  // What a narrower terminal leaves of the line shown is blanked only as
  // far as the new width reaches.
  shown_columns_ = std::min(shown_columns_, terminal_columns_ - 1);
  std::string text = BoardProgressText(number, count_, board, terminal_columns_ - 1, style_);
  if (text.size() > terminal_columns_ - 1) {
    text.resize(terminal_columns_ - 1);  // no room for a name: the count alone, cut
  }
  std::size_t columns = 0;
  for (const char c : text) {
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so the two bytes C3 A9 make one column.
    columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  std::string bytes(1, '\r');
  bytes.append(text);
  // After a line of 30 columns, one of 22 is followed by eight spaces and eight backspaces, which
  // leave the cursor at the end of the new text.
  if (columns < shown_columns_) {
    bytes.append(shown_columns_ - columns, ' ');
    bytes.append(shown_columns_ - columns, '\b');
  }
  shown_columns_ = columns;
  return bytes;
}

std::string BoardProgressLine::Clear(std::size_t terminal_columns) {
  if (terminal_columns != 0) {
    shown_columns_ = std::min(shown_columns_, terminal_columns - 1);
  }
  if (shown_columns_ == 0) {
    return {};
  }
  std::string bytes = "\r";
  bytes.append(shown_columns_, ' ');
  bytes += '\r';
  // With nothing left on show, a second Clear returns an empty string.
  shown_columns_ = 0;
  return bytes;
}

void BoardTally::Add(BoardStatus status, int exit_code) {
  ++boards_;
  switch (status) {
    case BoardStatus::Complete:
      ++complete_;
      break;
    case BoardStatus::CompleteWithGaps:
      ++gapped_;
      break;
    case BoardStatus::SameBoard:
      ++same_;
      break;
    case BoardStatus::NotReached:
      ++not_reached_;
      // Returns before the exit code is looked at, so a board that never ran cannot set the run's
      // code.
      return;
    default:
      ++stopped_;
      break;
  }
  // Keeps the first code that is not 0: 0, 3, 5 gives 3. Boards must therefore be added in run
  // order.
  if (exit_code != 0 && first_exit_code_ == 0) {
    first_exit_code_ = exit_code;
  }
}

std::string BoardTally::SummaryLine() const {
  // A repeated board is not counted as complete, so it alone is enough to bring out the summary.
  if (boards_ < 2 || complete_ == boards_) {
    return {};
  }
  std::string line = "quillmark: " + std::to_string(boards_) +
                     " boards: " + std::to_string(complete_) + " complete, " +
                     std::to_string(gapped_) + " complete with gaps, " + std::to_string(stopped_) +
                     " stopped";
  if (same_ != 0) {
    line += ", " + std::to_string(same_) + " same board";
  }
  if (not_reached_ != 0) {
    line += ", " + std::to_string(not_reached_) + " not reached";
  }
  line += '\n';
  return line;
}

}  // namespace quillmark
