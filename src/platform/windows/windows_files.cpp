#include "platform/windows/windows_files.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/chunked_records.h"
#include "platform/io_error_numbers.h"
#include "platform/utf16.h"
#include "platform/windows/windows_signals.h"
#include "platform/windows_names.h"

namespace quillmark {
namespace {

// The exit status of a run whose report reader left: 128 + SIGPIPE, as on
// POSIX where SIGPIPE is ignored.
constexpr UINT kBrokenPipeExit = 141;

std::wstring WidePath(std::string_view utf8) {
  const std::u16string wide = Utf16FromUtf8(utf8);
  return {wide.begin(), wide.end()};
}

// An open handle, closed when it goes unless closed before.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  int Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) ? io_error::None : LastIoError();
  }

 private:
  HANDLE handle_;
};

// The Win32 error behind a file's last failure, kept for its words.
class LastWindowsError {
 public:
  // Notes GetLastError() when `error` is a failure; returns `error`.
  int Noting(int error) {
    if (error != io_error::None) {
      code_ = GetLastError();
    }
    return error;
  }
  std::string Text() const {
    return code_ != ERROR_SUCCESS ? WindowsErrorText(code_) : std::string();
  }

 private:
  DWORD code_ = ERROR_SUCCESS;
};

// A pipe whose reader closed its end: a Windows pipe says "no data" or
// "broken", a Unix pipe under wine "not connected".
bool ReaderHasGone(DWORD code) {
  return code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED;
}

int WriteAllToFile(HANDLE handle, const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(handle, data, wanted, &written, nullptr)) {
      return LastIoError();
    }
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return io_error::DiskFull;
    }
    data += written;
    size -= written;
  }
  return io_error::None;
}

int WriteAllToConsole(HANDLE handle, std::string_view bytes) {
  const std::u16string wide = Utf16FromUtf8(bytes);
  std::size_t done = 0;
  while (done < wide.size()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
    DWORD written = 0;
    if (!WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(wide.data() + done), wanted,
                       &written, nullptr)) {
      return LastIoError();
    }
    if (written == 0) {
      return io_error::GeneralFailure;
    }
    done += written;
  }
  return io_error::None;
}

class WindowsInputFile final : public InputFile {
 public:
  WindowsInputFile(HANDLE handle, std::uint64_t stored_size)
      : handle_(handle), stored_size_(stored_size) {}

  int ReadRecord(std::span<std::uint8_t> record) override {
    return records_.ReadRecord(record, [this](std::span<std::uint8_t> chunk, std::size_t& got) {
      DWORD count = 0;
      if (!ReadFile(handle_.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &count,
                    nullptr)) {
        return last_error_.Noting(LastIoError());
      }
      got = count;
      return io_error::None;
    });
  }
  int Close() override { return last_error_.Noting(handle_.Close()); }
  std::string LastErrorText() const override { return last_error_.Text(); }
  std::uint64_t BytesRead() const override { return records_.BytesRead(); }
  std::optional<std::uint64_t> StoredSize() const override { return stored_size_; }

 private:
  Handle handle_;
  ChunkedRecords records_;
  LastWindowsError last_error_;
  std::uint64_t stored_size_;
};

class WindowsOutputFile final : public OutputFile {
 public:
  explicit WindowsOutputFile(HANDLE handle, bool ends_on_broken_pipe = false)
      : handle_(handle), ends_on_broken_pipe_(ends_on_broken_pipe) {}

