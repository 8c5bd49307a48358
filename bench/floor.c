/* The least a report run can cost: read the five board files from the
   directory named by RA, then write COUNT bytes to RACONFIG.TXT in the
   current directory with one write. Usage: RA=DIR quillmark_floor COUNT */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static const char* const names[] = {"CONFIG.RA", "MESSAGES.RA", "FILES.RA", "PROTOCOL.RA",
                                      "EVENTS.RA"};
  static char input[64 * 1024];
  static char output[1024 * 1024];
  const char* directory = getenv("RA");
  const long count = argc == 2 ? atol(argv[1]) : -1;
  if (directory == NULL || count < 0 || count > (long)sizeof output) {
    fprintf(stderr, "usage: RA=DIRECTORY quillmark_floor BYTES\n");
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
  memset(output, ' ', (size_t)count);
  const int report = open("RACONFIG.TXT", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (report < 0 || write(report, output, (size_t)count) != count || close(report) != 0) {
    perror("RACONFIG.TXT");
    return 1;
  }
  return 0;
}
