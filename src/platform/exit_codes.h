// Every number the program exits with, in one table: the I/O error numbers
// that the host reports (and a stopped run exits with), and the run's own.
#pragma once

namespace quillmark {

// I/O error numbers as the report's exit codes give them.
namespace io_error {
inline constexpr int None = 0;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int InvalidHandle = 6;
inline constexpr int ShortRead = 100;
inline constexpr int DiskFull = 101;
inline constexpr int WriteProtected = 150;
inline constexpr int GeneralFailure = 162;
// Not an error of the file: a write was cut short because the run was asked
// to stop (SIGINT, SIGTERM, SIGHUP). The run then stops the way that signal
// asks for.
inline constexpr int Interrupted = -1;
}  // namespace io_error

// Exit codes of the run.
namespace exit_code {
inline constexpr int Success = 0;
inline constexpr int ReportNotCreated = 1;
inline constexpr int ConfigNotOpened = 3;
inline constexpr int ProtocolOrEventsNotOpened = 5;
inline constexpr int FilesNotOpened = 6;
inline constexpr int MessagesNotOpened = 7;
inline constexpr int OutOfMemory = 203;
inline constexpr int Usage = 64;  // an unknown option or a misused one
inline constexpr int Break = 255;
}  // namespace exit_code

}  // namespace quillmark
