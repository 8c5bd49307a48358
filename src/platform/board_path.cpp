/*
 * Resolves paths as text, in POSIX or Windows style, without asking the file system. CutRoot
 * splits off the root, Walk applies the remaining components to a list, and the callers join that
 * list under a root or an output directory. The lists hold views into the caller's text, so that
 * text must live until the result is built.
 */
#include "platform/board_path.h"

#include <vector>

namespace quillmark {
namespace {

// In POSIX style "\" is an ordinary character of a name.
bool IsSeparator(char c, PathStyle style) {
  return c == '/' || (style == PathStyle::Windows && c == '\\');
}

char SeparatorOf(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && IsLetter(path[0]);
}

bool IsShare(std::string_view path) {
  return path.size() >= 2 && IsSeparator(path[0], PathStyle::Windows) &&
         IsSeparator(path[1], PathStyle::Windows);
}

// A path cut at its root: "/", "C:\" or "\\server\share", and the rest.
struct RootedPath {
  std::string root;
  std::string_view rest;
  bool absolute = false;
};

// The first `count` components of `text` (split at separators, empties
// skipped), and the offset after them.
std::size_t SkipComponents(std::string_view text, std::size_t count, PathStyle style,
                           std::vector<std::string_view>& parts) {
  std::size_t i = 0;
  // The count includes what `parts` already holds. The offset returned stands right after the last
  // component, before any separator that follows.
  while (parts.size() < count && i < text.size()) {
    while (i < text.size() && IsSeparator(text[i], style)) {
      ++i;
    }
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i], style)) {
      ++i;
    }
    if (i > start) {
      parts.push_back(text.substr(start, i - start));
    }
  }
  return i;
}

// "\\?\" or "\\.\": the start of a path that names the system's own
// namespace ("\\?\C:\RA", "\\?\UNC\server\share").
bool HasNamespacePrefix(std::string_view path) {
  return path.size() >= 4 && IsSeparator(path[0], PathStyle::Windows) &&
         IsSeparator(path[1], PathStyle::Windows) && (path[2] == '?' || path[2] == '.') &&
         IsSeparator(path[3], PathStyle::Windows);
}

// "UNC" as the first component of `path`, in any case.
bool StartsWithUnc(std::string_view path) {
  return path.size() >= 3 && Upper(path[0]) == 'U' && Upper(path[1]) == 'N' &&
         Upper(path[2]) == 'C' && (path.size() == 3 || IsSeparator(path[3], PathStyle::Windows));
}

// The share "\\server\share" whose components begin `text`, and the rest.
RootedPath CutShare(std::string_view text) {
  // "//srv/data/RA" gives the root "\\srv\data" and the rest "/RA". A text with fewer than two
  // components gives a shorter root and an empty rest.
  std::vector<std::string_view> parts;
  const std::size_t end = SkipComponents(text, 2, PathStyle::Windows, parts);
  std::string root = "\\\\";
  for (std::size_t k = 0; k < parts.size(); ++k) {
    root += (k == 0 ? "" : "\\");
    root += parts[k];
  }
  return {root, text.substr(end), true};
}

// Every branch returns as `rest` an unchanged tail of `path`, which RootLength relies on. The
// namespace prefix must be tested before the share, since it also begins with two separators; a
// prefixed name that is neither "UNC" nor a drive is then cut as a share.
RootedPath CutRoot(std::string_view path, PathStyle style) {
  if (style == PathStyle::Posix) {
    if (!path.empty() && path[0] == '/') {
      return {"/", path.substr(1), true};
    }
    return {"", path, false};
  }
  if (HasNamespacePrefix(path)) {
    // "\\?\C:\RA" is C:\RA and "\\?\UNC\server\share" is \\server\share, as
    // their plain forms.
    const std::string_view named = path.substr(4);
    if (StartsWithUnc(named)) {
      return CutShare(named.substr(3));
    }
    if (HasDrive(named)) {
      // Recurses at most once, as a text that begins with a drive letter has no prefix.
      return CutRoot(named, style);
    }
  }
  if (IsShare(path)) {
    return CutShare(path);
  }
  if (HasDrive(path)) {
    // The letter is put in upper case so that roots can be compared as text. "c:RA" gets the root
    // "C:\" but is not absolute, since it is relative to that drive's directory.
    std::string root{Upper(path[0]), ':', '\\'};
    const bool absolute = path.size() > 2 && IsSeparator(path[2], style);
    return {root, path.substr(absolute ? 3 : 2), absolute};
  }
  if (!path.empty() && IsSeparator(path[0], style)) {
    return {"\\", path.substr(1), true};  // rooted, on the current drive
  }
  return {"", path, false};
}

// Room for the components of most paths at once.
constexpr std::size_t kTypicalDepth = 16;

