#include "board_builder.h"

namespace quillmark::board {

// The record layouts of the area files are filled in with their listings.
void FillSampleAreas(Board& /*board*/) {}

}  // namespace quillmark::board
