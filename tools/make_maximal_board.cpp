// Writes the maximal board into the directory given as the only argument.
#include <cstdio>
#include <exception>

#include "boards/maximal_board.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_maximal_board DIRECTORY\n");
    return 2;
  }
  try {
    quillmark::board::MaximalBoard().WriteTo(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_maximal_board: %s\n", error.what());
    return 1;
  }
  return 0;
}
