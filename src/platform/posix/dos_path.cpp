#include "platform/posix/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include <cctype>
#include <utility>

namespace quillmark {
namespace {

// Where the first, or the last, backslash or slash stands; npos for none.
// One pass over the path, where find_first_of searches its set once a letter.
std::size_t FirstSeparator(std::string_view path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '\\' || path[i] == '/') {
      return i;
    }
  }
  return std::string_view::npos;
}

std::size_t LastSeparator(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (path[i - 1] == '\\' || path[i - 1] == '/') {
      return i - 1;
    }
  }
  return std::string_view::npos;
}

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

// Whether `path` exists (a link counts, followed or not), with its look
// kept in `final` where one is asked for.
bool Exists(const std::string& path, FinalLook* final = nullptr) {
  struct stat info {};
  const bool found = lstat(path.c_str(), &info) == 0;
  if (final != nullptr) {
    final->known = found;
    final->info = info;
  }
  return found;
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

std::string Joined(std::string directory, std::string_view name) {
  if (!directory.empty() && directory.back() != '/') {
    directory += '/';
  }
  directory += name;
  return directory;
}

// Whether `candidate` exists, where `opening` asks for the file itself: it
// is opened first, and only a spelling that does not open is looked up, so
// that the spelling chosen is the one a look-up would choose.
bool ExistsOrOpens(const std::string& candidate, OpenedSpelling* opening, int open_flags,
                   FinalLook* final) {
  if (opening == nullptr) {
    return Exists(candidate, final);
  }
  const int descriptor = ::open(candidate.c_str(), open_flags);
  if (descriptor >= 0) {
    opening->descriptor = descriptor;
    return true;
  }
  const int error = errno;
  if (!Exists(candidate)) {
    return false;
  }
  opening->error = error;
  return true;
}

// `path` followed by the entry for `component`, as the header describes.
// Each spelling is tried in one string, changed in place, and only where it
// differs from those tried before it. With `opening`, the spellings after
// the one as written (which a board seldom has) are opened rather than
// looked up. With `final`, the look at the spelling chosen is kept there.
std::string WithComponent(std::string path, std::string_view component,
                          OpenedSpelling* opening = nullptr, int open_flags = 0,
                          FinalLook* final = nullptr) {
  if (final != nullptr) {
    final->known = false;
  }
  if (component == "." || component == "..") {
    return Joined(std::move(path), component);
  }
  const std::size_t directory_size = path.size();
  std::string candidate = Joined(std::move(path), component);
  if (Exists(candidate, final)) {
    return candidate;
  }
  const std::size_t start = candidate.size() - component.size();
  bool has_lower = false;
  bool has_upper = false;
  for (std::size_t i = start; i < candidate.size(); ++i) {
    const char c = candidate[i];
    has_lower = has_lower || (c >= 'a' && c <= 'z');
    has_upper = has_upper || (c >= 'A' && c <= 'Z');
    candidate[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // In upper case: tried where that is not the name as written.
  if (has_lower && ExistsOrOpens(candidate, opening, open_flags, final)) {
    return candidate;
  }
  for (std::size_t i = start; i < candidate.size(); ++i) {
    const char c = candidate[i];
    candidate[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // In lower case: tried where that is neither the name as written nor its
  // upper case (a name without letters is all three).
  if (has_upper && ExistsOrOpens(candidate, opening, open_flags, final)) {
    return candidate;
  }
  if (final != nullptr) {
    final->known = false;  // chosen by the listing, or kept as written
  }
  candidate.resize(directory_size);
  const std::optional<std::string> match = FindIgnoringCase(candidate, component);
  return Joined(std::move(candidate), match ? std::string_view(*match) : component);
}

bool HasDriveLetter(std::string_view dos_path) {
  return dos_path.size() >= 2 && dos_path[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(dos_path[0])) != 0;
}

// Resolves the components of `rest` below `path`; with `final`, the look at
// the last component chosen is kept there.
std::string ResolveBelow(std::string path, std::string_view rest, FinalLook* final = nullptr) {
  if (final != nullptr) {
    final->known = false;
  }
  // A path of several components usually stands on disk as it is written:
  // one look-up for the whole of it, instead of one a component. If the
  // whole exists, each component exists as written, which is what the
  // components' own look-ups would choose.
  if (FirstSeparator(rest) != std::string_view::npos) {
    std::string whole = path;
    int components = 0;
    for (std::string_view left = rest; !left.empty();) {
      const std::size_t cut = FirstSeparator(left);
      const std::string_view component = left.substr(0, cut);
      left = cut == std::string_view::npos ? std::string_view{} : left.substr(cut + 1);
      if (!component.empty()) {
        whole = Joined(std::move(whole), component);
        ++components;
      }
    }
    if (components > 1 && Exists(whole, final)) {
      return whole;
    }
  }
  while (!rest.empty()) {
    const std::size_t cut = FirstSeparator(rest);
    const std::string_view component = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    if (!component.empty()) {
      path = WithComponent(std::move(path), component, nullptr, 0, final);
    }
  }
  return path;
}

std::string RootOf(std::string_view dos_path) {
  return !dos_path.empty() && (dos_path.front() == '\\' || dos_path.front() == '/') ? "/" : "";
}

}  // namespace

std::optional<std::string> ResolveDosPath(std::string_view dos_path) {
  FinalLook final;
  return ResolveDosPath(dos_path, final);
}

std::optional<std::string> ResolveDosPath(std::string_view dos_path, FinalLook& final) {
  final.known = false;
  if (HasDriveLetter(dos_path)) {
    return std::nullopt;
  }
  std::string path = ResolveBelow(RootOf(dos_path), dos_path, &final);
  if (path.empty()) {
    path.push_back('.');  // empty: the current directory
  }
  return path;
}

std::optional<std::string> DosPathResolver::ResolveDirectory(std::string_view dos_directory,
                                                             FinalLook& final) {
  const std::size_t cut = LastSeparator(dos_directory);
  if (HasDriveLetter(dos_directory) || cut == std::string_view::npos ||
      cut + 1 != dos_directory.size()) {
    return ResolveDosPath(dos_directory, final);
  }
  // Looked up afresh, whatever was kept before.
  directory_key_ = std::string(dos_directory);
  directory_ = ResolveBelow(RootOf(dos_directory), dos_directory, &final);
  have_directory_ = true;
  return directory_.empty() ? std::string(".") : directory_;
}

std::optional<std::string> DosPathResolver::ResolveAndOpen(std::string_view dos_path,
                                                           int open_flags, OpenedSpelling& opened) {
  opened = {};
  return ResolveOpening(dos_path, &opened, open_flags);
}

std::optional<std::string> DosPathResolver::ResolveOpening(std::string_view dos_path,
                                                           OpenedSpelling* opening,
                                                           int open_flags) {
  if (HasDriveLetter(dos_path)) {
    return std::nullopt;
  }
  const std::size_t cut = LastSeparator(dos_path);
  const std::string_view directory_part =
      cut == std::string_view::npos ? std::string_view{} : dos_path.substr(0, cut + 1);
  if (!have_directory_ || directory_key_ != directory_part) {
    directory_key_ = std::string(directory_part);
    directory_ = ResolveBelow(RootOf(directory_part), directory_part);
    have_directory_ = true;
  }
  // The last part holds no separator: one component, or none.
  const std::string_view name = cut == std::string_view::npos ? dos_path : dos_path.substr(cut + 1);
  std::string path =
      name.empty() ? directory_ : WithComponent(directory_, name, opening, open_flags);
  if (path.empty()) {
    path.push_back('.');  // empty: the current directory
  }
  return path;
}

}  // namespace quillmark
