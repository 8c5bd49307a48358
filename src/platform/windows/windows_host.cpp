/*
 * Answers the run's questions about the system (clock, environment, version, paths, standard
 * handles) with Win32 calls. Paths and names arrive in UTF-8; those handled here are widened to
 * UTF-16 for the system, and its answers are narrowed again before they leave. Board files, the
 * report and raw writes go to the functions of windows_files, while break and termination state is
 * kept by windows_signals and only polled here. The standard handles are fetched anew at each use,
 * never cached.
 */
#include "platform/windows/windows_host.h"

#include <windows.h>

#include "platform/io_error_numbers.h"
#include "platform/utf16.h"
#include "platform/windows/windows_files.h"
#include "platform/windows/windows_signals.h"
#include "platform/windows/windows_terminal.h"
#include "platform/windows_names.h"

namespace quillmark {
namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

// Clamps instead of cutting off high bits: 10 stays 10, while 300 becomes 255 and not 44.
unsigned UpTo255(DWORD part) { return part > 255 ? 255u : static_cast<unsigned>(part); }

}  // namespace

WindowsHost::WindowsHost() {
  wchar_t* block = GetEnvironmentStringsW();
  environment_ = EnvironmentFromBlock(reinterpret_cast<const char16_t*>(block));
  // environment_ owns its strings, so the block can be released once they are built, and not
  // sooner.
  if (block != nullptr) {
    FreeEnvironmentStringsW(block);
  }
}

HostDate WindowsHost::Date() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay};
}

HostTime WindowsHost::Time() {
  // Local time and UTC of the same moment: their difference is the offset
  // in force now, daylight saving included.
  FILETIME utc{};
  GetSystemTimeAsFileTime(&utc);
  FILETIME local_file{};
  SYSTEMTIME now{};
  if (!FileTimeToLocalFileTime(&utc, &local_file) || !FileTimeToSystemTime(&local_file, &now)) {
    // Without both conversions there is no difference to measure, so this answer carries the local
    // time but no offset.
    GetLocalTime(&now);
    return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 10};
  }
  // The two 32-bit halves are joined unsigned, then made signed so that the subtraction below can
  // go negative west of UTC.
  const auto ticks = [](const FILETIME& time) {
    return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                  time.dwLowDateTime);
  };
  // FILETIME counts 100-nanosecond ticks.
  constexpr long long kTicksPerMinute = 600000000LL;
  const long long difference = ticks(local_file) - ticks(utc);
  // Rounds to the nearest minute by adding half a minute away from zero before the truncating
  // division. Five hours behind UTC is -180000000000 ticks; less 300000000 and divided by
  // 600000000 that gives -300.
  const int offset = static_cast<int>(
      (difference + (difference >= 0 ? 1 : -1) * kTicksPerMinute / 2) / kTicksPerMinute);
  return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 10, offset};
}

OpenResult<InputFile> WindowsHost::OpenInput(std::string_view dos_path) {
  return OpenWindowsInput(dos_path);
}

OpenResult<OutputFile> WindowsHost::CreateOutput(std::string_view name) {
  return CreateWindowsOutput(name);
}

VersionNumber WindowsHost::SystemVersion() {
  // GetVersionEx answers what the program's manifest claims to know;
  // RtlGetVersion tells the truth.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) {
    return {};
  }
  const auto rtl_get_version = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  OSVERSIONINFOW info{};
  // RtlGetVersion reads the structure's size to know its layout, so it must be set before the
  // call. The call returns an NTSTATUS, where zero is success.
  info.dwOSVersionInfoSize = sizeof info;
  if (rtl_get_version == nullptr || rtl_get_version(&info) != 0) {
    return {};
  }
  return {UpTo255(info.dwMajorVersion), UpTo255(info.dwMinorVersion)};
}

bool WindowsHost::TakeBreakRequest() { return TakeConsoleBreakRequest(); }

int WindowsHost::PendingTerminationSignal() { return PendingConsoleTermination(); }

// Stricter than the check for standard error: a console that refuses escape sequences does not
// count. The probe switches the console's mode for a moment.
bool WindowsHost::StandardOutputIsTerminal() {
  return ConsoleTakesEscapeSequences(GetStdHandle(STD_OUTPUT_HANDLE));
}

bool WindowsHost::StandardErrorIsTerminal() {
  DWORD mode = 0;
  // GetConsoleMode fails on a file or a pipe, so its success alone marks a console.
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::size_t WindowsHost::StandardErrorColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info)) {
    return 0;
  }
  // The window's edges are inclusive: Left 0 and Right 119 make 120 columns. The visible window is
  // measured, not the wider buffer behind it.
  return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

