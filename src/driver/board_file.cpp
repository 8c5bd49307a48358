/*
 * Describes five data files by name, record layout, failure message, exit code and I/O site, and
 * loads any one of them whole into a RecordTable. Failures take two routes: a file that cannot be
 * opened goes to FatalStop with the message and exit code of its description, while a read or
 * close that fails throws a RunStop carrying the I/O error number. The caller decides whether a
 * file shorter than its records is such a failure or is filled up with zeros.
 */
#include "driver/board_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "areas/event_fields.h"
#include "areas/file_area_fields.h"
#include "areas/message_area_fields.h"
#include "areas/protocol_fields.h"
#include "config/config_fields.h"
#include "driver/fatal_stop.h"
#include "report/decimal.h"
#include "report/run_stop.h"

namespace quillmark {

constexpr BoardFile kConfigFile{"Config.Ra",
                                1,
                                config_field::RecordSize,
                                "Failed To Locate File - Config.Ra",
                                exit_code::ConfigNotOpened,
                                io_site::ConfigFile};
constexpr BoardFile kMessagesFile{"Messages.Ra",
                                  message_area_field::RecordCount,
                                  message_area_field::RecordSize,
                                  "Could Not Open MESSAGES.RA",
                                  exit_code::MessagesNotOpened,
                                  io_site::MessagesFile};
constexpr BoardFile kFilesFile{"Files.Ra",
                               file_area_field::RecordCount,
                               file_area_field::RecordSize,
                               "Could Not Open FILES.RA",
                               exit_code::FilesNotOpened,
                               io_site::FilesFile};
// Shares its exit code with kEventsFile, so only the message and the site tell the two failures
// apart.
constexpr BoardFile kProtocolFile{"Protocol.Ra",
                                  protocol_field::RecordCount,
                                  protocol_field::RecordSize,
                                  "Could Not Open PROTOCOL.RA",
                                  exit_code::ProtocolOrEventsNotOpened,
                                  io_site::ProtocolFile};
constexpr BoardFile kEventsFile{"Events.Ra",
                                event_field::RecordCount,
                                event_field::RecordSize,
                                "Could Not Open EVENTS.RA",
                                exit_code::ProtocolOrEventsNotOpened,
                                io_site::EventsFile};

namespace {

// The error number itself becomes the exit code, and `site` with `operation` (read or close) forms
// the location. An empty `reason` means that the file's own last error text is used.
[[noreturn]] void StopOnFileError(const InputFile& file, int error, unsigned site,
                                  unsigned operation, std::string path, std::string reason) {
  if (reason.empty()) {
    reason = file.LastErrorText();
  }
  throw RunStop{.kind = StopKind::IoError,
                .exit_code = error,
                .location_segment = site,
                .location_offset = operation,
                .path = std::move(path),
                .reason = std::move(reason)};
}

// "file is shorter than its records (3185 of 3186 bytes)"
std::string ShortFileReason(std::uint64_t present, std::uint64_t needed) {
  std::string reason = "file is shorter than its records (";
  reason += DecimalText(present).view();
  reason += " of ";
  reason += DecimalText(needed).view();
  reason += " bytes)";
  return reason;
}

// A file that is not there is named as the report names it ("FILES.RA"),
// not by the spelling that was looked for last.
void NameMissingFileAsTheReportDoes(std::string& path, const BoardFile& board_file, int error) {
  if ((error != io_error::FileNotFound && error != io_error::PathNotFound) ||
      !path.ends_with(board_file.name)) {
    return;
  }
  // The ends_with test above, which is case-sensitive, keeps this subtraction from wrapping below
  // zero. Only the name is raised, so a directory before "Files.Ra" keeps its case and the path
  // ends in "FILES.RA".
  for (std::size_t i = path.size() - board_file.name.size(); i < path.size(); ++i) {
    if (path[i] >= 'a' && path[i] <= 'z') {
      path[i] = static_cast<char>(path[i] - 'a' + 'A');
    }
  }
}

}  // namespace

RecordTable LoadBoardFile(Run& run, std::string_view system_path, const BoardFile& board_file,
                          bool short_is_data) {
  // The name is appended as it is, so `system_path` must already end in its separator.
  std::string path(system_path);
  path += board_file.name;
  // The screen is brought up to date before the run waits for the disk.
  run.console().Present();
  OpenResult<InputFile> opened = run.host().OpenInput(path);
  // From here on, errors name the path the host reports, when it reports one.
  if (!opened.path.empty()) {
    path = std::move(opened.path);
  }
  if (opened.file == nullptr) {
    NameMissingFileAsTheReportDoes(path, board_file, opened.error);
    std::string reason =
        opened.reason.empty() ? std::string(IoErrorText(opened.error)) : std::move(opened.reason);
    // Must not return: the file pointer is null here and is dereferenced next.
    FatalStop(run, board_file.failure_message, board_file.failure_code, std::move(path),
              std::move(reason), board_file.site);
  }
  InputFile& file = *opened.file;
  RecordTable table = RecordTable::ToBeRead(board_file.record_count, board_file.record_size);
  // All the records in one call: the host reads them straight into the
  // table, in as few reads as the system needs.
  std::optional<std::uint64_t> stored_size = file.StoredSize();
  if (const int error = file.ReadRecord(table.Bytes());
      error == io_error::ShortRead && short_is_data) {
    // Only the bytes that were read count; the rest of the table becomes zeros. With 3185 of 3186
    // bytes present, the last byte is cleared and the stored size becomes 3185. The min keeps the
    // fill's start within the table.
    const std::span<std::uint8_t> bytes = table.Bytes();
    const std::uint64_t present = std::min<std::uint64_t>(file.BytesRead(), bytes.size());
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(present), bytes.end(), std::uint8_t{0});
    stored_size = present;
  } else if (error != io_error::None) {
    // Reached by a short read the caller does not accept and by every other read error; only the
    // short read gets a reason made here.
    std::string reason;
    if (error == io_error::ShortRead) {
      reason = ShortFileReason(file.BytesRead(),
                               std::uint64_t{board_file.record_count} * board_file.record_size);
    }
    StopOnFileError(file, error, board_file.site, io_site::Read, path, std::move(reason));
  }
  table.SetStoredSize(stored_size);
  // A failed close stops the run even though all the records have been read.
  if (const int error = file.Close(); error != io_error::None) {
    StopOnFileError(file, error, board_file.site, io_site::Close, std::move(path), {});
  }
  return table;
}

}  // namespace quillmark
