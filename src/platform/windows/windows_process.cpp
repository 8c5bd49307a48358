#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/process.h"
#include "platform/utf16.h"
#include "platform/windows/windows_files.h"
#include "platform/windows/windows_host.h"

namespace quillmark {

std::unique_ptr<Host> MakeSystemHost() { return std::make_unique<WindowsHost>(); }

int WriteProcessStandardOutput(std::string_view bytes) {
  return WriteAllToHandle(GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

int WriteProcessStandardError(std::string_view bytes) {
  return WriteAllToHandle(GetStdHandle(STD_ERROR_HANDLE), bytes);
}

std::vector<std::string> ProcessArguments(int argc, char** argv) {
  // The narrow argv is in the ANSI code page and loses what it lacks; the
  // wide command line has every character.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) {
    arguments.push_back(Utf8FromUtf16(reinterpret_cast<const char16_t*>(wide[i])));
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace quillmark
