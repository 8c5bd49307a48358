#include "console/headless_console.h"

#include <string>

#include "platform/cp437.h"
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
  if (lost_) {
    return;
  }
  // A write cut by a stop signal is not lost output: the run stops next.
  const int error = sink_(utf8);
  lost_ = error != io_error::None && error != io_error::Interrupted;
}

void HeadlessConsole::Finish(bool /*stopped*/, std::string_view runtime_error_line) {
  if (!pending_.empty()) {
    Send(pending_);
    Send("\n");
    pending_.clear();
  }
  if (!runtime_error_line.empty()) {
    // Without building a string: memory may have run out.
    Send(runtime_error_line);
    Send("\n");
  }
}

}  // namespace quillmark
