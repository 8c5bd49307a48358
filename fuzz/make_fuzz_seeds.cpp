// Writes the fuzzer's seed corpus, one file per seed, into the directory
// given as the only argument.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "boards/board_builder.h"
#include "fuzz_seeds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DIRECTORY\n");
    return 2;
  }
  try {
    const std::filesystem::path directory = argv[1];
    std::filesystem::create_directories(directory);
    for (const quillmark::fuzzing::NamedCase& seed : quillmark::fuzzing::SeedCases()) {
      quillmark::board::WriteFileBytes(directory / seed.name,
                                       quillmark::fuzzing::EncodeCase(seed.c));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_fuzz_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
