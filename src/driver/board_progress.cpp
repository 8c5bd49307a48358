#include "driver/board_progress.h"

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

std::string BoardProgressLine::Show(std::size_t number, std::string_view board) {
  const std::string text = BoardProgressText(number, count_, board, 79, style_);
  std::size_t columns = 0;
  for (const char c : text) {
    columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  std::string bytes(1, '\r');
  bytes.append(text);
  if (columns < shown_columns_) {
    bytes.append(shown_columns_ - columns, ' ');
    bytes.append(shown_columns_ - columns, '\b');
  }
  shown_columns_ = columns;
  return bytes;
}

std::string BoardProgressLine::Clear() {
  if (shown_columns_ == 0) {
    return {};
  }
  std::string bytes = "\r";
  bytes.append(shown_columns_, ' ');
  bytes += '\r';
  shown_columns_ = 0;
  return bytes;
}

void BoardTally::Add(int exit_code) {
  ++boards_;
  if (exit_code != 0) {
    if (stopped_ == 0) {
      first_exit_code_ = exit_code;
    }
    ++stopped_;
  }
}

std::string BoardTally::SummaryLine() const {
  if (boards_ < 2 || stopped_ == 0) {
    return {};
  }
  return "quillmark: " + std::to_string(boards_) +
         " boards: " + std::to_string(boards_ - stopped_) + " complete, " +
         std::to_string(stopped_) + " stopped\n";
}

}  // namespace quillmark
