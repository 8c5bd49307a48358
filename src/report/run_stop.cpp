#include "report/run_stop.h"

#include <cstdio>

#include "platform/host.h"

namespace quillmark {

RuntimeErrorText::RuntimeErrorText(const RunStop& stop) {
  const int written = std::snprintf(text_.data(), text_.size(), "Runtime error %03d at %04X:%04X.",
                                    stop.exit_code & 0xFF, stop.location_segment & 0xFFFFu,
                                    stop.location_offset & 0xFFFFu);
  size_ = written > 0 ? static_cast<std::size_t>(written) : 0;
}

std::string_view IoErrorText(int error) {
  switch (error) {
    case io_error::FileNotFound:
      return "file not found";
    case io_error::PathNotFound:
      return "path not found";
    case io_error::TooManyOpenFiles:
      return "too many open files";
    case io_error::AccessDenied:
      return "access denied";
    case io_error::InvalidHandle:
      return "invalid handle";
    case io_error::ShortRead:
      return "file is shorter than its records";
    case io_error::DiskFull:
      return "disk full";
    case io_error::WriteProtected:
      return "disk write-protected";
    default:
      return "device or I/O failure";
  }
}

std::string_view StopReason(const RunStop& stop) {
  if (!stop.reason.empty()) {
    return stop.reason;
  }
  switch (stop.kind) {
    case StopKind::Break:
    case StopKind::Interrupted:
      return "interrupted";
    case StopKind::OutOfMemory:
      return "out of memory";
    case StopKind::Signal:
      return "terminated";
    case StopKind::Fatal:
    case StopKind::IoError:
      break;
  }
  return IoErrorText(stop.exit_code);
}

std::string_view SiteFileName(unsigned site) {
  switch (site) {
    case io_site::ConfigFile:
      return "CONFIG.RA";
    case io_site::MessagesFile:
      return "MESSAGES.RA";
    case io_site::FilesFile:
      return "FILES.RA";
    case io_site::ProtocolFile:
      return "PROTOCOL.RA";
    case io_site::EventsFile:
      return "EVENTS.RA";
    default:
      return {};
  }
}

}  // namespace quillmark
