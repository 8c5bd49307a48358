#include "console/headless_console.h"

#include <string>

#include "console/credit_texts.h"
#include "platform/cp437.h"

namespace quillmark {
namespace {

// A whole run's lines on the sample board, without growing.
constexpr std::size_t kGatheredBytes = 2048;

}  // namespace

void HeadlessConsole::OpenLogPanel() {
  log_open_ = true;
  pending_.reserve(kGatheredBytes);
  WriteLineEnd();
  if (desqview_.present) {
    WriteText(DesqviewLine(desqview_.major, desqview_.minor));
    WriteLineEnd();
  }
  // The panels are on the screen before the report is opened.
  Present();
}

void HeadlessConsole::WriteText(std::string_view text) {
  // Only the log panel's text is shown; the title and credit texts are not.
  if (log_open_ && !lost_) {
    AppendCp437AsUtf8(pending_, text);
    line_open_ = true;
  }
}

void HeadlessConsole::WriteLineEnd() {
  if (log_open_ && !lost_) {
    pending_ += '\n';
    line_open_ = false;
  }
}

void HeadlessConsole::Present() {
  // Only whole lines go out; the line being written waits for its end.
  const std::size_t whole = line_open_ ? pending_.rfind('\n') + 1 : pending_.size();
  if (whole == 0 || lost_) {
    return;
  }
  const int error = Send(std::string_view(pending_).substr(0, whole));
  pending_.erase(0, whole);
  // A write cut by a stop signal: the run stops here, as it would have
  // after the line it was writing.
  if (error == io_error::Interrupted && check_) {
    check_();
  }
}

int HeadlessConsole::Send(std::string_view utf8) {
  if (lost_) {
    return io_error::None;
  }
  // A write cut by a stop signal is not lost output: the run stops next.
  const int error = sink_(utf8);
  lost_ = error != io_error::None && error != io_error::Interrupted;
  return error;
}

void HeadlessConsole::Finish(bool /*stopped*/, std::string_view runtime_error_line) {
  // The check belongs to the run that is ending.
  check_ = nullptr;
  if (!pending_.empty()) {
    Send(pending_);
    if (line_open_) {
      Send("\n");
    }
    pending_.clear();
    line_open_ = false;
  }
  if (!runtime_error_line.empty()) {
    // Without building a string: memory may have run out.
    Send(runtime_error_line);
    Send("\n");
  }
}

}  // namespace quillmark
