#include "platform/host.h"

namespace quillmark {
namespace {

// Windows' variable names ignore case: "set ra=C:\RA" sets RA.
#ifdef _WIN32
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

char NameUpper(char c) {
  return kNamesIgnoreCase && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `stored` starts with `wanted` (in upper case) and "=". Read as a C
// string, so that most strings are passed over at their first byte.
bool NamedSo(const char* stored, std::string_view wanted) {
  for (const char want : wanted) {
    if (NameUpper(*stored++) != want) {
      return false;
    }
  }
  return *stored == '=';
}

}  // namespace

std::optional<std::string_view> FindEnvironment(const EnvironmentStrings& block,
                                                std::string_view name) {
  if (name.empty()) {
    return std::nullopt;
  }
  const char first = name[0];
  for (std::size_t at = 0; at < block.size(); ++at) {
    const char* const stored = block.CString(at);
    if (NameUpper(stored[0]) == first && NamedSo(stored, name)) {
      return block[at].substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

std::string LookupEnvironment(const EnvironmentStrings& block, std::string_view name) {
  const std::optional<std::string_view> value = FindEnvironment(block, name);
  return value ? std::string(*value) : std::string();
}

std::string Host::TerminalType() const { return LookupEnvironment(EnvironmentBlock(), "TERM"); }

}  // namespace quillmark
