// The test program's first act: it makes the file the wine harness names,
// so that the harness can tell a run wine never started (which it runs
// again) from one that failed (which fails).
#include <windows.h>

#include <string>

namespace quillmark::testing {
namespace {

bool MarkStarted() {
  const wchar_t* const kName = L"QUILLMARK_STARTED_MARKER";
  const DWORD length = GetEnvironmentVariableW(kName, nullptr, 0);
  if (length == 0) {
    return false;
  }
  std::wstring path(length, L'\0');
  path.resize(GetEnvironmentVariableW(kName, path.data(), length));
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  CloseHandle(file);
  return true;
}

// Made before main, when the program's own code first runs.
const bool kStartMarked = MarkStarted();

}  // namespace
}  // namespace quillmark::testing
