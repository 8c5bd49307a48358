#include "console/headless_console.h"

#include <string>

#include "console/cp437.h"
#include "console/credit_texts.h"

namespace quillmark {

void HeadlessConsole::OpenLogPanel() {
  log_open_ = true;
  WriteLineEnd();
  if (desqview_.present) {
    WriteText(DesqviewLine(desqview_.major, desqview_.minor));
    WriteLineEnd();
  }
}

void HeadlessConsole::WriteText(std::string_view text) {
  // Only the log panel's text is shown; the title and credit texts are not.
  if (log_open_) {
    AppendCp437AsUtf8(pending_, text);
  }
}

void HeadlessConsole::WriteLineEnd() {
  if (!log_open_) {
    return;
  }
  pending_ += '\n';
  Send(pending_);
  pending_.clear();
}

void HeadlessConsole::Send(std::string_view utf8) {
  if (!lost_ && sink_(utf8) != 0) {
    lost_ = true;
  }
}

void HeadlessConsole::Finish(bool /*stopped*/, std::string_view runtime_error_line) {
  if (!pending_.empty()) {
    pending_ += '\n';
    Send(pending_);
    pending_.clear();
  }
  if (!runtime_error_line.empty()) {
    std::string line(runtime_error_line);
    line += '\n';
    Send(line);
  }
}

}  // namespace quillmark
