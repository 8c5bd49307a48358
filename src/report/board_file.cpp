#include "report/board_file.h"

#include <string>

#include "report/fatal_stop.h"

namespace quillmark {

RecordTable LoadBoardFile(Run& run, std::string_view system_path, const BoardFile& board_file) {
  std::string path(system_path);
  path += board_file.name;
  OpenResult<InputFile> opened = run.host().OpenInput(path);
  if (opened.file == nullptr) {
    FatalStop(run, board_file.failure_message, board_file.failure_code);
  }
  RecordTable table(board_file.record_count, board_file.record_size);
  for (std::size_t number = 1; number <= table.count(); ++number) {
    Run::ReadRecord(*opened.file, table.RecordBytes(number), board_file.site);
  }
  Run::CloseFile(*opened.file, board_file.site);
  return table;
}

}  // namespace quillmark
