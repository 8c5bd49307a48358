// Boards inside archive files, on the real binary: each format with one
// board and with several, archives inside archives, the damaged and the
// hostile. Fixtures are made from the board builder's boards with the
// packaged tools (a row whose tool is missing is skipped with a message),
// and with a few hand-made bytes where no tool writes the format or method.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_bytes.h"
#include "boards/board_builder.h"
#include "platform/archive_reader.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::ReadFileBytes;
using testing::ReadFileText;
using testing::RunProgram;

bool HasTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs `command` in `directory` through the shell; whether it succeeded.
bool Shell(const fs::path& directory, const std::string& command) {
  return std::system(
             ("cd '" + directory.string() + "' && { " + command + "; } >/dev/null 2>&1").c_str()) ==
         0;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The report with its RA line taken out, the one line that names where
// the board lies, and its completion time.
std::string WithoutRaLine(const std::string& report) {
  std::string text = report;
  for (const std::string_view label : {"RA Environment Variable : ", "Processing Completed At "}) {
    const std::size_t at = text.find(label);
    if (at != std::string::npos) {
      text.erase(at, text.find("\r\n", at) - at);
    }
  }
  return text;
}

// How each format is made from the directory "tree" below the fixture
// directory, into `name`.
struct Format {
  const char* name;
  const char* tool;
  const char* command;  // run in the tree; %s is the archive's path
};

const Format kFormats[] = {
    {"zip", "zip", "zip -qr %s ."},
    {"tar", "tar", "tar cf %s ."},
    {"tar.gz", "tar", "tar czf %s ."},
    {"tar.bz2", "bzip2", "tar cjf %s ."},
    {"tar.xz", "xz", "tar cJf %s ."},
    {"iso", "genisoimage", "genisoimage -quiet -R -o %s ."},
    {"7z", "7z", "7z a -bso0 -bsp0 %s ."},
    {"cpio", "cpio", "find . | cpio -o --quiet -H newc > %s"},
};

std::string Command(const Format& format, const fs::path& archive) {
  std::string command = format.command;
  command.replace(command.find("%s"), 2, "'" + archive.string() + "'");
  return command;
}

class ArchiveTest : public ::testing::Test {
 protected:
  fs::path Tree() const { return dir_ / "tree"; }
  fs::path Work() const { return dir_ / "work"; }
  void SetUp() override {
    fs::create_directories(Work());
    fs::create_directories(Tree());
    board::SampleBoard().WriteTo(dir_ / "reference");
    const ProgramResult reference = Run({"-q", "-o", "ref.txt", (dir_ / "reference").string()});
    ASSERT_EQ(reference.exit_code, 0) << reference.errors;
    reference_ = WithoutRaLine(ReadFileText(Work() / "ref.txt"));
  }
  fs::path AddBoard(const std::string& below) {
    board::SampleBoard().WriteTo(Tree() / below);
    return Tree() / below;
  }
  // The tree as an archive of `format`; empty when its tool is missing.
  fs::path Pack(const Format& format, const std::string& name) {
    if (!HasTool(format.tool)) {
      return {};
    }
    const fs::path archive = dir_ / name;
    EXPECT_TRUE(Shell(Tree(), Command(format, archive))) << format.name;
    return archive;
  }
  ProgramResult Run(const std::vector<std::string>& args) {
    return RunProgram(testing::QuillmarkBinary(), args, {}, Work(), 60);
  }
  std::string Report(const std::string& relative) const {
    return ReadFileText(Work() / "out" / relative);
  }
  std::string Index() const { return ReadFileText(Work() / "out" / "quillmark-index.jsonl"); }
  // The report path below out/ of a board at `inside` in `archive`.
  std::string ReportOf(const fs::path& archive, const std::string& inside) const {
    return archive.relative_path().string() + (inside.empty() ? "" : "/" + inside) +
           "/RACONFIG.TXT";
  }

  testing::TempDir dir_;
  std::string reference_;
};

// Each format with one board and with several at different depths: every
// report is byte for byte the directory's report but for its RA line, which
// names ARCHIVE!/path/inside; the index lists them in order of their paths.
TEST_F(ArchiveTest, EachFormatWithOneBoardAndWithSeveral) {
  AddBoard("RA");
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    const fs::path archive = Pack(format, std::string("one.") + format.name);
    if (archive.empty()) {
      std::cout << "skipped " << format.name << ": no " << format.tool << "\n";
      continue;
    }
    const ProgramResult single = Run({"-q", archive.string()});
    EXPECT_EQ(single.exit_code, 0) << single.errors;
    EXPECT_EQ(single.errors, "");
    const std::string report = ReadFileText(Work() / "RACONFIG.TXT");
    EXPECT_NE(report.find("RA Environment Variable : " + archive.string() + "!/RA\r\n"),
              std::string::npos);
    EXPECT_EQ(WithoutRaLine(report), reference_);
  }
  AddBoard("deep/er/RA");
  AddBoard("x/BBS");
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    const fs::path archive = Pack(format, std::string("several.") + format.name);
    if (archive.empty()) {
      continue;
    }
    fs::remove_all(Work() / "out");
    const ProgramResult result = Run({"--output-dir", "out", archive.string()});
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    std::string expected_index;
    for (const std::string inside : {"RA", "deep/er/RA", "x/BBS"}) {
      EXPECT_EQ(WithoutRaLine(Report(ReportOf(archive, inside))), reference_) << inside;
    }
    for (const std::string inside : {"RA", "deep/er/RA", "x/BBS"}) {
      expected_index +=
          R"({"board_path":")" + archive.string() + "!/" + inside +
          R"(","board_index":1,"report":")" + ReportOf(archive, inside) +
          R"(","status":"complete","exit_code":0,"unavailable":[],"stop":null,"same_as":null})"
          "\n";
    }
    // Paths in byte order: "RA" sorts before "deep".
    std::string sorted = expected_index;
    EXPECT_EQ(Index(), sorted);
  }
}

