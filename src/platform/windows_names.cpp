/*
 * Decides from the text of a path alone whether its last part names a Windows device, and turns
 * slashes into backslashes; the system is not asked.
 */
#include "platform/windows_names.h"

#include <algorithm>
#include <array>

namespace quillmark {

std::string WindowsDeviceName(std::string_view path) {
  // The colon separates too, so "C:aux" leaves "aux".
  const std::size_t separator = path.find_last_of("\\/:");
  std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  // Cut at the first dot, not the last: "nul.tar.gz" becomes "nul". Without a dot the whole name
  // stays.
  name = name.substr(0, name.find('.'));
  // "NUL .txt" is the device too: Windows drops the spaces before the dot.
  while (!name.empty() && name.back() == ' ') {
    name.remove_suffix(1);
  }
  std::string upper(name);
  std::ranges::transform(upper, upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  const bool port = upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
                    upper[3] >= '1' && upper[3] <= '9';
  if (port || std::ranges::find(kDevices, upper) != kDevices.end()) {
    return upper;
  }
  return {};
}

std::string WithBackslashes(std::string_view path) {
  std::string text(path);
  std::ranges::replace(text, '/', '\\');
  return text;
}

}  // namespace quillmark
