#include "platform/windows_names.h"

#include <algorithm>
#include <array>

namespace quillmark {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return upper;
}

}  // namespace

std::string WindowsDeviceName(std::string_view path) {
  // "NUL:" is NUL, as DOS wrote its devices.
  if (path.ends_with(':') && path.size() > 2) {
    path.remove_suffix(1);
  }
  // The console's own names stand only alone, never in a folder.
  if (std::string whole = Upper(path); whole == "CONIN$" || whole == "CONOUT$") {
    return whole;
  }
  const std::size_t separator = path.find_last_of("\\/:");
  std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  name = name.substr(0, name.find('.'));
  // "NUL .txt" is the device too: Windows drops the spaces before the dot.
  while (!name.empty() && name.back() == ' ') {
    name.remove_suffix(1);
  }
  std::string upper = Upper(name);
  static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  const bool port = upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
                    upper[3] >= '1' && upper[3] <= '9';
  if (port || std::ranges::find(kDevices, upper) != kDevices.end()) {
    return upper;
  }
  return {};
}

bool IsConsoleOutputDevice(std::string_view device) {
  return device == "CON" || device == "CONOUT$";
}

std::string WithBackslashes(std::string_view path) {
  std::string text(path);
  std::ranges::replace(text, '/', '\\');
  return text;
}

}  // namespace quillmark
