// Windows file names as the Windows host decides about them. Pure, so that
// it is tested on every system.
#pragma once

#include <string>
#include <string_view>

namespace quillmark {

// The device that the last part of `path` names (CON, PRN, AUX, NUL,
// COM1-COM9, LPT1-LPT9, in any case, with or without an extension or a
// trailing colon, in any folder; CONIN$ and CONOUT$ alone), in upper case;
// empty when it names none.
std::string WindowsDeviceName(std::string_view path);

// Whether `device` (as WindowsDeviceName gives it) is the console's output.
bool IsConsoleOutputDevice(std::string_view device);

// `path` with every "/" made "\", as Windows writes its paths.
std::string WithBackslashes(std::string_view path);

}  // namespace quillmark