  int Write(std::span<const std::uint8_t> bytes) override {
    // A pipe or a device may keep the write waiting on its reader.
    BeginReportWrite();
    const int error =
        WriteAllToFile(handle_.get(), reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const DWORD code = GetLastError();
    EndReportWrite();
    if (error != io_error::None && ends_on_broken_pipe_ && ReaderHasGone(code)) {
      // The reader of the report has all it wanted: the run ends quietly,
      // with the status a POSIX shell shows for such an ending.
      ExitProcess(kBrokenPipeExit);
    }
    if (error != io_error::None && code == ERROR_OPERATION_ABORTED && ConsoleBreakArrived()) {
      return io_error::Interrupted;  // cut short by the break
    }
    return last_error_.Noting(error);
  }
  int Close() override { return last_error_.Noting(handle_.Close()); }
  std::string LastErrorText() const override { return last_error_.Text(); }

 private:
  Handle handle_;
  bool ends_on_broken_pipe_;
  LastWindowsError last_error_;
};

// Written beside its target and moved over it when closed, so that no
// reader sees a torn report. Dropped without a close, the temporary file
// is deleted and the old report stays.
class ReplacingOutputFile final : public OutputFile {
 public:
  ReplacingOutputFile(HANDLE handle, std::wstring temporary, std::wstring target)
      : handle_(handle), temporary_(std::move(temporary)), target_(std::move(target)) {}
  ~ReplacingOutputFile() override {
    if (!closed_) {
      handle_.Close();
      DeleteFileW(temporary_.c_str());
    }
  }
  ReplacingOutputFile(const ReplacingOutputFile&) = delete;
  ReplacingOutputFile& operator=(const ReplacingOutputFile&) = delete;

  int Write(std::span<const std::uint8_t> bytes) override {
    return last_error_.Noting(
        WriteAllToFile(handle_.get(), reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  int Close() override {
    if (closed_) {
      return io_error::InvalidHandle;
    }
    closed_ = true;
    int error = last_error_.Noting(handle_.Close());
    // The report takes its place seen, as any file is.
    if (error == io_error::None && !SetFileAttributesW(temporary_.c_str(), FILE_ATTRIBUTE_NORMAL)) {
      error = last_error_.Noting(LastIoError());
    }
    if (error == io_error::None &&
        !MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      error = last_error_.Noting(LastIoError());
    }
    if (error != io_error::None) {
      DeleteFileW(temporary_.c_str());
    }
    return error;
  }
  std::string LastErrorText() const override { return last_error_.Text(); }

 private:
  Handle handle_;
  std::wstring temporary_;
  std::wstring target_;
  bool closed_ = false;
  LastWindowsError last_error_;
};

// The longest name of a file in a folder, in UTF-16 units.
constexpr std::size_t kNameMax = 255;

// Six letters or digits that differ from run to run and from try to try.
std::wstring TemporarySuffix(unsigned attempt) {
  static constexpr wchar_t kLetters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  std::uint64_t mixed = (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^
                        static_cast<std::uint64_t>(counter.QuadPart) ^
                        (attempt * 0x9E3779B97F4A7C15u);
  std::wstring suffix;
  for (int i = 0; i < 6; ++i) {
    mixed ^= mixed >> 33;
    mixed *= 0xFF51AFD7ED558CCDu;
    mixed ^= mixed >> 29;
    suffix += kLetters[mixed % (sizeof kLetters / sizeof kLetters[0] - 1)];
  }
  return suffix;
}

}  // namespace

int LastIoError() { return IoErrorFromWindowsError(GetLastError()); }

std::string WindowsErrorText(DWORD code) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length == 0 || message == nullptr) {
    return {};
  }
  std::string text;
  try {
    text = ReasonFromSystemMessage(
        std::u16string_view(reinterpret_cast<const char16_t*>(message), length));
  } catch (...) {
    LocalFree(message);
    throw;
  }
  LocalFree(message);
  return text;
}

int WriteAllToHandle(HANDLE handle, std::string_view bytes) {
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    return WriteAllToConsole(handle, bytes);
  }
  return WriteAllToFile(handle, bytes.data(), bytes.size());
}

namespace {

// `path` with its last part as the folder spells it on disk, when there is
// such an entry (the system finds names whatever their case); as given
// otherwise.
std::string AsSpelledOnDisk(const std::string& path, const std::wstring& wide) {
  const std::size_t separator = path.find_last_of("\\:");
  const std::size_t name_start = separator == std::string::npos ? 0 : separator + 1;
  if (name_start == path.size() || path.find_first_of("*?", name_start) != std::string::npos) {
    return path;
  }
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    return path;
  }
  FindClose(search);
  const std::string on_disk =
      Utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(found.cFileName)));
  return on_disk.empty() ? path : path.substr(0, name_start) + on_disk;
}

}  // namespace

