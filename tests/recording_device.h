// A screen device for in-process runs of the panel console: it keeps what
// would have been shown instead of drawing it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_device.h"

namespace quillmark::testing {

struct DeviceRecord {
  bool opened = false;
  bool closed = false;
  int shows = 0;
  TextScreen shown;                 // the last screen shown
  std::vector<unsigned> sleeps;     // milliseconds, in order
  std::vector<int> shows_at_sleep;  // the number of shows before each sleep
  std::optional<TextScreen> final_screen;
  std::string last_line;
  int fail_show = -1;  // the show (0-based) that fails
  int fail_error = 0;
};

class RecordingDevice final : public ScreenDevice {
 public:
  explicit RecordingDevice(DeviceRecord& record) : record_(record) {}

  void Open() override { record_.opened = true; }
  int Show(const TextScreen& screen) override {
    const int index = record_.shows++;
    record_.shown = screen;
    return index == record_.fail_show ? record_.fail_error : 0;
  }
  void Sleep(unsigned milliseconds) override {
    record_.sleeps.push_back(milliseconds);
    record_.shows_at_sleep.push_back(record_.shows);
  }
  void Close(const TextScreen* final_screen, std::string_view last_line) override {
    record_.closed = true;
    if (final_screen != nullptr) {
      record_.final_screen = *final_screen;
    }
    record_.last_line = std::string(last_line);
  }

 private:
  DeviceRecord& record_;
};

}  // namespace quillmark::testing
