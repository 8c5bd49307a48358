#include "platform/host.h"

namespace quillmark {
namespace {

// Windows' variable names ignore case: "set ra=C:\RA" sets RA.
#ifdef _WIN32
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

bool SameName(std::string_view stored, std::string_view wanted) {
  if (stored.size() != wanted.size()) {
    return false;
  }
  for (std::size_t i = 0; i < stored.size(); ++i) {
    char c = stored[i];
    if (kNamesIgnoreCase && c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
    if (c != wanted[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string LookupEnvironment(std::span<const std::string> block, std::string_view name) {
  for (const std::string& entry : block) {
    const std::string_view text = entry;
    if (text.size() > name.size() && SameName(text.substr(0, name.size()), name) &&
        text[name.size()] == '=') {
      return std::string(text.substr(name.size() + 1));
    }
  }
  return {};
}

std::string Host::TerminalType() const { return LookupEnvironment(EnvironmentBlock(), "TERM"); }

}  // namespace quillmark
