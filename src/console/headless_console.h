// The console without a terminal: every line that would land in the log
// panel goes out as UTF-8 with LF line ends; panels, colours and pauses have
// no effect. The lines are gathered and written where the panels would be
// presented (when the log panel opens, before the run waits for a file,
// when a panel closes and at the end), a few writes a run instead of one a
// line.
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
  void SetWriteCheck(const std::function<void()>& check) override { check_ = check; }
  void SetTextColour(int /*colour*/) override {}
  void OpenTitlePanel() override {}
  void OpenCreditPanel() override {}
  void OpenLogPanel() override;
  void ClosePanel() override { Present(); }
  void WriteText(std::string_view text) override;
  void WriteLineEnd() override;
  void ClearWindow() override {}
  void Pause(unsigned /*milliseconds*/) override {}
  void Present() override;
  void Finish(bool stopped, std::string_view runtime_error_line) override;

 private:
  // Returns the sink's error number, or 0.
  int Send(std::string_view utf8);

  Sink sink_;
  std::function<void()> check_;
  DesqviewInfo desqview_;
  bool log_open_ = false;
  std::string pending_;     // lines gathered since the last write
  bool line_open_ = false;  // the last of them has no line end yet
  bool lost_ = false;       // a write failed: nothing more is sent
};

// The screen of a run that shows nothing (--quiet, a check, each board of
// several): its lines are not even made.
class SilentConsole final : public Console {
 public:
  void Start(const DesqviewInfo& /*desqview*/) override {}
  void SetTextColour(int /*colour*/) override {}
  void OpenTitlePanel() override {}
  void OpenCreditPanel() override {}
  void OpenLogPanel() override {}
  void ClosePanel() override {}
  void WriteText(std::string_view /*text*/) override {}
  void WriteLineEnd() override {}
  void ClearWindow() override {}
  void Pause(unsigned /*milliseconds*/) override {}
  void Finish(bool /*stopped*/, std::string_view /*runtime_error_line*/) override {}
};

}  // namespace quillmark
