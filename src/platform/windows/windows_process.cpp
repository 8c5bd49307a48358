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

ProcessArgumentList ProcessArguments(int argc, char** argv) {
  ProcessArgumentList arguments;
  // The narrow argv is in the ANSI code page and loses what it lacks; the
  // wide command line has every character.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    arguments.words.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    return arguments;
  }
  arguments.converted.reserve(count > 1 ? static_cast<std::size_t>(count - 1) : 0);
  for (int i = 1; i < count; ++i) {
    arguments.converted.push_back(Utf8FromUtf16(reinterpret_cast<const char16_t*>(wide[i])));
  }
  LocalFree(wide);
  arguments.words.assign(arguments.converted.begin(), arguments.converted.end());
  return arguments;
}

}  // namespace quillmark
