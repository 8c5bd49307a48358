// Boards found by walking a tree (--recursive), the index of a run with an
// output directory, boards that are not there and later names of one
// board, and the summary, on the real binary over trees the tests build.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "boards/board_builder.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::ReadFileText;
using testing::RunProgram;

// One index line as the program writes it, for a board with no gaps and
// no stop unless given.
struct Line {
  std::string board_path;
  int board_index;
  std::string report;  // "null" or a JSON string
  std::string status;
  std::string exit_code;
  std::string unavailable = "[]";
  std::string stop = "null";
  std::string same_as = "null";
};

std::string IndexText(const std::vector<Line>& lines) {
  std::string text;
  for (const Line& line : lines) {
    text += "{\"board_path\":" + line.board_path +
            ",\"board_index\":" + std::to_string(line.board_index) + ",\"report\":" + line.report +
            ",\"status\":\"" + line.status + "\",\"exit_code\":" + line.exit_code +
            ",\"unavailable\":" + line.unavailable + ",\"stop\":" + line.stop +
            ",\"same_as\":" + line.same_as + "}\n";
  }
  return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

class BoardWalkTest : public ::testing::Test {
 protected:
  fs::path Work() const { return dir_.path(); }
  void SetUp() override { fs::create_directories(Work()); }
  void WriteBoard(const fs::path& relative) { board::SampleBoard().WriteTo(Work() / relative); }
  ProgramResult Run(const std::vector<std::string>& args) {
    return RunProgram(testing::QuillmarkBinary(), args, {"PATH=/usr/bin:/bin"}, Work(), 60);
  }
  // The report's place below OUT, as the index names it: a line end
  // escaped, a byte that is not UTF-8 read as code page 437 (the only such
  // byte here is 0xFF, a no-break space).
  std::string ReportOf(const fs::path& board, const std::string& name = "RACONFIG.TXT") const {
    std::string json;
    for (const char c : (fs::canonical(Work() / board).relative_path() / name).string()) {
      json += c == '\n'     ? std::string("\\n")
              : c == '\xFF' ? std::string("\xC2\xA0")
                            : std::string(1, c);
    }
    return Quoted(json);
  }
  // The files below `out`, relative to it, in byte order.
  std::vector<std::string> FilesBelow(const fs::path& out) const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Work() / out)) {
      if (!entry.is_directory()) {
        files.push_back(entry.path().lexically_relative(Work() / out).string());
      }
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  testing::TempDir dir_;
};

