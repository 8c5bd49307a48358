#include "report/board_file.h"

#include <string>

#include "report/decimal.h"
#include "report/fatal_stop.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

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

}  // namespace

RecordTable LoadBoardFile(Run& run, std::string_view system_path, const BoardFile& board_file) {
  std::string path(system_path);
  path += board_file.name;
  // The screen is brought up to date before the run waits for the disk.
  run.console().Present();
  OpenResult<InputFile> opened = run.host().OpenInput(path);
  if (!opened.path.empty()) {
    path = std::move(opened.path);
  }
  if (opened.file == nullptr) {
    std::string reason =
        opened.reason.empty() ? std::string(IoErrorText(opened.error)) : std::move(opened.reason);
    FatalStop(run, board_file.failure_message, board_file.failure_code, std::move(path),
              std::move(reason));
  }
  InputFile& file = *opened.file;
  RecordTable table(board_file.record_count, board_file.record_size);
  // All the records in one call: the host reads them straight into the
  // table, in as few reads as the system needs.
  if (const int error = file.ReadRecord(table.Bytes()); error != io_error::None) {
    std::string reason;
    if (error == io_error::ShortRead) {
      reason = ShortFileReason(file.BytesRead(),
                               std::uint64_t{board_file.record_count} * board_file.record_size);
    }
    StopOnFileError(file, error, board_file.site, io_site::Read, path, std::move(reason));
  }
  if (const int error = file.Close(); error != io_error::None) {
    StopOnFileError(file, error, board_file.site, io_site::Close, std::move(path), {});
  }
  return table;
}

}  // namespace quillmark
