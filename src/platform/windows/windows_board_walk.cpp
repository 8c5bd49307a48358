// Finding boards below a directory on Windows: one directory listed at a
// time from a stack, so that no depth of tree overflows the call stack.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/io_error_numbers.h"
#include "platform/utf16.h"
#include "platform/windows/windows_files.h"
#include "platform/windows/windows_host.h"

namespace quillmark {
namespace {

// Each UTF-16 unit is copied into a wchar_t, which has the same 16 bits on Windows, so surrogate
// pairs pass through unchanged.
std::wstring WideText(std::string_view text) {
  const std::u16string wide = Utf16FromUtf8(text);
  return {wide.begin(), wide.end()};
}

// Views the units in place, which needs wchar_t to be 16 bits. An unpaired surrogate comes out as
// U+FFFD, so the result serves for showing and may not lead back to the same file.
std::string NarrowText(std::wstring_view text) {
  return Utf8FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// The directory of a system path ("C:\RA\"): without its final separator
// unless that is its root's.
std::wstring DirectoryPath(std::string_view system_path) {
  std::wstring path = WideText(system_path);
  // "C:\RA\" is cut to "C:\RA", but "C:\" stays whole: "C:" alone would mean the drive's current
  // directory. A lone "\" is kept by the size test.
  while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/') &&
         !(path.size() == 3 && path[1] == L':')) {
    path.pop_back();
  }
  return path;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Folds only ASCII letters, so the match does not depend on the locale: "config.ra" matches,
// "CONFIG.RA1" fails on its length.
bool IsBoardFileName(std::wstring_view name) {
  constexpr std::wstring_view kConfig = L"CONFIG.RA";
  if (name.size() != kConfig.size()) {
    return false;
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    const wchar_t c = name[i];
    const wchar_t upper = c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    if (upper != kConfig[i]) {
      return false;
    }
  }
  return true;
}

// A listed directory whose subdirectories are still to be visited. The two sizes are enough to cut
// the shared path strings back to it.
struct WalkFrame {
  std::size_t path_size = 0;                 // of the wide path
  std::size_t shown_size = 0;                // of the shown path
  std::vector<std::wstring> subdirectories;  // greatest first: the next is last
};

FoundPlace Unreadable(std::string shown, DWORD code) {
  return {std::move(shown), true, IoErrorFromWindowsError(code), WindowsErrorText(code)};
}

}  // namespace

int WindowsHost::ProbeDirectory(std::string_view system_path, std::string& reason) {
  const DWORD attributes = GetFileAttributesW(DirectoryPath(system_path).c_str());
  DWORD code = ERROR_SUCCESS;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    code = GetLastError();
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    // The path exists but is no directory; giving it an error code lets both failures share the
    // text and number below.
    code = ERROR_DIRECTORY;
  }
  if (code == ERROR_SUCCESS) {
    return io_error::None;
  }
  reason = WindowsErrorText(code);
  return IoErrorFromWindowsError(code);
}

// Walks depth first: a directory's own entry comes before those below it, and siblings go in
// ascending order of their UTF-16 units. `keep_walking` is asked before each turn of the loop,
// after the starting directory is listed; once it says no, the places found so far are returned.
std::vector<FoundPlace> WindowsHost::FindBoards(std::string_view shown,
                                                std::string_view system_path,
                                                const std::function<bool()>& keep_walking) {
  std::vector<FoundPlace> found;
  std::wstring path = DirectoryPath(system_path);
  std::string shown_path(shown);
  std::vector<WalkFrame> stack;
  // Lists the directory at `path`; whether it became the deepest frame.
  const auto enter = [&] {
    WalkFrame frame{path.size(), shown_path.size(), {}};
    std::wstring pattern = path;
    if (pattern.empty() || !IsSeparator(pattern.back())) {
      pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      // No match at all, as an empty drive root can give, is an empty directory: its frame is
      // pushed with nothing to visit.
      if (code != ERROR_FILE_NOT_FOUND) {
        found.push_back(Unreadable(shown_path, code));
        return false;
      }
    } else {
      bool holds_board = false;
      do {
        const std::wstring_view name = entry.cFileName;
        if (name == L"." || name == L"..") {
          continue;
        }
        const bool directory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Junctions and directory links are reparse points: never entered.
        if (directory && (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
          frame.subdirectories.emplace_back(name);
        } else if (!directory && IsBoardFileName(name)) {
          holds_board = true;
        }
      } while (FindNextFileW(search, &entry));
      // Read before FindClose, which may change the thread's last error.
      const DWORD code = GetLastError();
      FindClose(search);
      // FindNextFileW also returns false on a failure. A listing cut short is reported as
      // unreadable, and its board and subdirectories are dropped.
      if (code != ERROR_NO_MORE_FILES) {
        found.push_back(Unreadable(shown_path, code));
        return false;
      }
      if (holds_board) {
        found.push_back({shown_path});
      }
    }
    // Sorted C, B, A so that taking from the back visits A first.
    std::sort(frame.subdirectories.begin(), frame.subdirectories.end(),
              [](const std::wstring& a, const std::wstring& b) { return b < a; });
    stack.push_back(std::move(frame));
    return true;
  };

  if (!enter()) {
    return found;
  }
  while (!stack.empty() && keep_walking()) {
    WalkFrame& deepest = stack.back();
    if (deepest.subdirectories.empty()) {
      stack.pop_back();
      continue;
    }
    // Taken out of the frame first, since enter() may grow the stack and leave `deepest` dangling.
    const std::wstring name = std::move(deepest.subdirectories.back());
    deepest.subdirectories.pop_back();
    // Drops what an earlier sibling's subtree appended: "C:\RA\A\X" goes back to "C:\RA", 5 units.
    path.resize(deepest.path_size);
    shown_path.resize(deepest.shown_size);
    if (path.empty() || !IsSeparator(path.back())) {
      path += L'\\';
    }
    if (shown_path.empty() || (shown_path.back() != '\\' && shown_path.back() != '/')) {
      shown_path += '\\';
    }
    path += name;
    shown_path += NarrowText(name);
    // The result can be ignored: a directory that fails is already in `found` and has no frame, so
    // the next turn goes on with its sibling.
    enter();
  }
  return found;
}

}  // namespace quillmark