// An archive named through another user's link in a shared (sticky,
// world-writable) directory is not opened, as a report is never written
// through one: one stop line, the index says why, exit 3.
TEST_F(ArchiveTest, AnotherUsersLinkInASharedDirectoryIsNotFollowed) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root, to give the link to another user";
  }
  AddBoard("RA");
  const fs::path archive = Pack(kFormats[0], "board.zip");
  if (archive.empty()) {
    GTEST_SKIP() << "needs zip";
  }
  const fs::path shared = Work() / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::create_symlink(archive, shared / "link.zip");
  ASSERT_EQ(::lchown((shared / "link.zip").c_str(), 65534, 65534), 0);
  const std::string refusal =
      "quillmark: shared/link.zip: refusing to follow a link that another user owns in a shared "
      "directory\n";
  const ProgramResult single = Run({"-q", "shared/link.zip"});
  EXPECT_EQ(single.exit_code, 3);
  EXPECT_EQ(single.errors, refusal);
  EXPECT_FALSE(fs::exists(Work() / "RACONFIG.TXT"));
  const ProgramResult several = Run({"-q", "--output-dir", "out", "shared/link.zip"});
  EXPECT_EQ(several.exit_code, 3);
  EXPECT_EQ(several.errors, refusal);
  EXPECT_EQ(
      Index(),
      R"({"board_path":"shared/link.zip","board_index":1,"report":null,"status":"unreadable",)"
      R"("exit_code":3,"unavailable":[],"stop":{"file":null,"reason":"refusing to follow a )"
      R"(link that another user owns in a shared directory"},"same_as":null})"
      "\n");
  // The owner's own link is followed.
  ASSERT_EQ(::lchown((shared / "link.zip").c_str(), 0, 0), 0);
  const ProgramResult own = Run({"-q", "shared/link.zip"});
  EXPECT_EQ(own.exit_code, 0) << own.errors;
  EXPECT_EQ(WithoutRaLine(ReadFileText(Work() / "RACONFIG.TXT")), reference_);
}

