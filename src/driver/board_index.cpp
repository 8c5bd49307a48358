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

std::optional<std::string> BoardPathOf(const BoardResult& result) {
  if (!result.board) {
    return std::nullopt;
  }
  return ShownBoardPath(*result.board);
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

bool CountsAsStopped(BoardStatus status) {
  return status == BoardStatus::Stopped || status == BoardStatus::NotADirectory ||
         status == BoardStatus::NoBoard || status == BoardStatus::Unreadable;
}

std::string ShownBoardPath(std::string_view board) {
  if (IsValidUtf8(board)) {
    return MaskSecretsInValue(board);
  }
  return Cp437AsUtf8(MaskSecretsInValue(Cp437FromHostText(board)));
}

std::string IndexLine(const BoardResult& result, const std::vector<BoardResult>& results) {
  std::string line = "{\"board_path\":";
  AppendStringOrNull(line, BoardPathOf(result));
  line += ",\"board_index\":";
  line += std::to_string(result.board_index);
  line += ",\"report\":";
  AppendStringOrNull(line, result.report ? std::optional(Utf8Text(*result.report)) : std::nullopt);
  line += ",\"status\":";
  AppendJsonString(line, StatusWord(result.status));
  line += ",\"exit_code\":";
  line += result.exit_code ? std::to_string(*result.exit_code) : std::string("null");
  line += ",\"unavailable\":[";
  for (std::size_t i = 0; i < result.unavailable.size(); ++i) {
    line += i == 0 ? "" : ",";
    AppendJsonString(line, result.unavailable[i]);
  }
  line += "],\"stop\":";
  if (result.stopped) {
    line += "{\"file\":";
    AppendStringOrNull(line,
                       result.stop_file.empty() ? std::nullopt : std::optional(result.stop_file));
    line += ",\"reason\":";
    AppendJsonString(line, Utf8Text(result.stop_reason));
    line += '}';
  } else {
    line += "null";
  }
  line += ",\"same_as\":";
  AppendStringOrNull(line, result.same_as && *result.same_as < results.size()
                               ? BoardPathOf(results[*result.same_as])
                               : std::nullopt);
  line += "}\n";
  return line;
}

}  // namespace quillmark
