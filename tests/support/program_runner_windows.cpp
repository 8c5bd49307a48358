// Runs the real program on Windows (or under wine): CreateProcessW with its
// standard output and error on pipes, standard input on NUL.
#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/utf16.h"
#include "program_runner.h"

namespace quillmark::testing {
namespace {

// wchar_t is 16 bits wide on Windows, so the UTF-16 units copy across one for one.
std::wstring Wide(std::string_view utf8) {
  const std::u16string wide = Utf16FromUtf8(utf8);
  return {wide.begin(), wide.end()};
}

// One argument as CommandLineToArgvW splits it back: quoted when it has a
// space, a tab or a quote, backslashes doubled before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  // An empty argument is quoted as well; written bare, it would vanish from the command line and
  // shift the ones after it.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows whether they need doubling. Before
    // a quote, n of them become 2n + 1, the last one escaping the quote: one backslash and a quote
    // come out as three backslashes and a quote. Before anything else they stay as they are.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  // Trailing backslashes now stand before the closing quote, so they are doubled to keep it from
  // being escaped.
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// Reads `pipe` to its end into `text`.
void Drain(HANDLE pipe, std::string& text) {
  char buffer[65536];
  DWORD got = 0;
  // ReadFile fails with a broken pipe once every write end is closed and the pipe is empty, which
  // is the normal way out of this loop.
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    text.append(buffer, got);
  }
}

// Closes its handle once, on Close or on destruction, whichever comes first. Both null and
// INVALID_HANDLE_VALUE count as empty, because CreateFileW reports failure with the latter. Not
// copyable, as two owners would close the same handle.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  ~OwnedHandle() { Close(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  // Gives the slot for an API to fill; a handle already in it would be overwritten without being
  // closed.
  HANDLE* out() { return &handle_; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// How many times a program wine fails to start is tried.
constexpr int kStartAttempts = 3;

// The system's number and words for `error`.
std::string SystemText(DWORD error) {
  wchar_t* words = nullptr;
  // With ALLOCATE_BUFFER the system stores a pointer to its own buffer through this argument,
  // hence the cast; LocalFree below releases it.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::string text = "error " + std::to_string(error);
  if (length > 0 && words != nullptr) {
    const std::u16string wide(words, words + length);
    std::string utf8 = Utf8FromUtf16(wide);
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ')) {
      utf8.pop_back();
    }
    text += " (" + utf8 + ")";
  }
  LocalFree(words);
  return text;
}

void MakePipe(OwnedHandle& read_end, OwnedHandle& write_end) {
  // Both ends start out inheritable, then the read end is taken back, so the child receives only
  // the end it writes to.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (!CreatePipe(read_end.out(), write_end.out(), &inherit, 0) ||
      !SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0)) {
    throw std::runtime_error("CreatePipe failed");
  }
}

}  // namespace

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment,
                         const std::filesystem::path& directory, int timeout_seconds) {
  std::wstring command_line;
  AppendQuoted(command_line, program.wstring());
  for (const std::string& argument : args) {
    command_line += L' ';
    AppendQuoted(command_line, Wide(argument));
  }
  // Each entry ends in a null and one more null ends the block: A=1 and B=2 give A=1, null, B=2,
  // null, null. An empty block needs two nulls, hence the extra one below.
  std::wstring block;
  for (const std::string& entry : environment) {
    block += Wide(entry);
    block += L'\0';
  }
  block += L'\0';
  if (environment.empty()) {
    block += L'\0';
  }

  OwnedHandle out_read;
  OwnedHandle out_write;
  OwnedHandle err_read;
  OwnedHandle err_write;
  MakePipe(out_read, out_write);
  MakePipe(err_read, err_write);
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  OwnedHandle null_in;
  *null_in.out() = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_in.get();
  startup.hStdOutput = out_write.get();
  startup.hStdError = err_write.get();
  PROCESS_INFORMATION process{};
  const std::wstring working_directory = directory.wstring();
  // Wine at times fails to start a process that would start: only that is
  // tried again, with its cause on standard error, and a program that
  // started and failed is never run twice.
  for (int attempt = 1;; ++attempt) {
    // With no application name given, the program is taken from the first token of the command
    // line, which must be a writable buffer. Handle inheritance is on so that the child gets the
    // pipe ends and NUL, and the flag tells the system that the block is UTF-16.
    if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT, block.data(), working_directory.c_str(),
                       &startup, &process)) {
      break;
    }
    const std::string cause = "CreateProcessW failed for " + program.filename().string() +
                              " (attempt " + std::to_string(attempt) + " of " +
                              std::to_string(kStartAttempts) + "): " + SystemText(GetLastError());
    if (attempt == kStartAttempts) {
      throw std::runtime_error(cause);
    }
    std::fprintf(stderr, "%s\n", cause.c_str());
  }
  CloseHandle(process.hThread);
  // The parent's copies of the write ends must go before draining: while one is open the pipe
  // never reports its end, and the joins below would hang.
  out_write.Close();
  err_write.Close();

  ProgramResult result;
  // Each pipe has its own reader, running while the parent waits. A child that filled an unread
  // pipe would block and never exit.
  std::thread errors([&] { Drain(err_read.get(), result.errors); });
  std::thread output([&] { Drain(out_read.get(), result.output); });
  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeout_seconds) * 1000) ==
      WAIT_TIMEOUT) {
    result.timed_out = true;
    TerminateProcess(process.hProcess, 1);
    // TerminateProcess returns before the process is gone, so this waits for the actual end. The
    // exit code read below is then normally the 1 passed above, with timed_out telling it from a
    // program that returned 1 itself.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  output.join();
  errors.join();
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hProcess);
  // Codes above the int range turn negative: 0xC0000005, an access violation, becomes -1073741819.
  // signal_number stays 0 here.
  result.exit_code = static_cast<int>(exit_code);
  return result;
}

std::filesystem::path QuillmarkBinary() {
  // Found beside this test program, as the build lays them out.
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(std::wstring(self, length)).parent_path() / QUILLMARK_BINARY;
}

TempDir::TempDir() {
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0) {
    throw std::runtime_error("GetTempPathW failed");
  }
  // GetTempPathW returns the path with a trailing backslash, so the name can be appended directly.
  const std::wstring prefix = std::wstring(base, length) + L"quillmark-test-";
  LARGE_INTEGER counter{};
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    QueryPerformanceCounter(&counter);
    // The process id separates test programs running at once, and adding the attempt number
    // changes the name even if the counter has not advanced.
    const std::wstring candidate =
        prefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
        std::to_wstring((static_cast<unsigned long long>(counter.QuadPart) + attempt) % 1000000007);
    if (CreateDirectoryW(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
    // Only a name already taken is worth another attempt; other errors leave the loop and throw.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  throw std::runtime_error("CreateDirectoryW failed");
}

TempDir::~TempDir() {
  // A read-only file or folder is not removed on Windows: make each one
  // writable first.
  std::error_code ignored;
  // Every call here takes an error code, because an exception leaving a destructor would end the
  // test program.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  for (auto entry = std::filesystem::recursive_directory_iterator(path_, ignored);
       entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
    std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace quillmark::testing