// A board named inside an archive, ARCHIVE!/path/inside, is that board
// alone; a path with no directory there gets no report.
TEST_F(ArchiveTest, ABoardNamedInsideAnArchive) {
  AddBoard("one/RA");
  AddBoard("two/RA");
  const fs::path archive = Pack(kFormats[0], "boards.zip");
  if (archive.empty()) {
    GTEST_SKIP() << "needs zip";
  }
  const ProgramResult result =
      Run({"--output-dir", "out", archive.string() + "!/two/RA", archive.string() + "!/three"});
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.errors,
            "quillmark: " + archive.string() +
                "!/three: No such file or directory\n"
                "quillmark: 2 boards: 1 complete, 0 complete with gaps, 1 stopped\n");
  EXPECT_EQ(WithoutRaLine(Report(ReportOf(archive, "two/RA"))), reference_);
  EXPECT_FALSE(fs::exists(Work() / "out" / ReportOf(archive, "one/RA")));
  // RA names such a board as a board word does.
  const ProgramResult by_ra = RunProgram(testing::QuillmarkBinary(), {"-q"},
                                         {"RA=" + archive.string() + "!/one/RA"}, Work(), 60);
  EXPECT_EQ(by_ra.exit_code, 0) << by_ra.errors;
  std::string report = ReadFileText(Work() / "RACONFIG.TXT");
  EXPECT_NE(report.find("RA Environment Variable : " + archive.string() + "!/one/RA\r\n"),
            std::string::npos);
  // The environment's listing shows RA too.
  const std::string listed = " RA=" + archive.string() + "!/one/RA\r\n";
  ASSERT_NE(report.find(listed), std::string::npos);
  report.erase(report.find(listed), listed.size());
  EXPECT_EQ(WithoutRaLine(report), reference_);
  const std::string index = Index();
  EXPECT_NE(index.find(R"("board_path":")" + archive.string() +
                       R"(!/three","board_index":2,"report":null,"status":"not_a_directory")"),
            std::string::npos)
      << index;
}

// Archives inside archives are entered to a depth of three: a ZIP in a tar
// on an ISO image is found, the ZIP inside a fourth is not.
TEST_F(ArchiveTest, ArchivesInsideArchivesToDepthThree) {
  if (!HasTool("zip") || !HasTool("genisoimage")) {
    GTEST_SKIP() << "needs zip and genisoimage";
  }
  AddBoard("RA");
  ASSERT_TRUE(Shell(Tree(), "zip -qr ../inner.zip RA"));
  fs::remove_all(Tree() / "RA");
  fs::create_directories(dir_ / "t" / "sub");
  fs::copy(dir_ / "inner.zip", dir_ / "t" / "sub" / "inner.zip");
  ASSERT_TRUE(Shell(dir_ / "t", "tar cf ../middle.tar sub"));
  fs::create_directories(dir_ / "i" / "cd");
  fs::copy(dir_ / "middle.tar", dir_ / "i" / "cd" / "middle.tar");
  // A fourth level: a ZIP holding the whole ISO, whose board is too deep.
  ASSERT_TRUE(Shell(dir_ / "i", "genisoimage -quiet -R -o ../outer.iso ."));
  ASSERT_TRUE(Shell(dir_.path(), "zip -q fourth.zip outer.iso"));

  const fs::path outer = dir_ / "outer.iso";
  const std::string inside = "cd/middle.tar!/sub/inner.zip!/RA";
  const ProgramResult result = Run({"--output-dir", "out", outer.string()});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_EQ(WithoutRaLine(Report(ReportOf(outer, "cd/middle.tar/sub/inner.zip/RA"))), reference_);
  EXPECT_NE(Index().find(R"({"board_path":")" + outer.string() + "!/" + inside + R"(",)"),
            std::string::npos)
      << Index();

  const ProgramResult fourth = Run({"-o", "-", (dir_ / "fourth.zip").string()});
  EXPECT_EQ(fourth.exit_code, 3);
  EXPECT_EQ(fourth.output, "");
  EXPECT_EQ(fourth.errors,
            "quillmark: " + (dir_ / "fourth.zip").string() + ": no CONFIG.RA at or below it\n");
}

