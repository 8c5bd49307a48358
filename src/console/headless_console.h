// The console without a terminal: every line that would land in the log
// panel goes out as UTF-8 with LF line ends; panels, colours and pauses have
// no effect.
#pragma once

#include <functional>
#include <string>

#include "console/console.h"

namespace quillmark {

class HeadlessConsole final : public Console {
 public:
  // `sink` takes UTF-8 bytes and returns 0 or an I/O error number.
  using Sink = std::function<int(std::string_view)>;
  explicit HeadlessConsole(Sink sink) : sink_(std::move(sink)) {}

  void Start(const DesqviewInfo& desqview) override { desqview_ = desqview; }
  void SetTextColour(int /*colour*/) override {}
  void OpenTitlePanel() override {}
  void OpenCreditPanel() override {}
  void OpenLogPanel() override;
  void ClosePanel() override {}
  void WriteText(std::string_view text) override;
  void WriteLineEnd() override;
  void ClearWindow() override {}
  void Pause(unsigned /*milliseconds*/) override {}
  void Finish(bool stopped, std::string_view runtime_error_line) override;

 private:
  void Send(std::string_view utf8);

  Sink sink_;
  DesqviewInfo desqview_;
  bool log_open_ = false;
  std::string pending_;  // text of the line being written
  bool lost_ = false;    // a write failed: nothing more is sent
};

}  // namespace quillmark
