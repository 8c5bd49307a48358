/*
 * Keeps the boards of a run in order and turns each into one line of JSON. The Add functions
 * append a result and note where its text lies, and Board() finds the text again from that note,
 * so a result holds only a number. Details go into a separate map through a node that can be
 * allocated beforehand, and a flag on the result tells whether the map has an entry. IndexLine
 * reads all of this back to build the line.
 */
#include "driver/board_index.h"

#include "driver/environment_text.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace quillmark {
namespace {

// A text as JSON's UTF-8: as it is when it is UTF-8, else read as code page
// 437, as the JSON report reads the board's own files.
std::string Cp437AsUtf8(std::string_view cp437) {
  std::string utf8;
  AppendCp437AsUtf8(utf8, cp437);
  return utf8;
}

std::string Utf8Text(std::string_view text) {
  return IsValidUtf8(text) ? std::string(text) : Cp437AsUtf8(text);
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendStringOrNull(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    AppendJsonString(out, *text);
  } else {
    out += "null";
  }
}

std::optional<std::string> BoardPathOf(const BoardList& boards, std::size_t at) {
  const std::optional<std::string_view> board = boards.Board(at);
  if (!board) {
    return std::nullopt;
  }
  return ShownBoardPath(*board);
}

}  // namespace

std::string_view StatusWord(BoardStatus status) {
  switch (status) {
    case BoardStatus::Complete:
      return "complete";
    case BoardStatus::CompleteWithGaps:
      return "complete_with_gaps";
    case BoardStatus::Stopped:
      return "stopped";
    case BoardStatus::NotADirectory:
      return "not_a_directory";
    case BoardStatus::NoBoard:
      return "no_board";
    case BoardStatus::Unreadable:
      return "unreadable";
    case BoardStatus::SameBoard:
      return "same_board";
    case BoardStatus::NotReached:
      return "not_reached";
  }
  return "stopped";
}

// BoardTally::Add counts the same four through its default case, so a new status needs its place
// in both.
bool CountsAsStopped(BoardStatus status) {
  return status == BoardStatus::Stopped || status == BoardStatus::NotADirectory ||
         status == BoardStatus::NoBoard || status == BoardStatus::Unreadable;
}

std::string ShownBoardPath(std::string_view board) {
  if (IsValidUtf8(board)) {
    return MaskSecretsInValue(board);
  }
  // Secrets are masked while the text is still in code page 437; only the masked text is
  // converted.
  return Cp437AsUtf8(MaskSecretsInValue(Cp437FromHostText(board)));
}

BoardResult& BoardList::AddWord(std::size_t word) {
  BoardResult& result = results_.emplace_back();
  result.board_index = static_cast<std::uint32_t>(word + 1);
  // This marker sends Board() to the word at board_index - 1, so the two fields must agree.
  result.text = kWordText;
  return result;
}

BoardResult& BoardList::AddFound(std::size_t word, std::string_view path) {
  BoardResult& result = results_.emplace_back();
  result.board_index = static_cast<std::uint32_t>(word + 1);
  // The offset is taken before the append: with texts_ empty, "a/b" gets 0 and fills four bytes
  // with its NUL, so the next path gets 4. Appending may move the buffer, so a view from Board()
  // must not be kept across it.
  result.text = static_cast<std::uint32_t>(texts_.size());
  texts_ += path;
  texts_ += '\0';
  return result;
}

BoardResult& BoardList::AddRa(std::optional<std::string_view> value) {
  BoardResult& result = results_.emplace_back();
  result.named_by_ra = true;
  // board_index stays at its default of 1 though no word stands behind it; with this marker or an
  // offset in text, Board() does not look into words_.
  result.text = kNoText;
  if (value) {
    result.text = static_cast<std::uint32_t>(texts_.size());
    texts_ += *value;
    texts_ += '\0';
  }
  return result;
}

std::optional<std::string_view> BoardList::Board(std::size_t at) const {
  const BoardResult& result = results_[at];
  if (result.text == kNoText) {
    return std::nullopt;
  }
  if (result.text == kWordText) {
    return words_[result.board_index - 1];
  }
  // Built from a pointer, the view ends at the first NUL, so a stored text must not contain one
  // itself.
  return std::string_view(texts_.data() + result.text);
}

BoardDetails& BoardList::DetailsFor(std::size_t at) {
  if (const auto found = details_.find(at); found != details_.end()) {
    return found->second;
  }
  MakeRoomForDetails();
  room_.key() = at;
  // The lookup above found no such key, so the insert takes the node without allocating and leaves
  // room_ empty for the next MakeRoomForDetails.
  BoardDetails& details = details_.insert(std::move(room_)).position->second;
  results_[at].has_details = true;
  return details;
}

void BoardList::MakeRoomForDetails() {
  if (room_.empty()) {
    // A map node cannot be made alone, so one is built in a passing map and extracted; DetailsFor
    // overwrites its key 0. Room that one board leaves unused serves the next.
    std::map<std::size_t, BoardDetails> made;
    made.try_emplace(0);
    room_ = made.extract(made.begin());
  }
}

const BoardDetails& BoardList::DetailsOf(std::size_t at) const {
  static const BoardDetails kNone;
  if (!results_[at].has_details) {
    return kNone;
  }
  return details_.at(at);
}

std::string IndexLine(const BoardList& boards, std::size_t at,
                      std::optional<std::string_view> report) {
  const BoardResult& result = boards[at];
  const BoardDetails& details = boards.DetailsOf(at);
  // Room for a line with an ordinary path and report, made once.
  constexpr std::size_t kTypicalLine = 256;
  std::string line;
  line.reserve(kTypicalLine);
  line += "{\"board_path\":";
  AppendStringOrNull(line, BoardPathOf(boards, at));
  line += ",\"board_index\":";
  line += std::to_string(result.board_index);
  line += ",\"report\":";
  AppendStringOrNull(line, report ? std::optional(Utf8Text(*report)) : std::nullopt);
  line += ",\"status\":";
  AppendJsonString(line, StatusWord(result.status));
  line += ",\"exit_code\":";
  line += result.has_exit_code ? std::to_string(result.exit_code) : std::string("null");
  line += ",\"unavailable\":[";
  for (std::size_t i = 0; i < details.unavailable.size(); ++i) {
    line += i == 0 ? "" : ",";
    AppendJsonString(line, details.unavailable[i]);
  }
  line += "],\"stop\":";
  // A board with gaps has details too, but is not stopped: its names stand in "unavailable" and
  // its stop is null.
  if (result.stopped) {
    line += "{\"file\":";
    AppendStringOrNull(line,
                       details.stop_file.empty() ? std::nullopt : std::optional(details.stop_file));
    line += ",\"reason\":";
    AppendJsonString(line, Utf8Text(details.stop_reason));
    line += '}';
  } else {
    line += "null";
  }
  line += ",\"same_as\":";
  AppendStringOrNull(line, result.has_same_as && result.same_as < boards.size()
                               ? BoardPathOf(boards, result.same_as)
                               : std::nullopt);
  line += "}\n";
  return line;
}

}  // namespace quillmark
