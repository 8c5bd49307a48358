/*
 * Keeps the whole text screen in memory and hands it to a screen device. Calls change the console
 * directly or through the panel functions, then Flush passes on the cursor and the screen. Nothing
 * is shown before Start opens the device; Finish closes it, or else the destructor does. Once a
 * write fails, lost_ stays set: the screen in memory still changes, but the device gets no more
 * frames.
 */
#include "console/panel_console.h"

namespace quillmark {
namespace {

// A write cut by a stop signal is not lost output: the run stops next, and
// leaving the alternate screen throws the cut frame away.
bool Lost(int error) { return error != io_error::None && error != io_error::Interrupted; }

}  // namespace

PanelConsole::PanelConsole(std::unique_ptr<ScreenDevice> device, const TextConsole& initial)
    : device_(std::move(device)), console_(initial) {}

PanelConsole::~PanelConsole() {
  if (!finished_) {
    device_->Close(nullptr, {});
  }
}

void PanelConsole::Start(const DesqviewInfo& desqview) {
  desqview_ = desqview;
  device_->Open();
  open_ = true;
  Flush();
}

void PanelConsole::SetTextColour(int colour) { console_.SetTextColour(colour); }

void PanelConsole::OpenTitlePanel() {
  // The qualified name reaches the free function, which the member of the same name hides; *this
  // receives its Shown and Pause calls.
  quillmark::OpenTitlePanel(console_, panels_, *this);
  Flush();
}

void PanelConsole::OpenCreditPanel() {
  quillmark::OpenCreditPanel(console_, panels_, *this, report_name_);
  Flush();
}

void PanelConsole::OpenLogPanel() {
  quillmark::OpenLogPanel(console_, panels_, desqview_, *this);
  Flush();
}

void PanelConsole::ClosePanel() {
  quillmark::ClosePanel(console_, panels_);
  Flush();
}

void PanelConsole::WriteText(std::string_view text) {
  console_.WriteText(text);
  Flush();
}

void PanelConsole::WriteLineEnd() {
  console_.WriteLineEnd();
  Flush();
}

void PanelConsole::ClearWindow() {
  console_.ClearWindow();
  Flush();
}

// Also the panels' own pauses (PanelOutput::Pause).
void PanelConsole::Pause(unsigned milliseconds) {
  // A frame the device kept back has to be visible before the wait; with output lost, there is no
  // wait at all.
  Present();
  if (!lost_) {
    device_->Sleep(milliseconds);
  }
}

void PanelConsole::Present() {
  Flush();
  if (open_ && !lost_) {
    lost_ = Lost(device_->Present());
  }
}

void PanelConsole::Finish(bool stopped, std::string_view runtime_error_line) {
  // The check belongs to the run that is ending.
  check_ = nullptr;
  if (finished_) {
    return;
  }
  finished_ = true;
  open_ = false;
  // The last screen is kept only for a stopped run whose output still works; after a lost write
  // the error line is withheld too.
  device_->Close(stopped && !lost_ ? &console_.screen() : nullptr,
                 lost_ ? std::string_view() : runtime_error_line);
}

void PanelConsole::Shown() {
  Flush();
  if (check_) {
    check_();
  }
}

void PanelConsole::Flush() {
  if (!open_ || lost_) {
    return;
  }
  const ScreenRect& window = console_.window();
  // Both parts count from 1, hence the minus one: window left 7 and cursor column 1 give screen
  // column 7. Set before Show, because the position applies to the next screen shown.
  device_->SetCursor(window.left + console_.WhereX() - 1, window.top + console_.WhereY() - 1);
  lost_ = Lost(device_->Show(console_.screen()));
}

}  // namespace quillmark
