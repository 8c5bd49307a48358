#include "platform/posix/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <initializer_list>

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
      best = std::string(candidate);
    }
  }
  closedir(stream);
  return best;
}

std::string Joined(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  path += name;
  return path;
}

// `path` followed by the entry for `component`, as the header describes.
std::string WithComponent(const std::string& path, std::string_view component) {
  if (component == "." || component == "..") {
    return Joined(path, component);
  }
  std::string candidate = Joined(path, component);
  if (Exists(candidate)) {
    return candidate;
  }
  const std::string exact = candidate;
  const std::size_t start = candidate.size() - component.size();
  std::string upper;
  for (const bool to_upper : {true, false}) {
    for (std::size_t i = start; i < candidate.size(); ++i) {
      const char c = component[i - start];
      candidate[i] = to_upper ? (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c)
                              : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (candidate != exact && candidate != upper && Exists(candidate)) {
      return candidate;
    }
    upper = candidate;
  }
  const std::optional<std::string> match = FindIgnoringCase(path, component);
  return Joined(path, match ? std::string_view(*match) : component);
}

bool HasDriveLetter(std::string_view dos_path) {
  return dos_path.size() >= 2 && dos_path[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(dos_path[0])) != 0;
}

// Resolves the components of `rest` below `path`.
std::string ResolveBelow(std::string path, std::string_view rest) {
  // A path of several components usually stands on disk as it is written:
  // one look-up for the whole of it, instead of one a component. If the
  // whole exists, each component exists as written, which is what the
  // components' own look-ups would choose.
  if (rest.find_first_of("\\/") != std::string_view::npos) {
    std::string whole = path;
    int components = 0;
    for (std::string_view left = rest; !left.empty();) {
      const std::size_t cut = left.find_first_of("\\/");
      const std::string_view component = left.substr(0, cut);
      left = cut == std::string_view::npos ? std::string_view{} : left.substr(cut + 1);
      if (!component.empty()) {
        whole = Joined(whole, component);
        ++components;
      }
    }
    if (components > 1 && Exists(whole)) {
      return whole;
    }
  }
  while (!rest.empty()) {
    const std::size_t cut = rest.find_first_of("\\/");
    const std::string_view component = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    if (!component.empty()) {
      path = WithComponent(path, component);
    }
  }
  return path;
}

std::string RootOf(std::string_view dos_path) {
  return !dos_path.empty() && (dos_path.front() == '\\' || dos_path.front() == '/') ? "/" : "";
}

}  // namespace

std::optional<std::string> ResolveDosPath(std::string_view dos_path) {
  if (HasDriveLetter(dos_path)) {
    return std::nullopt;
  }
  const std::string path = ResolveBelow(RootOf(dos_path), dos_path);
  return path.empty() ? std::string(".") : path;
}

std::optional<std::string> DosPathResolver::Resolve(std::string_view dos_path) {
  if (HasDriveLetter(dos_path)) {
    return std::nullopt;
  }
  const std::size_t cut = dos_path.find_last_of("\\/");
  const std::string_view directory_part =
      cut == std::string_view::npos ? std::string_view{} : dos_path.substr(0, cut + 1);
  if (!have_directory_ || directory_key_ != directory_part) {
    directory_key_ = std::string(directory_part);
    directory_ = ResolveBelow(RootOf(directory_part), directory_part);
    have_directory_ = true;
  }
  const std::string path =
      ResolveBelow(directory_, cut == std::string_view::npos ? dos_path : dos_path.substr(cut + 1));
  return path.empty() ? std::string(".") : path;
}

}  // namespace quillmark
