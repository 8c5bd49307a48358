// Board files, the report and the standard handles on Windows.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quillmark {

// Opens a board file read-only, sharing reading and writing with others;
// anything but a file on a disk (a directory, a device, a pipe) is refused.
// `path` is UTF-8.
OpenResult<InputFile> OpenWindowsInput(std::string_view path);
// The report at `path` (UTF-8): written to a temporary file beside it and
// moved over it when closed.
OpenResult<OutputFile> CreateWindowsOutput(std::string_view path);
// Takes over `handle` (standard output), open for writing, written in
// place; a reader that has gone ends the process quietly with exit 141.
std::unique_ptr<OutputFile> WindowsHandleOutput(HANDLE handle);

// Writes all of `bytes` (UTF-8) to `handle`: as wide characters to a
// console, so that any console shows them whatever its code page; as they
// are to a file or a pipe. Returns 0 or an I/O error number.
int WriteAllToHandle(HANDLE handle, std::string_view bytes);

// The current GetLastError() as an I/O error number.
int LastIoError();
// The system's words for the Win32 error `code`, as a reason: UTF-8, no
// line end, no final period; empty when the system has none.
std::string WindowsErrorText(DWORD code);

}  // namespace quillmark
