// Loading one of the board's record files the way every listing does: open
// it from the system directory, read a fixed count of whole records, close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "driver/fatal_stop.h"
#include "driver/run.h"

namespace quillmark {

struct BoardFile {
  std::string_view name;             // as appended to the system directory, "Files.Ra"
  std::string_view failure_message;  // the error line when it cannot be opened
  int failure_code;                  // the exit code then
  unsigned site;                     // io_site of the file, for the runtime-error line
};

// Reads records 1..count into record_bytes(1)..record_bytes(count), which
// give spans of one record each. A file that cannot be opened (missing, not
// a regular file, no access) ends the run through FatalStop; a short file or
// any read or close error ends it through the I/O-error stop. Records after
// `count` are never read.
template <typename RecordBytes>
void LoadBoardFile(Run& run, const BoardFile& board_file, std::size_t count,
                   RecordBytes record_bytes) {
  OpenResult<InputFile> opened = run.OpenBoardFile(board_file.name);
  if (opened.file == nullptr) {
    FatalStop(run, board_file.failure_message, board_file.failure_code);
  }
  for (std::size_t number = 1; number <= count; ++number) {
    const std::span<std::uint8_t> record = record_bytes(number);
    run.ReadRecord(*opened.file, record, board_file.site);
  }
  run.CloseFile(*opened.file, board_file.site);
}

}  // namespace quillmark