// During a walk, archive files are entered only with --archives.
TEST_F(ArchiveTest, AWalkEntersArchivesOnlyWhenAsked) {
  if (!HasTool("zip")) {
    GTEST_SKIP() << "needs zip";
  }
  AddBoard("RA");
  fs::create_directories(dir_ / "walk" / "plain");
  board::SampleBoard().WriteTo(dir_ / "walk" / "plain" / "RA");
  fs::create_directories(dir_ / "walk" / "files");
  ASSERT_TRUE(Shell(Tree(), "zip -qr ../walk/files/up.zip RA"));
  std::ofstream(dir_ / "walk" / "files" / "notes.txt") << "not an archive\n";
  const std::string walk = (dir_ / "walk").string();

  const ProgramResult without = Run({"-r", "--output-dir", "out", walk});
  EXPECT_EQ(without.exit_code, 0) << without.errors;
  EXPECT_EQ(
      Index(),
      R"({"board_path":")" + walk + R"(/plain/RA","board_index":1,"report":")" +
          fs::path(walk).relative_path().string() +
          R"(/plain/RA/RACONFIG.TXT","status":"complete","exit_code":0,"unavailable":[],"stop":null,"same_as":null})"
          "\n");

  fs::remove_all(Work() / "out");
  const ProgramResult with = Run({"-r", "--archives", "--output-dir", "out", walk});
  EXPECT_EQ(with.exit_code, 0) << with.errors;
  EXPECT_EQ(with.errors, "");
  const fs::path zip = dir_ / "walk" / "files" / "up.zip";
  EXPECT_EQ(WithoutRaLine(Report(ReportOf(zip, "RA"))), reference_);
  EXPECT_NE(Index().find(R"({"board_path":")" + zip.string() + R"(!/RA",)"), std::string::npos)
      << Index();
}

// A ZIP of the board with CONFIG.RA stored (not deflated), for patching:
// the offsets of its method fields and its size fields, local and central.
struct StoredZip {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> method_fields;
  std::vector<std::size_t> size_fields;  // the uncompressed size's
};

StoredZip ZipWithStoredConfig(const fs::path& tree, const fs::path& archive) {
  StoredZip zip;
  if (!Shell(tree, "zip -qr -0 '" + archive.string() + "' RA")) {
    return zip;
  }
  zip.bytes = ReadFileBytes(archive);
  const auto at = [&](std::size_t i) { return zip.bytes[i]; };
  const std::string name = "RA/CONFIG.RA";
  for (std::size_t i = 0; i + 46 < zip.bytes.size(); ++i) {
    const bool local = at(i) == 'P' && at(i + 1) == 'K' && at(i + 2) == 3 && at(i + 3) == 4;
    const bool central = at(i) == 'P' && at(i + 1) == 'K' && at(i + 2) == 1 && at(i + 3) == 2;
    const std::size_t name_at = local ? i + 30 : i + 46;
    if ((local || central) && name_at + name.size() <= zip.bytes.size() &&
        std::equal(name.begin(), name.end(),
                   zip.bytes.begin() + static_cast<std::ptrdiff_t>(name_at))) {
      zip.method_fields.push_back(local ? i + 8 : i + 10);
      zip.size_fields.push_back(local ? i + 22 : i + 24);
    }
  }
  return zip;
}

// Archives made by hand, their paths written with DOS's "\\": an LHA file
// (level 0, stored) and a ZIP (stored), each read as the directory is.
TEST_F(ArchiveTest, HandMadeLhaAndDosZipArchives) {
  const fs::path board = AddBoard("RA");
  std::vector<testing::ArchiveFile> files;
  for (const char* file : {"CONFIG.RA", "MESSAGES.RA", "FILES.RA", "PROTOCOL.RA", "EVENTS.RA"}) {
    files.emplace_back(std::string("BBS\\RA\\") + file, ReadFileBytes(board / file));
  }
  const fs::path lha = dir_ / "board.lzh";
  const fs::path zip = dir_ / "board.zip";
  WriteBytes(lha, testing::LhaArchive(files));
  WriteBytes(zip, testing::StoredZipArchive(files));
  for (const fs::path& archive : {lha, zip}) {
    SCOPED_TRACE(archive.string());
    const ProgramResult result = Run({"-q", "-o", "hand.txt", archive.string()});
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    const std::string report = ReadFileText(Work() / "hand.txt");
    EXPECT_NE(report.find("RA Environment Variable : " + archive.string() + "!/BBS/RA\r\n"),
              std::string::npos);
    EXPECT_EQ(WithoutRaLine(report), reference_);
  }
}

