#include "platform/posix/board_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

#include "platform/posix/errno_codes.h"

namespace quillmark {
namespace {

using DirectoryIdentity = std::pair<dev_t, ino_t>;

// A directory being searched: which one it is, how long the shown path is
// when it is the deepest, and the subdirectories still to search.
struct WalkFrame {
  DirectoryIdentity identity;
  std::string name;  // below its parent; empty for the word's own
  std::size_t path_size = 0;
  std::vector<std::string> subdirectories;  // greatest first: the next is last
  std::vector<std::string> files;           // regular files, when the walk gives them
};

bool IsBoardFileName(std::string_view name) {
  constexpr std::string_view kConfig = "CONFIG.RA";
  if (name.size() != kConfig.size()) {
    return false;
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper != kConfig[i]) {
      return false;
    }
  }
  return true;
}

FoundPlace Unreadable(std::string path, int error) {
  return {std::move(path), true, IoErrorFromErrno(error), ErrnoText(error)};
}

int OpenDirectoryBelow(int parent, const char* name) {
  return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Reads the directory open as `directory` into `frame`; whether it holds a
// CONFIG.RA. A failure leaves the errno value in `error`.
bool ReadDirectory(int directory, WalkFrame& frame, bool& holds_board, int& error,
                   bool with_files) {
  const int listing = ::dup(directory);
  DIR* const stream = listing < 0 ? nullptr : ::fdopendir(listing);
  if (stream == nullptr) {
    error = errno;
    if (listing >= 0) {
      ::close(listing);
    }
    return false;
  }
  holds_board = false;
  errno = 0;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat info {};
      if (::fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
      }
    }
    if (type == DT_DIR) {
      frame.subdirectories.emplace_back(name);
    } else if (IsBoardFileName(name)) {
      holds_board = true;
    } else if (with_files && type == DT_REG) {
      frame.files.emplace_back(name);
    }
    errno = 0;
  }
  error = errno;
  ::closedir(stream);
  if (error != 0) {
    return false;
  }
  std::sort(frame.subdirectories.begin(), frame.subdirectories.end(),
            [](const std::string& a, const std::string& b) { return b < a; });
  return true;
}

bool IdentityOf(int directory, DirectoryIdentity& identity) {
  struct stat info {};
  if (::fstat(directory, &info) != 0) {
    return false;
  }
  identity = {info.st_dev, info.st_ino};
  return true;
}

// The directory of `stack`'s deepest frame, opened again from the word's
// own directory one name at a time, each checked to be the one searched;
// -1 when it has gone.
int ReopenFromTop(int top, const std::vector<WalkFrame>& stack) {
  int directory = ::dup(top);
  for (std::size_t i = 1; i < stack.size() && directory >= 0; ++i) {
    const int next = OpenDirectoryBelow(directory, stack[i].name.c_str());
    ::close(directory);
    DirectoryIdentity identity;
    if (next >= 0 && (!IdentityOf(next, identity) || identity != stack[i].identity)) {
      ::close(next);
      return -1;
    }
    directory = next;
  }
  return directory;
}

}  // namespace

int ProbePosixDirectory(const std::string& path, std::string& reason, const struct stat* looked) {
  struct stat info {};
  int error = 0;
  if (looked != nullptr) {
    info = *looked;
  } else if (::stat(path.c_str(), &info) != 0) {
    error = errno;
  }
  if (error == 0 && !S_ISDIR(info.st_mode)) {
    error = ENOTDIR;
  }
  if (error == 0) {
    return io_error::None;
  }
  reason = ErrnoText(error);
  return IoErrorFromErrno(error);
}

std::vector<FoundPlace> FindPosixBoards(std::string_view shown, const std::string& path,
                                        const std::function<bool()>& keep_walking,
                                        bool with_files) {
  std::vector<FoundPlace> found;
  std::string shown_path(shown);
  // The word's own directory stays open, to climb back to when ".." leads
  // elsewhere (a directory moved while it was searched).
  const int top = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) {
    found.push_back(Unreadable(shown_path, errno));
    return found;
  }
  std::set<DirectoryIdentity> seen;
  std::vector<WalkFrame> stack;
  // Searches the directory open as `directory`, at the deepest shown path;
  // whether it became the deepest frame (else it is closed).
  const auto enter = [&](int directory, std::string name) {
    WalkFrame frame;
    frame.name = std::move(name);
    frame.path_size = shown_path.size();
    if (!IdentityOf(directory, frame.identity) || !seen.insert(frame.identity).second) {
      ::close(directory);  // a directory met before: a loop, or a second mount
      return false;
    }
    bool holds_board = false;
    int error = 0;
    if (!ReadDirectory(directory, frame, holds_board, error, with_files)) {
      found.push_back(Unreadable(shown_path, error));
      ::close(directory);
      return false;
    }
    if (holds_board) {
      found.push_back({shown_path});
    }
    for (const std::string& file : frame.files) {
      FoundPlace place{shown_path};
      if (place.path.empty() || place.path.back() != '/') {
        place.path += '/';
      }
      place.path += file;
      place.file = true;
      found.push_back(std::move(place));
    }
    frame.files.clear();
    stack.push_back(std::move(frame));
    return true;
  };

  int current = ::dup(top);
  if (current < 0 || !enter(current, {})) {
    ::close(top);
    return found;
  }
  while (!stack.empty() && keep_walking()) {
    WalkFrame& deepest = stack.back();
    if (deepest.subdirectories.empty()) {
      stack.pop_back();
      if (stack.empty()) {
        break;
      }
      shown_path.resize(stack.back().path_size);
      int parent = ::openat(current, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(current);
      DirectoryIdentity identity;
      if (parent < 0 || !IdentityOf(parent, identity) || identity != stack.back().identity) {
        if (parent >= 0) {
          ::close(parent);
        }
        parent = ReopenFromTop(top, stack);
      }
      if (parent < 0) {
        found.push_back(Unreadable(shown_path, ENOENT));
        current = -1;
        break;
      }
      current = parent;
      continue;
    }
    std::string name = std::move(deepest.subdirectories.back());
    deepest.subdirectories.pop_back();
    shown_path.resize(deepest.path_size);
    if (shown_path.empty() || shown_path.back() != '/') {
      shown_path += '/';
    }
    shown_path += name;
    const int child = OpenDirectoryBelow(current, name.c_str());
    if (child < 0) {
      // A directory replaced by a link or a file since it was listed is
      // passed over, as a link met in the listing is.
      if (errno != ELOOP && errno != ENOTDIR && errno != ENOENT) {
        found.push_back(Unreadable(shown_path, errno));
      }
      continue;
    }
    if (enter(child, std::move(name))) {
      ::close(current);
      current = child;
    }
  }
  if (current >= 0) {
    ::close(current);
  }
  ::close(top);
  return found;
}

}  // namespace quillmark