// A tree with boards at several depths, a board inside a board, a board
// that lacks EVENTS.RA, names with a space, a newline and a byte that is
// not UTF-8, an empty directory, a link to a board and a link to a parent
// (a loop), neither followed; then words that name nothing, a file and a
// directory without boards, and a word that names part of the tree again.
TEST_F(BoardWalkTest, ATreeIsWalkedInByteOrderOfItsPaths) {
  WriteBoard("arch/a b/RA");
  WriteBoard("arch/bbs1");
  WriteBoard("arch/bbs1-x");
  board::SampleBoard().WriteTo(Work() / "arch/bbs1/inner", {"config.ra", "messages.ra", "files.ra",
                                                            "protocol.ra", "events.ra"});
  WriteBoard("arch/deep/d1/d2/d3");
  fs::remove(Work() / "arch/deep/d1/d2/d3/EVENTS.RA");
  WriteBoard("arch/nl\nname");
  WriteBoard("arch/bad\xFF");
  fs::create_directories(Work() / "arch/empty");
  fs::create_directories(Work() / "nothing/here");
  fs::create_directory_symlink("..", Work() / "arch/loop");
  fs::create_directory_symlink("bbs1", Work() / "arch/tobbs");

  const ProgramResult result = Run({"-r", "--keep-going", "--output-dir", "out", "arch", "missing",
                                    "arch/bbs1/CONFIG.RA", "nothing", "arch/bbs1/"});
  EXPECT_EQ(result.exit_code, 5) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors,
            "quillmark: arch/deep/d1/d2/d3/EVENTS.RA: No such file or directory\n"
            "quillmark: missing: No such file or directory\n"
            "quillmark: arch/bbs1/CONFIG.RA: Not a directory\n"
            "quillmark: nothing: no CONFIG.RA at or below it\n"
            "quillmark: 12 boards: 6 complete, 1 complete with gaps, 3 stopped, 2 same board\n");
  const std::string no_such = R"({"file":null,"reason":"No such file or directory"})";
  // '-' sorts before '/', so arch/bbs1-x comes before the board inside
  // arch/bbs1, as in byte order; "\xFF" is read as code page 437.
  EXPECT_EQ(
      ReadFileText(Work() / "out/quillmark-index.jsonl"),
      IndexText({
          {Quoted("arch/a b/RA"), 1, ReportOf("arch/a b/RA"), "complete", "0"},
          {Quoted("arch/bad\xC2\xA0"), 1, ReportOf("arch/bad\xFF"), "complete", "0"},
          {Quoted("arch/bbs1"), 1, ReportOf("arch/bbs1"), "complete", "0"},
          {Quoted("arch/bbs1-x"), 1, ReportOf("arch/bbs1-x"), "complete", "0"},
          {Quoted("arch/bbs1/inner"), 1, ReportOf("arch/bbs1/inner"), "complete", "0"},
          {Quoted("arch/deep/d1/d2/d3"), 1, ReportOf("arch/deep/d1/d2/d3"), "complete_with_gaps",
           "5", R"(["EVENTS.RA"])"},
          {Quoted("arch/nl\\nname"), 1, ReportOf("arch/nl\nname"), "complete", "0"},
          {Quoted("missing"), 2, "null", "not_a_directory", "3", "[]", no_such},
          {Quoted("arch/bbs1/CONFIG.RA"), 3, "null", "not_a_directory", "3", "[]",
           R"({"file":null,"reason":"Not a directory"})"},
          {Quoted("nothing"), 4, "null", "no_board", "3", "[]",
           R"({"file":null,"reason":"no CONFIG.RA at or below it"})"},
          {Quoted("arch/bbs1/"), 5, "null", "same_board", "0", "[]", "null", Quoted("arch/bbs1")},
          {Quoted("arch/bbs1/inner"), 5, "null", "same_board", "0", "[]", "null",
           Quoted("arch/bbs1/inner")},
      }));
  // One report for each board reported, and no directory for the words
  // that name none.
  std::vector<std::string> expected;
  for (const char* board : {"arch/a b/RA", "arch/bad\xFF", "arch/bbs1", "arch/bbs1-x",
                            "arch/bbs1/inner", "arch/deep/d1/d2/d3", "arch/nl\nname"}) {
    expected.push_back((fs::canonical(Work() / board).relative_path() / "RACONFIG.TXT").string());
  }
  expected.emplace_back("quillmark-index.jsonl");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesBelow("out"), expected);
}

