// quillmark: writes RACONFIG.TXT, the full report of a board's
// configuration, from the files in the directory named by RA.
#include "driver/program.h"

int main(int argc, char** argv) { return quillmark::ProgramMain(argc, argv); }