OpenResult<InputFile> OpenWindowsInput(std::string_view given) {
  // The stop line names it as Windows writes paths, and as the folder
  // spells it.
  const std::wstring wide = WidePath(WithBackslashes(given));
  const std::string path = AsSpelledOnDisk(WithBackslashes(given), wide);
  const HANDLE handle =
      CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // A directory is refused as access denied, in the system's words.
    return {nullptr, IoErrorFromWindowsError(code), path, WindowsErrorText(code)};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(handle);
    // Not a file of records: refused as the system refuses a directory.
    return {nullptr, io_error::AccessDenied, path, WindowsErrorText(ERROR_ACCESS_DENIED)};
  }
  const std::uint64_t stored_size =
      (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return {std::make_unique<WindowsInputFile>(handle, stored_size), io_error::None, path};
}

OpenResult<OutputFile> CreateWindowsOutput(std::string_view path) {
  const std::wstring target = WidePath(path);
  if (const std::string device = WindowsDeviceName(path); !device.empty()) {
    // A device (NUL, CON, a port) takes the report as it is written: there
    // is no file to replace. It is opened by its own name, whatever folder
    // was named with it; the console's output is CONOUT$, and its input
    // takes nothing.
    if (device == "CONIN$") {
      return {nullptr, io_error::AccessDenied, std::string(path),
              WindowsErrorText(ERROR_ACCESS_DENIED)};
    }
    const std::wstring device_path =
        IsConsoleOutputDevice(device) ? std::wstring(L"CONOUT$") : L"\\\\.\\" + WidePath(device);
    const HANDLE handle =
        CreateFileW(device_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      return {nullptr, IoErrorFromWindowsError(code), std::string(path), WindowsErrorText(code)};
    }
    return {std::make_unique<WindowsOutputFile>(handle), io_error::None, std::string(path)};
  }
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {nullptr, io_error::AccessDenied, std::string(path),
            WindowsErrorText(ERROR_ACCESS_DENIED)};
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    // The report replaces only a file that could have been written over.
    return {nullptr, io_error::AccessDenied, std::string(path),
            WindowsErrorText(ERROR_ACCESS_DENIED)};
  }
  // Beside the target, so that the move stays on one volume.
  const std::size_t separator = target.find_last_of(L"\\/:");
  const std::wstring directory =
      separator == std::wstring::npos ? L"" : target.substr(0, separator + 1);
  const std::wstring base = separator == std::wstring::npos ? target : target.substr(separator + 1);
  DWORD system_error = ERROR_FILE_EXISTS;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    // ".NAME.XXXXXX", NAME cut so that the whole fits a name's 255 characters.
    std::wstring temporary =
        directory + L"." + base.substr(0, kNameMax - 8) + L"." + TemporarySuffix(attempt);
    // Hidden while it is written, so that a folder's listing shows the
    // report, never its half-written copy.
    const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      return {std::make_unique<ReplacingOutputFile>(handle, std::move(temporary), target),
              io_error::None, std::string(path)};
    }
    system_error = GetLastError();
    if (system_error != ERROR_FILE_EXISTS) {
      break;
    }
  }
  const int error = system_error == ERROR_FILE_EXISTS ? io_error::GeneralFailure
                                                      : IoErrorFromWindowsError(system_error);
  return {nullptr, error, std::string(path), WindowsErrorText(system_error)};
}

std::unique_ptr<OutputFile> WindowsHandleOutput(HANDLE handle) {
  return std::make_unique<WindowsOutputFile>(handle, true);
}

}  // namespace quillmark
