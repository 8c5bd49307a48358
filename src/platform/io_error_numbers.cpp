/*
 * Translates a Windows error code into the run's own I/O error number with one switch, keeping no
 * state; a code without a case of its own becomes GeneralFailure.
 */
#include "platform/io_error_numbers.h"

#include "platform/host.h"

namespace quillmark {
namespace {

// From winerror.h, spelled out so that this file builds anywhere.
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorPathNotFound = 3;
constexpr std::uint32_t kErrorTooManyOpenFiles = 4;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorInvalidHandle = 6;
constexpr std::uint32_t kErrorWriteProtect = 19;
constexpr std::uint32_t kErrorHandleEof = 38;
constexpr std::uint32_t kErrorHandleDiskFull = 39;
constexpr std::uint32_t kErrorDiskFull = 112;

}  // namespace

int IoErrorFromWindowsError(std::uint32_t error_code) {
  switch (error_code) {
    case kErrorFileNotFound:
      return io_error::FileNotFound;
    case kErrorPathNotFound:
      return io_error::PathNotFound;
    case kErrorTooManyOpenFiles:
      return io_error::TooManyOpenFiles;
    case kErrorAccessDenied:
      return io_error::AccessDenied;
    case kErrorInvalidHandle:
      return io_error::InvalidHandle;
    // Reading at the end of a file counts as a record cut short, so 38 gives ShortRead, as
    // InputFile::ReadRecord promises.
    case kErrorHandleEof:
      return io_error::ShortRead;
    // Windows has two codes for a full disk, 112 and 39; both give DiskFull.
    case kErrorDiskFull:
    case kErrorHandleDiskFull:
      return io_error::DiskFull;
    case kErrorWriteProtect:
      return io_error::WriteProtected;
    default:
      return io_error::GeneralFailure;
  }
}

}  // namespace quillmark
