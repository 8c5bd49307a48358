// What the program wrote, read back whole; the same on every system.
#include <fstream>
#include <iterator>

#include "program_runner.h"

namespace quillmark::testing {

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  const std::string text = ReadFileText(path);
  return {text.begin(), text.end()};
}

}  // namespace quillmark::testing