// Applies the components of `rest` to `parts`, resolving "." and "..".
void Walk(std::string_view rest, PathStyle style, std::vector<std::string_view>& parts) {
  for (std::size_t at = 0; at < rest.size();) {
    while (at < rest.size() && IsSeparator(rest[at], style)) {
      ++at;
    }
    const std::size_t start = at;
    while (at < rest.size() && !IsSeparator(rest[at], style)) {
      ++at;
    }
    const std::string_view component = rest.substr(start, at - start);
    if (component.empty() || component == ".") {
      continue;
    }
    if (component == "..") {
      // A ".." with nothing left to remove is dropped, so no path climbs above its root:
      // "a/../../b" gives "b".
      if (!parts.empty()) {
        parts.pop_back();
      }
      continue;
    }
    parts.push_back(component);
  }
}

}  // namespace

// Walks the current directory's components first, unless the path has a root of its own, then the
// path's. With "C:\WORK" current, "c:ra\..\x" gives "C:\WORK\x".
std::string NormalisedAbsolutePath(std::string_view path, std::string_view current_directory,
                                   PathStyle style) {
  const RootedPath base = CutRoot(current_directory, style);
  RootedPath given = CutRoot(path, style);
  std::string root = base.root;
  std::vector<std::string_view> parts;
  parts.reserve(kTypicalDepth);
  if (given.absolute) {
    // "\RA" keeps the current drive; any other root stands for itself.
    root = given.root == "\\" && base.root.size() > 1 ? base.root : given.root;
  } else if (!given.root.empty() && given.root != base.root) {
    root = given.root;  // "D:RA" on another drive: taken from its root
  } else {
    Walk(base.rest, style, parts);
  }
  Walk(given.rest, style, parts);
  std::string result = root.empty() ? std::string(1, SeparatorOf(style)) : root;
  const char separator = SeparatorOf(style);
  for (const std::string_view part : parts) {
    // Roots such as "/" and "C:\" already end in a separator, while "\\srv\data" needs one.
    if (!result.empty() && !IsSeparator(result.back(), style)) {
      result += separator;
    }
    result += part;
  }
  return result;
}

// Mirrors the board's path below the output directory, with its drive or share as leading
// components so that equal paths on two drives stay apart. The board "C:\RA\B1" below "D:\OUT\"
// gives "D:\OUT\C\RA\B1\" and the report's name. As Walk drops a ".." at the root, the board's
// path cannot lead out of the output directory.
std::string ReportPathBelow(std::string_view output_dir, std::string_view board,
                            std::string_view report_name, PathStyle style) {
  const char separator = SeparatorOf(style);
  std::string path;
  path.reserve(output_dir.size() + board.size() + report_name.size() + 8);
  path = output_dir;
  // Trailing separators go, but a root stays whole ("/", "C:\").
  const std::size_t keep = RootLength(output_dir, style);
  while (path.size() > keep && IsSeparator(path.back(), style)) {
    path.pop_back();
  }
  const auto append = [&](std::string_view component) {
    if (component.empty()) {
      return;
    }
    // An empty output directory gets no separator, so the result stays relative.
    if (!path.empty() && !IsSeparator(path.back(), style)) {
      path += separator;
    }
    path += component;
  };
  const RootedPath rooted = CutRoot(board, style);
  if (style == PathStyle::Windows) {
    if (IsShare(rooted.root)) {
      append("UNC");
      // Without its two leading separators the root is "srv\data", added in one piece.
      append(std::string_view(rooted.root).substr(2));
    } else if (HasDrive(rooted.root)) {
      append(rooted.root.substr(0, 1));
    }
  }
  std::vector<std::string_view> parts;
  parts.reserve(kTypicalDepth);
  Walk(rooted.rest, style, parts);
  for (const std::string_view part : parts) {
    append(part);
  }
  append(report_name);
  return path;
}

// Measures the root as written, not as CutRoot spells it: 2 for "C:RA", whose root is "C:\", and 7
// for "\\?\C:\RA".
std::size_t RootLength(std::string_view path, PathStyle style) {
  return path.size() - CutRoot(path, style).rest.size();
}

// Gives the part before the last separator, without the separators at its end but never shorter
// than the root: "/a//b" gives "/a", "/b" gives "/", and a bare name gives an empty string.
std::string DirectoryOf(std::string_view path, PathStyle style) {
  std::size_t cut = path.size();
  while (cut > 0 && !IsSeparator(path[cut - 1], style)) {
    --cut;
  }
  if (cut == 0) {
    return {};
  }
  const std::size_t root = RootLength(path, style);
  std::size_t end = cut;
  while (end > root && IsSeparator(path[end - 1], style)) {
    --end;
  }
  // The last separator may lie within the root, as in "\\srv\data"; the whole root is returned
  // then.
  return std::string(path.substr(0, end > root ? end : root));
}

}  // namespace quillmark

#include "platform/host.h"

namespace quillmark {

// Treats the path as POSIX text taken from "/", whatever it was relative to, and drops a final
// separator: "RA\..\B1\" gives "/B1".
std::string Host::BoardPath(std::string_view system_path) {
  std::string text(system_path);
  for (char& c : text) {
    c = c == '\\' ? '/' : c;
  }
  return NormalisedAbsolutePath(text, "/", PathStyle::Posix);
}

}  // namespace quillmark
