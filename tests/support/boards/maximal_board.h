// The largest report a board can give: every area, protocol and event in
// use, every string field filled to its capacity, every number at its
// widest and every default combined area chosen. Used by the benchmarks, the
// tests and the fuzz seeds.
#pragma once

#include "boards/board_builder.h"

namespace quillmark::board {

Board MaximalBoard();

}  // namespace quillmark::board