// Damage: each row an archive or member that cannot be read as it should,
// its stop line (naming the archive and the member, and libarchive's or
// the run's reason), exit status and the index's status.
TEST_F(ArchiveTest, DamagedArchivesAndMembers) {
  if (!HasTool("zip") || !HasTool("tar")) {
    GTEST_SKIP() << "needs zip and tar";
  }
  const fs::path board = AddBoard("RA");
  const StoredZip stored = ZipWithStoredConfig(Tree(), dir_ / "stored.zip");
  ASSERT_EQ(stored.method_fields.size(), 2u);

  struct Case {
    std::string what;
    fs::path archive;
    int exit_code;
    std::string stop_line;  // after "quillmark: " and the archive's path
    std::string status;
  };
  std::vector<Case> cases;

  {  // Encrypted: zip -P.
    const fs::path archive = dir_ / "encrypted.zip";
    Shell(Tree(), "zip -qr -P secret '" + archive.string() + "' RA");
    cases.push_back({"encrypted", archive, 3, "!/RA/CONFIG.RA: ", "stopped"});
  }
  {  // Old "implode" (method 6): libarchive cannot unpack it.
    StoredZip patched = stored;
    for (const std::size_t at : patched.method_fields) patched.bytes[at] = 6;
    WriteBytes(dir_ / "imploded.zip", patched.bytes);
    cases.push_back({"imploded", dir_ / "imploded.zip", 3, "!/RA/CONFIG.RA: ", "stopped"});
  }
  {  // A member that claims to unpack to 4 GiB: only its records are read.
    StoredZip patched = stored;
    for (const std::size_t at : patched.size_fields) {
      patched.bytes[at + 3] = 0xFF;
    }
    WriteBytes(dir_ / "claims.zip", patched.bytes);
    cases.push_back({"claims 4 GiB", dir_ / "claims.zip", 0, "", "complete"});
  }
  {  // A member shorter than its records.
    fs::resize_file(board / "CONFIG.RA", 3000);
    Shell(Tree(), "tar czf ../short.tgz RA");
    board::SampleBoard().WriteTo(board);
    cases.push_back({"short member", dir_ / "short.tgz", 100,
                     "!/RA/CONFIG.RA: file is shorter than its records (3000 of 3186 bytes)\n",
                     "stopped"});
  }
  {  // A truncated compressed tar: the files after the cut are not there.
    Shell(
        Tree(),
        "tar czf ../whole.tgz RA/CONFIG.RA RA/MESSAGES.RA RA/FILES.RA RA/PROTOCOL.RA RA/EVENTS.RA");
    std::vector<std::uint8_t> bytes = ReadFileBytes(dir_ / "whole.tgz");
    bytes.resize(bytes.size() * 3 / 4);
    WriteBytes(dir_ / "truncated.tgz", bytes);
    cases.push_back({"truncated", dir_ / "truncated.tgz", 3, ": ", "unreadable"});
  }
  {  // An archive of no board.
    Shell(dir_.path(), "zip -q noboard.zip reference/EVENTS.RA");
    cases.push_back(
        {"no board", dir_ / "noboard.zip", 3, ": no CONFIG.RA at or below it\n", "no_board"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Work() / "out");
    const ProgramResult result = Run({"-q", "--output-dir", "out", c.archive.string()});
    EXPECT_EQ(result.exit_code, c.exit_code) << result.errors;
    const std::string prefix = "quillmark: " + c.archive.string() + c.stop_line;
    if (c.stop_line.empty()) {
      EXPECT_EQ(result.errors, "");
    } else if (c.stop_line.back() == '\n') {
      EXPECT_EQ(result.errors, prefix);
    } else {
      EXPECT_TRUE(result.errors.starts_with(prefix)) << result.errors;
      EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << result.errors;
    }
    EXPECT_NE(Index().find(R"("status":")" + c.status + "\""), std::string::npos) << Index();
  }
}