// A word that is itself a link is followed, as find -H does: its boards
// are named through it.
TEST_F(BoardWalkTest, AWordThatIsALinkIsFollowed) {
  WriteBoard("tree/b1");
  fs::create_directory_symlink("tree", Work() / "linked");
  const ProgramResult result = Run({"-r", "--output-dir", "out", "linked"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(ReadFileText(Work() / "out/quillmark-index.jsonl"),
            IndexText({{Quoted("linked/b1"), 1, ReportOf("tree/b1"), "complete", "0"}}));
}

// --recursive with -o -: the reports back to back, in the walk's order.
TEST_F(BoardWalkTest, FoundBoardsOnStandardOutput) {
  WriteBoard("tree/b");
  WriteBoard("tree/a");
  const ProgramResult result = Run({"-r", "-o", "-", "tree"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  const std::size_t a = result.output.find("RA Environment Variable : tree/a\r\n");
  const std::size_t b = result.output.find("RA Environment Variable : tree/b\r\n");
  EXPECT_NE(a, std::string::npos);
  EXPECT_NE(b, std::string::npos);
  EXPECT_LT(a, b);
}

// Each JSON document names its board as the index does: board_path whole
// (a path past the RA line's 255 characters is not cut, so two boards that
// share their first 255 never look alike), board_index its word's place,
// shared by the boards found below one word.
TEST_F(BoardWalkTest, JsonDocumentsNameTheirBoardAsTheIndexDoes) {
  const std::string deep = "tree/" + std::string(150, 'd') + "/" + std::string(150, 'e');
  WriteBoard(deep + "/one");
  WriteBoard(deep + "/two");
  WriteBoard("single");
  const ProgramResult result = Run({"-r", "--json", "-o", "-", "tree", "single"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  const std::string expected[][2] = {{deep + "/one", "1"}, {deep + "/two", "1"}, {"single", "2"}};
  std::size_t at = 0;
  for (const auto& [path, index] : expected) {
    const std::size_t end = result.output.find('\n', at);
    ASSERT_NE(end, std::string::npos) << path;
    const std::string line = result.output.substr(at, end - at);
    EXPECT_NE(line.find(",\"board_path\":\"" + path + "\",\"board_index\":" + index + ","),
              std::string::npos)
        << line.substr(0, 600);
    at = end + 1;
  }
  EXPECT_EQ(at, result.output.size());
}

// R33 without --recursive: a second name that names no directory gets no
// report, and the first name's report stays as it was written; R30: a
// later name of the same report path is not run and the report is not
// written again.
TEST_F(BoardWalkTest, LaterNamesNeverReplaceTheFirstNamesReport) {
  WriteBoard("real/RA");
  fs::create_directory_symlink("real", Work() / "alias");
  const ProgramResult result = Run({"--output-dir", "out", "real/RA", "nonexist/../real/RA",
                                    "alias/RA", "./real/RA", "real/RA/CONFIG.RA"});
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.errors,
            "quillmark: nonexist/../real/RA: No such file or directory\n"
            "quillmark: real/RA/CONFIG.RA: Not a directory\n"
            "quillmark: 5 boards: 1 complete, 0 complete with gaps, 2 stopped, 2 same board\n");
  const std::string report = ReportOf("real/RA");
  EXPECT_EQ(
      ReadFileText(Work() / "out/quillmark-index.jsonl"),
      IndexText({
          {Quoted("real/RA"), 1, report, "complete", "0"},
          {Quoted("nonexist/../real/RA"), 2, "null", "not_a_directory", "3", "[]",
           R"({"file":null,"reason":"No such file or directory"})"},
          {Quoted("alias/RA"), 3, "null", "same_board", "0", "[]", "null", Quoted("real/RA")},
          {Quoted("./real/RA"), 4, "null", "same_board", "0", "[]", "null", Quoted("real/RA")},
          {Quoted("real/RA/CONFIG.RA"), 5, "null", "not_a_directory", "3", "[]",
           R"({"file":null,"reason":"Not a directory"})"},
      }));
  const std::string text = ReadFileText(Work() / "out" / report.substr(1, report.size() - 2));
  EXPECT_NE(text.find(" Processing Completed At "), std::string::npos);
  EXPECT_EQ(FilesBelow("out").size(), 2u);

  // One board that is not there: no report, no directories, exit 3, the
  // stop line, no summary.
  const ProgramResult typo = Run({"--output-dir", "out2", "rael/RA"});
  EXPECT_EQ(typo.exit_code, 3);
  EXPECT_EQ(typo.errors, "quillmark: rael/RA: No such file or directory\n");
  EXPECT_EQ(FilesBelow("out2"), std::vector<std::string>{"quillmark-index.jsonl"});
}

// Boards named in one run whose paths share their directories with a link
// or a board before them: each report is where the board's own path, its
// links resolved, puts it, whatever the boards named before it (a link
// whose name begins another directory's, a board that is a link, ".."
// after a link, a board spelled in another case, a link after the
// directories of a board just reported).
TEST_F(BoardWalkTest, BoardsSharingTheirWayWithALinkAreEachPlacedByTheirOwnPath) {
  for (const char* board :
       {"b/abc/b1", "b/abc/b2", "b/abc/b3", "b/other/b4", "b/other/b6", "b/abc/b7", "b/other/b8"}) {
    WriteBoard(board);
  }
  fs::create_directory_symlink("abc", Work() / "b/ab");
  fs::create_directory_symlink("../other/b4", Work() / "b/abc/b5");
  fs::create_directory_symlink("b/other", Work() / "o");
  const std::vector<std::string> names = {"b/abc/b1",         "b/ab/b2",  "b/abc/b3", "b/abc/b5",
                                          "b/ab/../other/b6", "b/abc/B7", "b/ab/b1",  "o/b8"};
  std::vector<std::string> args = {"-q", "--output-dir", "out"};
  args.insert(args.end(), names.begin(), names.end());
  const ProgramResult result = Run(args);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  const char* const places[] = {"b/abc/b1",   "b/abc/b2", "b/abc/b3", "b/other/b4",
                                "b/other/b6", "b/abc/b7", "b/abc/b1", "b/other/b8"};
  std::vector<Line> lines;
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (at == 6) {  // a second name of the first board
      lines.push_back(
          {Quoted(names[at]), 7, "null", "same_board", "0", "[]", "null", Quoted(names[0])});
    } else {
      lines.push_back(
          {Quoted(names[at]), static_cast<int>(at + 1), ReportOf(places[at]), "complete", "0"});
    }
  }
  EXPECT_EQ(ReadFileText(Work() / "out/quillmark-index.jsonl"), IndexText(lines));
  std::vector<std::string> expected = {"quillmark-index.jsonl"};
  for (const char* board :
       {"b/abc/b1", "b/abc/b2", "b/abc/b3", "b/other/b4", "b/other/b6", "b/abc/b7", "b/other/b8"}) {
    expected.push_back((fs::canonical(Work() / board).relative_path() / "RACONFIG.TXT").string());
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesBelow("out"), expected);
}

// A stop of CONFIG.RA and of the report: the index names the file and the
// reason, and a report that could not be made is null.
TEST_F(BoardWalkTest, StopsInTheIndex) {
  WriteBoard("b1");
  WriteBoard("b2");
  fs::remove(Work() / "b1/CONFIG.RA");
  const ProgramResult result = Run({"--json", "--output-dir", "out", "b1", "b2"});
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(ReadFileText(Work() / "out/quillmark-index.jsonl"),
            IndexText({
                {Quoted("b1"), 1, ReportOf("b1", "RACONFIG.JSON"), "stopped", "3", "[]",
                 R"({"file":"CONFIG.RA","reason":"No such file or directory"})"},
                {Quoted("b2"), 2, ReportOf("b2", "RACONFIG.JSON"), "complete", "0"},
            }));
}

// An unreadable directory below a word is one stop line and the walk goes
// on; run as nobody, for whom a mode is not waived.
TEST_F(BoardWalkTest, AnUnreadableDirectoryIsOneStop) {
  if (geteuid() != 0 || !fs::exists("/usr/bin/setpriv")) {
    GTEST_SKIP() << "needs root and setpriv, to run the program as nobody";
  }
  WriteBoard("tree/a");
  WriteBoard("tree/locked/b");
  WriteBoard("tree/z");
  fs::permissions(Work(), fs::perms::all);
  for (const auto& entry : fs::recursive_directory_iterator(Work())) {
    fs::permissions(entry.path(), fs::perms::all);
  }
  fs::permissions(Work() / "tree/locked", fs::perms::owner_all);
  // The temporary directory itself may be closed to others.
  for (fs::path up = Work().parent_path(); up != up.root_path(); up = up.parent_path()) {
    struct stat info {};
    ASSERT_EQ(stat(up.c_str(), &info), 0);
    if ((info.st_mode & S_IXOTH) == 0) {
      GTEST_SKIP() << up << " is closed to nobody";
    }
  }
  const ProgramResult result =
      RunProgram("/usr/bin/setpriv",
                 {"--reuid=65534", "--regid=65534", "--clear-groups",
                  testing::QuillmarkBinary().string(), "-r", "--output-dir", "out", "tree"},
                 {"PATH=/usr/bin:/bin"}, Work(), 60);
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.errors,
            "quillmark: tree/locked: Permission denied\n"
            "quillmark: 3 boards: 2 complete, 0 complete with gaps, 1 stopped\n");
  EXPECT_EQ(ReadFileText(Work() / "out/quillmark-index.jsonl"),
            IndexText({
                {Quoted("tree/a"), 1, ReportOf("tree/a"), "complete", "0"},
                {Quoted("tree/locked"), 1, "null", "unreadable", "3", "[]",
                 R"({"file":null,"reason":"Permission denied"})"},
                {Quoted("tree/z"), 1, ReportOf("tree/z"), "complete", "0"},
            }));
}

// Ten thousand levels, deeper than any path the system opens whole: the
// walk neither overflows the stack nor stops, and finds the boards at the
// top and in the middle.
TEST_F(BoardWalkTest, TenThousandLevelsAreWalked) {
  WriteBoard("deep/top");
  fs::create_directories(Work() / "deep/d");
  int directory = open((Work() / "deep/d").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  std::string middle = "deep/d";
  for (int level = 1; level < 10000; ++level) {
    ASSERT_EQ(mkdirat(directory, "d", 0755), 0) << level;
    const int next = openat(directory, "d", O_RDONLY | O_DIRECTORY);
    close(directory);
    ASSERT_GE(next, 0);
    directory = next;
    if (level < 100) {
      middle += "/d";
    }
  }
  close(directory);
  WriteBoard(middle);
  const ProgramResult result = Run({"-r", "-q", "--output-dir", "out", "deep"});
  EXPECT_EQ(result.exit_code, 0) << result.errors.substr(0, 300);
  EXPECT_EQ(ReadFileText(Work() / "out/quillmark-index.jsonl"),
            IndexText({
                {Quoted(middle), 1, ReportOf(middle), "complete", "0"},
                {Quoted("deep/top"), 1, ReportOf("deep/top"), "complete", "0"},
            }));
  // A tree this deep is more than std::filesystem removes.
  ASSERT_EQ(std::system(("rm -rf '" + (Work() / "deep").string() + "'").c_str()), 0);
}

// A break while the first of three boards is written (standard output a
// pipe that is not read): the summary counts the boards not reached, and
// the run ends with 255.
TEST_F(BoardWalkTest, ABreakStillGivesTheSummary) {
  for (const char* name : {"b1", "b2", "b3"}) {
    WriteBoard(name);
  }
  int out[2];
  int err[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(err), 0);
  ASSERT_EQ(fcntl(out[0], F_SETPIPE_SZ, 4096), 4096);
  const std::string program = testing::QuillmarkBinary().string();
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    if (chdir(Work().c_str()) != 0) {
      _exit(126);
    }
    execl(program.c_str(), program.c_str(), "-o", "-", "b1", "b2", "b3", nullptr);
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  // The pipe holds what it can and the run waits in a write.
  int queued = 0;
  int last = -1;
  for (int tries = 0; tries < 500 && (queued == 0 || queued != last); ++tries) {
    last = queued;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ioctl(out[0], FIONREAD, &queued);
  }
  kill(child, SIGINT);
  std::string errors;
  char buffer[512];
  for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) > 0;) {
    errors.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(out[0]);
  close(err[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_TRUE(errors.ends_with(
      "quillmark: 3 boards: 0 complete, 0 complete with gaps, 1 stopped, 2 not reached\n"))
      << errors;
}

}  // namespace
}  // namespace quillmark