namespace {

std::wstring Wide(std::string_view text) {
  // wchar_t is 16 bits on Windows, so each UTF-16 unit is copied across unchanged.
  const std::u16string wide = Utf16FromUtf8(text);
  return std::wstring(wide.begin(), wide.end());
}

std::string Narrow(std::wstring_view text) {
  return Utf8FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// The final path of an existing file or directory, links and junctions
// resolved, without the "\\?\" the system puts before it; empty when it
// does not exist.
std::wstring FinalPath(const std::wstring& path) {
  // No access rights are asked for, as only the name is wanted. Without FILE_FLAG_BACKUP_SEMANTICS
  // a directory could not be opened.
  const HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {};
  }
  std::wstring final_path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, final_path.data(),
                                           static_cast<DWORD>(final_path.size()), VOLUME_NAME_DOS);
  // When the buffer is too small the call returns the size it needs, otherwise the length without
  // the terminating null. A length at or above the buffer's size therefore means: grow and ask
  // again.
  if (length >= final_path.size()) {
    final_path.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, final_path.data(),
                                       static_cast<DWORD>(final_path.size()), VOLUME_NAME_DOS);
  }
  CloseHandle(handle);
  if (length == 0 || length >= final_path.size()) {
    return {};
  }
  final_path.resize(length);
  // The UNC form is tested first because it also begins with the shorter prefix.
  // "\\?\UNC\server\share" becomes "\\server\share", and "\\?\C:\boards" becomes "C:\boards".
  if (final_path.starts_with(L"\\\\?\\UNC\\")) {
    return L"\\\\" + final_path.substr(8);
  }
  if (final_path.starts_with(L"\\\\?\\")) {
    return final_path.substr(4);
  }
  return final_path;
}

}  // namespace

std::string WindowsHost::BoardPath(std::string_view system_path) {
  // An empty path stands for the root of the current drive.
  const std::wstring given = Wide(system_path.empty() ? std::string_view("\\") : system_path);
  std::wstring full(MAX_PATH, L'\0');
  DWORD length =
      GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length + 1);
    length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  // Zero signals failure, and a length that still does not fit is treated the same way, leaving
  // the path empty.
  full.resize(length < full.size() ? length : 0);
  const std::wstring final_path = FinalPath(full);
  // A path that does not exist has no final form, so its absolute form is used with links
  // unresolved.
  const std::string text = Narrow(final_path.empty() ? full : final_path);
  return NormalisedAbsolutePath(text, text.empty() ? std::string_view("C:\\") : text,
                                PathStyle::Windows);
}

int WindowsHost::MakeDirectories(std::string_view path, std::string& reason) {
  const std::size_t root = RootLength(path, PathStyle::Windows);
  // Stops at each separator and at the path's end, so parents are made before their children. With
  // a root of three characters, "C:\a\b" yields "C:\a" and then "C:\a\b". Directories already made
  // stay when a later one fails.
  for (std::size_t end = root; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '\\' && path[end] != '/') {
      continue;
    }
    const std::string_view prefix = path.substr(0, end);
    // Skips the root itself and the empty names that doubled or trailing separators leave. The
    // size test comes first, so back() is not called on an empty prefix.
    if (prefix.size() <= root || prefix.back() == '\\' || prefix.back() == '/') {
      continue;
    }
    if (!CreateDirectoryW(Wide(prefix).c_str(), nullptr)) {
      // Read before GetFileAttributesW, which may overwrite the last error.
      const DWORD code = GetLastError();
      const DWORD attributes = GetFileAttributesW(Wide(prefix).c_str());
      if (code == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
          (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        continue;
      }
      // The name is taken by something that is not a directory, or its attributes cannot be read:
      // reported as a path not found, since "already exists" would mislead when a directory was
      // wanted.
      const DWORD cause = code == ERROR_ALREADY_EXISTS ? ERROR_PATH_NOT_FOUND : code;
      reason = WindowsErrorText(cause);
      return IoErrorFromWindowsError(cause);
    }
  }
  return io_error::None;
}

std::string WindowsHost::TerminalType() const {
  // The console names no TERM; one that is set ("dumb") still counts.
  std::string term = Host::TerminalType();
  return term.empty() ? "windows-console" : term;
}

std::unique_ptr<Terminal> WindowsHost::StandardOutputTerminal() {
  // The terminal borrows both handles; its destructor closes neither.
  return std::make_unique<WindowsTerminal>(GetStdHandle(STD_OUTPUT_HANDLE),
                                           GetStdHandle(STD_INPUT_HANDLE));
}

int WindowsHost::WriteStandardOutput(std::string_view bytes) {
  return WriteAllToHandle(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

int WindowsHost::WriteStandardError(std::string_view bytes) {
  return WriteAllToHandle(GetStdHandle(STD_ERROR_HANDLE), bytes);
}

OpenResult<OutputFile> WindowsHost::StandardOutputFile() {
  // A duplicate, so that closing the report leaves standard output open.
  HANDLE duplicate = INVALID_HANDLE_VALUE;
  const HANDLE process = GetCurrentProcess();
  if (!DuplicateHandle(process, GetStdHandle(STD_OUTPUT_HANDLE), process, &duplicate, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    // Kept in a variable because both the number and the words must describe the same failure.
    const DWORD code = GetLastError();
    return {nullptr, IoErrorFromWindowsError(code), "standard output", WindowsErrorText(code)};
  }
  return {WindowsHandleOutput(duplicate), io_error::None, "standard output"};
}

bool WindowsHost::NamesStandardOutputTerminal(std::string_view name) {
  // Both must hold: "con:" is recognised as CON, yet the answer is false while standard output is
  // redirected to a file.
  DWORD mode = 0;
  return IsConsoleOutputDevice(WindowsDeviceName(name)) &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != FALSE;
}

std::string WindowsHost::ReportNameRefusal(std::string_view name) {
  // An empty answer means no objection. CONIN$ is matched in any letter case, but only when it
  // stands alone, not inside a folder.
  return WindowsDeviceName(name) == "CONIN$" ? "the console's input cannot take a report"
                                             : std::string();
}

}  // namespace quillmark
