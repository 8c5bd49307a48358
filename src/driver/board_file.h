// Loading one of the board's record files the way every step does: open it
// from the system directory, read a fixed count of whole records, close.
#pragma once

#include <cstddef>
#include <string_view>

#include "driver/run.h"
#include "report/record_table.h"

namespace quillmark {

struct BoardFile {
  std::string_view name;     // as appended to the system directory, "Files.Ra"
  std::size_t record_count;  // records read; any after them are ignored
  std::size_t record_size;
  std::string_view failure_message;  // the error line when it cannot be opened
  int failure_code;                  // the exit code then
  unsigned site;                     // io_site of the file, for the runtime-error line
};

// The board's five files.
extern const BoardFile kConfigFile;
extern const BoardFile kMessagesFile;
extern const BoardFile kFilesFile;
extern const BoardFile kProtocolFile;
extern const BoardFile kEventsFile;

// Reads the file's records from `system_path` (which ends in "\"). A file
// that cannot be opened (missing, not a regular file, no access) ends the
// run through FatalStop; a short file or any read or close error ends it
// through the I/O-error stop. With `short_is_data` (the board check), a
// short file is no stop: the records hold what it holds, zero after that,
// and the table's stored size says how short it is.
RecordTable LoadBoardFile(Run& run, std::string_view system_path, const BoardFile& board_file,
                          bool short_is_data = false);

}  // namespace quillmark