// A name with control bytes is shown escaped on standard error; the report
// keeps its bytes.
TEST_F(ArchiveTest, AMemberNameWithControlBytesIsShownEscaped) {
  if (!HasTool("zip")) {
    GTEST_SKIP() << "needs zip";
  }
  const fs::path board = AddBoard("b\x1b]0;x\a");
  fs::remove(board / "EVENTS.RA");
  const fs::path archive = dir_ / "hostile.zip";
  ASSERT_TRUE(Shell(Tree(), "zip -qr '" + archive.string() + "' ."));
  const ProgramResult result = Run({"-q", "-o", "h.txt", archive.string()});
  EXPECT_EQ(result.exit_code, 5);
  EXPECT_EQ(result.errors, "quillmark: " + archive.string() +
                               "!/b\\e]0;x\\a/EVENTS.RA: No such file or directory\n");
  EXPECT_NE(ReadFileText(Work() / "h.txt").find(archive.string() + "!/b\x1b]0;x\a\r\n"),
            std::string::npos);
}

// Where the archive is a stream, the bytes unpacked for it are capped: the
// pass stops there and says so.
TEST(ArchiveReading, AStreamIsUnpackedOnlyToTheCap) {
  testing::TempDir dir;
  if (!HasTool("tar") || !HasTool("gzip")) {
    GTEST_SKIP() << "needs tar and gzip";
  }
  fs::create_directories(dir / "t" / "RA");
  std::ofstream(dir / "t" / "big") << std::string(3 << 20, 'x');
  board::SampleBoard().WriteTo(dir / "t" / "RA");
  ASSERT_TRUE(Shell(dir / "t", "tar czf ../big.tgz big RA"));
  const std::vector<std::uint8_t> bytes = ReadFileBytes(dir / "big.tgz");
  const std::vector<ArchiveWant> wants = {{"CONFIG.RA", 3186}};
  ArchiveLimits limits;
  limits.unpacked_bytes = std::uint64_t{1} << 20;
  const ArchiveCatalog capped = ReadArchiveBytes(bytes, wants, limits);
  EXPECT_EQ(capped.failure,
            "stopped after unpacking 1048576 bytes, the most one archive may unpack");
  EXPECT_TRUE(capped.boards.empty());
  limits.unpacked_bytes = std::uint64_t{8} << 20;
  const ArchiveCatalog whole = ReadArchiveBytes(bytes, wants, limits);
  EXPECT_EQ(whole.failure, "");
  EXPECT_EQ(whole.boards, std::set<std::string>{"RA"});
  EXPECT_EQ(whole.files.at(ArchiveFileKey("RA", "Config.Ra")).bytes.size(), 3186u);
}

// An archive's signature is told by its bytes, whatever its name.
TEST(ArchiveReading, SignaturesTellArchives) {
  const auto bytes = [](std::string_view text, std::size_t at = 0) {
    std::vector<std::uint8_t> head(at, 0);
    head.insert(head.end(), text.begin(), text.end());
    return head;
  };
  using namespace std::string_view_literals;
  for (const auto& head :
       {bytes("PK\x03\x04"sv), bytes("7z\xBC\xAF\x27\x1C"sv), bytes("\x1F\x8B"sv), bytes("BZh9"sv),
        bytes("\xFD"
              "7zXZ\x00"sv),
        bytes("070701"sv), bytes("ustar", 257), bytes("CD001", 32769), bytes("\x20\x00-lh0-"sv)}) {
    EXPECT_TRUE(LooksLikeArchive(head));
  }
  for (const auto& head : {bytes(""), bytes("PK"), bytes("plain text\r\n"), bytes("ustar", 256)}) {
    EXPECT_FALSE(LooksLikeArchive(head));
  }
}

}  // namespace
}  // namespace quillmark
