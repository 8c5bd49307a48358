/* The least a run over many boards to an output directory can cost: for
   each board named, read its five files, then replace its report below
   OUTPUT_DIR, where the program puts it (the board's absolute path below
   OUTPUT_DIR), with REPORT_BYTES bytes written from one block filled once:
   through a temporary file beside the report, made with mode 0644 and
   renamed over it, the directories made where they are missing. Then the
   index, once, the same way. No more than the rules of behaviour require
   of any program, and less (it keeps of them only that each report is
   replaced whole, with its mode), so that it is a floor: no signal
   guards, no look at an old report, no checks on the way, each board file
   opened by its upper-case name at once. The boards are named without
   links, "." or "..", as the benchmark names them, so a board's absolute
   path is the current directory and its name. Built as the program is
   (static and position-independent), so that both pay the same start-up.
   Usage: quillmark_boards_floor OUTPUT_DIR REPORT_BYTES INDEX_BYTES BOARD... */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The program's report block. */
enum { kBlock = 16 * 1024 };

static char block[kBlock];

/* Makes `path` and every missing parent. */
static int MakeDirectories(char* path) {
  if (mkdir(path, 0777) == 0 || errno == EEXIST) {
    return 0;
  }
  char* slash = strrchr(path, '/');
  if (errno != ENOENT || slash == NULL || slash == path) {
    return -1;
  }
  *slash = '\0';
  const int made = MakeDirectories(path);
  *slash = '/';
  return made == 0 && (mkdir(path, 0777) == 0 || errno == EEXIST) ? 0 : -1;
}

/* Replaces `directory`/`name` whole with `count` bytes of the block. */
static int Replace(char* directory, const char* name, long count) {
  char temporary[8192];
  char target[8192];
  snprintf(temporary, sizeof temporary, "%s/.%s.floor", directory, name);
  snprintf(target, sizeof target, "%s/%s", directory, name);
  int file = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (file < 0 && errno == ENOENT && MakeDirectories(directory) == 0) {
    file = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  }
  if (file < 0) {
    perror(temporary);
    return -1;
  }
  for (long left = count; left > 0;) {
    const long part = left < kBlock ? left : kBlock;
    if (write(file, block, (size_t)part) != part) {
      perror(temporary);
      return -1;
    }
    left -= part;
  }
  if (close(file) != 0 || rename(temporary, target) != 0) {
    perror(target);
    return -1;
  }
  return 0;
}

int main(int argc, char** argv) {
  static const char* const names[] = {"CONFIG.RA", "MESSAGES.RA", "FILES.RA", "PROTOCOL.RA",
                                      "EVENTS.RA"};
  static char input[64 * 1024];
  static char current[4096];
  const long report_bytes = argc >= 4 ? atol(argv[2]) : -1;
  const long index_bytes = argc >= 4 ? atol(argv[3]) : -1;
  if (report_bytes < 0 || index_bytes < 0 || getcwd(current, sizeof current) == NULL) {
    fprintf(stderr, "usage: quillmark_boards_floor OUTPUT_DIR REPORT_BYTES INDEX_BYTES BOARD...\n");
    return 2;
  }
  const char* output = argv[1];
  /* Every report and the index 0644, whatever the umask. */
  umask(022);
  memset(block, ' ', sizeof block);
  for (int board = 4; board < argc; ++board) {
    for (int i = 0; i < 5; ++i) {
      char path[8192];
      snprintf(path, sizeof path, "%s/%s", argv[board], names[i]);
      const int file = open(path, O_RDONLY | O_CLOEXEC);
      if (file < 0 || read(file, input, sizeof input) <= 0) {
        perror(path);
        return 1;
      }
      close(file);
    }
    char directory[8192];
    size_t length =
        (size_t)snprintf(directory, sizeof directory, "%s%s/%s", output, current, argv[board]);
    while (length > 0 && directory[length - 1] == '/') {
      directory[--length] = '\0';
    }
    if (Replace(directory, "RACONFIG.TXT", report_bytes) != 0) {
      return 1;
    }
  }
  char index_directory[8192];
  snprintf(index_directory, sizeof index_directory, "%s", output);
  return Replace(index_directory, "quillmark-index.jsonl", index_bytes) == 0 ? 0 : 1;
}
