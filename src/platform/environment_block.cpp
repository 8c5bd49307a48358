#include "platform/host.h"

namespace quillmark {

std::string LookupEnvironment(std::span<const std::string> block, std::string_view name) {
  for (const std::string& entry : block) {
    const std::string_view text = entry;
    if (text.size() > name.size() && text.substr(0, name.size()) == name &&
        text[name.size()] == '=') {
      return std::string(text.substr(name.size() + 1, MaxEnvironmentText));
    }
  }
  return {};
}

std::string Host::TerminalType() const { return LookupEnvironment(EnvironmentBlock(), "TERM"); }

}  // namespace quillmark
