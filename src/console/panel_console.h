// The console on a text screen: the framed panels, drawn on a screen device.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/panel_stack.h"
#include "console/run_panels.h"
#include "console/screen_device.h"
#include "console/text_console.h"

namespace quillmark {

class PanelConsole final : public Console, private PanelOutput {
 public:
  // Starts from `initial`, the screen as it was before the run.
  explicit PanelConsole(std::unique_ptr<ScreenDevice> device, const TextConsole& initial = {});
  ~PanelConsole() override;
  PanelConsole(const PanelConsole&) = delete;
  PanelConsole& operator=(const PanelConsole&) = delete;

  void Start(const DesqviewInfo& desqview) override;
  void SetWriteCheck(const std::function<void()>& check) override { check_ = check; }
  void SetTextColour(int colour) override;
  void OpenTitlePanel() override;
  void OpenCreditPanel() override;
  void OpenLogPanel() override;
  void ClosePanel() override;
  void WriteText(std::string_view text) override;
  void WriteLineEnd() override;
  void ClearWindow() override;
  void Pause(unsigned milliseconds) override;
  void Present() override;
  void Finish(bool stopped, std::string_view runtime_error_line) override;

  // The report file the credit panel names, in code page 437
  // ("RACONFIG.TXT" unless set).
  void SetReportName(std::string_view name) { report_name_ = name; }

  const TextConsole& text_console() const { return console_; }
  PanelStack& panels() { return panels_; }

 private:
  void Shown() override;
  void Flush();

  std::unique_ptr<ScreenDevice> device_;
  TextConsole console_;
  PanelStack panels_;
  DesqviewInfo desqview_;
  std::function<void()> check_;
  std::string report_name_ = "RACONFIG.TXT";
  bool lost_ = false;  // a write failed: nothing more is shown
  bool open_ = false;
  bool finished_ = false;
};

}  // namespace quillmark
