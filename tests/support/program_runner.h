// Runs the real binary in a directory with a given environment and captures
// what it writes to standard output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillmark::testing {

struct ProgramResult {
  int exit_code = -1;      // when it exited
  int signal_number = 0;   // when a signal ended it
  bool timed_out = false;  // killed after the time limit
  std::string output;      // standard output
  std::string errors;      // standard error
};

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment,
                         const std::filesystem::path& directory, int timeout_seconds = 30);

// The quillmark binary under test.
std::filesystem::path QuillmarkBinary();

// A fresh directory, removed with everything in it when it goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadFileText(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace quillmark::testing
