/* The least a report run can cost: read the five board files from the
   directory named by RA, then write COUNT bytes to NAME (RACONFIG.TXT by
   default) in the current directory, in blocks of 16 KiB from one block
   filled once, as the program writes its report. Built as the program is
   (static and position-independent), so that both pay the same start-up.
   Usage: RA=DIR quillmark_floor COUNT [NAME] */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The program's report block: a large report costs the pages of one block,
   not of the whole report. */
enum { kBlock = 16 * 1024 };

int main(int argc, char** argv) {
  static const char* const names[] = {"CONFIG.RA", "MESSAGES.RA", "FILES.RA", "PROTOCOL.RA",
                                      "EVENTS.RA"};
  static char input[64 * 1024];
  static char block[kBlock];
  const char* directory = getenv("RA");
  const long count = argc == 2 || argc == 3 ? atol(argv[1]) : -1;
  const char* report_name = argc == 3 ? argv[2] : "RACONFIG.TXT";
  if (directory == NULL || count < 0 || count > 64L * 1024 * 1024) {
    fprintf(stderr, "usage: RA=DIRECTORY quillmark_floor BYTES [NAME]\n");
    return 2;
  }
  for (int i = 0; i < 5; ++i) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", directory, names[i]);
    const int input_file = open(path, O_RDONLY);
    if (input_file < 0 || read(input_file, input, sizeof input) <= 0) {
      perror(path);
      return 1;
    }
    close(input_file);
  }
  memset(block, ' ', sizeof block);
  const int report = open(report_name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (report < 0) {
    perror(report_name);
    return 1;
  }
  for (long left = count; left > 0;) {
    const long part = left < kBlock ? left : kBlock;
    if (write(report, block, (size_t)part) != part) {
      perror(report_name);
      return 1;
    }
    left -= part;
  }
  if (close(report) != 0) {
    perror(report_name);
    return 1;
  }
  return 0;
}
