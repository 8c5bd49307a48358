// Shared by the end-to-end tests of the area, protocol and event listings:
// runs the real binary on a board written by the builder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "boards/board_builder.h"
#include "program_runner.h"
#include "report_text.h"

namespace quillmark::testing {

// A board directory and a working directory in one temporary directory; the
// same paths on every run, so two runs' reports can be compared whole.
class BoardRun {
 public:
  BoardRun() { std::filesystem::create_directories(WorkDir()); }

  std::filesystem::path BoardDir() const { return dir_ / "board"; }
  std::filesystem::path WorkDir() const { return dir_ / "work"; }
  std::filesystem::path BoardFile(const std::string& name) const { return BoardDir() / name; }

  void Write(const board::Board& board, const board::FileNames& names = {}) {
    std::filesystem::remove_all(BoardDir());
    board.WriteTo(BoardDir(), names);
  }

  ProgramResult Run() {
    std::filesystem::remove(WorkDir() / "RACONFIG.TXT");
    ProgramResult result =
        RunProgram(QuillmarkBinary(), {}, {"RA=" + BoardDir().string()}, WorkDir(), 20);
    report_ = ReadFileText(WorkDir() / "RACONFIG.TXT");
    return result;
  }
  // Writes the board and runs; the run must succeed.
  const std::string& RunOk(const board::Board& board, const board::FileNames& names = {}) {
    Write(board, names);
    const ProgramResult result = Run();
    EXPECT_EQ(result.exit_code, 0) << result.output << result.errors;
    EXPECT_FALSE(result.timed_out);
    return report_;
  }

  const std::string& report() const { return report_; }

 private:
  TempDir dir_;
  std::string report_;
};

}  // namespace quillmark::testing
