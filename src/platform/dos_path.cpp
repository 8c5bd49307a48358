/*
 * Resolves a DOS-style name one component at a time, each looked up in the directory that the
 * earlier ones led to. An exact name wins over a directory scan. For "\RA\config.ra" with only
 * "/ra/CONFIG.RA" on disk, both components are found by scanning and the result is
 * "/ra/CONFIG.RA".
 */
#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <vector>

namespace quillmark {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow a final link, so a link counts as present under its exact name even when
  // its target is gone.
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` that matches `name` ignoring case, if any.
std::optional<std::string> FindIgnoringCase(const std::string& directory, std::string_view name) {
  DIR* stream = opendir(directory.empty() ? "." : directory.c_str());
  if (stream == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> best;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view candidate = entry->d_name;
    if (SameIgnoringCase(candidate, name) && (!best || candidate < *best)) {
      // Copied, because the next readdir may overwrite the entry's name.
      best = std::string(candidate);
    }
  }
  closedir(stream);
  return best;
}

}  // namespace

std::optional<std::string> ResolveDosPath(std::string_view dos_path) {
  if (dos_path.size() >= 2 && dos_path[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(dos_path[0])) != 0) {
    return std::nullopt;
  }
  std::string path;
  std::string_view rest = dos_path;
  if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) {
    path = "/";
  }
  while (!rest.empty()) {
    const std::size_t cut = rest.find_first_of("\\/");
    const std::string_view component = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    // Repeated and trailing separators give empty components, which add nothing to the path.
    if (component.empty()) {
      continue;
    }
    const std::string directory = path;
    std::string exact = path;
    if (!exact.empty() && exact.back() != '/') {
      exact += '/';
    }
    exact += component;
    if (component == "." || component == ".." || Exists(exact)) {
      path = std::move(exact);
      continue;
    }
    const std::optional<std::string> match = FindIgnoringCase(directory, component);
    if (!path.empty() && path.back() != '/') {
      path += '/';
    }
    // Once a name is missing, the scans below it find no directory to open, so the names after it
    // are kept as given too.
    path += match ? *match : std::string(component);
  }
  return path.empty() ? std::string(".") : path;
}

}  // namespace quillmark
