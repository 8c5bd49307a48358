// Writes the sample board into the directory given as the only argument.
#include <cstdio>
#include <exception>

#include "boards/board_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_board DIRECTORY\n");
    return 2;
  }
  try {
    quillmark::board::SampleBoard().WriteTo(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_sample_board: %s\n", error.what());
    return 1;
  }
  return 0;
}
