// Hostile board files end to end with the real binary: special files in
// place of each input, a huge sparse CONFIG.RA, damaged length bytes, files a
// byte short or long, and strings full of control and non-ASCII bytes. The
// checks are exit codes and invariants against the report of the intact
// board, so they hold whatever each section prints.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boards/board_builder.h"
#include "fuzz_case.h"
#include "program_runner.h"
#include "report_text.h"
#include "string_fields.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::ReadFileText;
using testing::RunProgram;
using testing::TempDir;
using testing::WithoutFooter;

struct InputFile {
  const char* name;
  int fatal_code;
  const char* fatal_message;
};

constexpr InputFile kInputs[] = {
    {"CONFIG.RA", 3, "Failed To Locate File - Config.Ra"},
    {"MESSAGES.RA", 7, "Could Not Open MESSAGES.RA"},
    {"FILES.RA", 6, "Could Not Open FILES.RA"},
    {"PROTOCOL.RA", 5, "Could Not Open PROTOCOL.RA"},
    {"EVENTS.RA", 5, "Could Not Open EVENTS.RA"},
};

// The bytes of one input file of `board`.
std::vector<std::uint8_t>& FileBytes(board::Board& board, std::string_view name) {
  if (name == "CONFIG.RA") return board.config_bytes();
  if (name == "MESSAGES.RA") return board.messages_bytes();
  if (name == "FILES.RA") return board.files_bytes();
  if (name == "PROTOCOL.RA") return board.protocols_bytes();
  return board.events_bytes();
}

// Calls `visit` with every string field of every record of `board` and the
// record it lies in.
void ForEachStringField(board::Board& board,
                        const std::function<void(std::span<std::uint8_t>, StringField)>& visit) {
  for (const StringField field : testing::ConfigStringFields()) {
    visit(board.config_bytes(), field);
  }
  const auto records = [&](std::vector<std::uint8_t>& bytes, std::size_t size,
                           const std::vector<StringField>& fields) {
    for (std::size_t start = 0; start + size <= bytes.size(); start += size) {
      const std::span<std::uint8_t> record(bytes.data() + start, size);
      for (const StringField field : fields) {
        visit(record, field);
      }
    }
  };
  records(board.messages_bytes(), board::kMessageAreaRecordSize,
          testing::MessageAreaStringFields());
  records(board.files_bytes(), board::kFileAreaRecordSize, testing::FileAreaStringFields());
  records(board.protocols_bytes(), board::kProtocolRecordSize, testing::ProtocolStringFields());
  records(board.events_bytes(), board::kEventRecordSize, testing::EventStringFields());
}

std::string LastLine(std::string_view output) {
  if (!output.empty() && output.back() == '\n') {
    output.remove_suffix(1);
  }
  const std::size_t cut = output.rfind('\n');
  return std::string(cut == std::string_view::npos ? output : output.substr(cut + 1));
}

class HostileFilesTest : public ::testing::Test {
 protected:
  fs::path BoardDir() const { return dir_ / "board"; }
  fs::path WorkDir() const { return dir_ / "work"; }
  void SetUp() override { fs::create_directories(WorkDir()); }

  ProgramResult RunOnBoard(int timeout_seconds = 20) {
    return RunProgram(testing::QuillmarkBinary(), {}, {"RA=" + BoardDir().string()}, WorkDir(),
                      timeout_seconds);
  }
  std::string Report() const {
    const fs::path path = WorkDir() / "RACONFIG.TXT";
    return fs::exists(path) ? ReadFileText(path) : std::string();
  }
  // Writes `board`, runs it, and returns the report; the run must end
  // normally.
  std::string CompleteReport(board::Board& board) {
    fs::remove_all(BoardDir());
    board.WriteTo(BoardDir());
    const ProgramResult result = RunOnBoard();
    EXPECT_EQ(result.exit_code, 0) << result.output << result.errors;
    EXPECT_TRUE(result.errors.empty()) << result.errors;
    return Report();
  }
  // The report of the intact sample board, without its completion line.
  std::string SampleReport() {
    board::Board board = board::SampleBoard();
    return WithoutFooter(CompleteReport(board));
  }

  TempDir dir_;
};

// A directory, a FIFO, a dangling symlink and a symlink loop in place of
// each input: the file's own FatalStop, at once.
TEST_F(HostileFilesTest, SpecialFileInPlaceOfEachInputStopsWithItsCode) {
  const std::string reference = SampleReport();
  ASSERT_FALSE(reference.empty());
  const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> kinds = {
      {"a directory", [](const fs::path& path) { fs::create_directory(path); }},
      {"a FIFO", [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
      {"a dangling symlink",
       [](const fs::path& path) { fs::create_symlink(path.parent_path() / "GONE.RA", path); }},
      {"a symlink loop",
       [](const fs::path& path) {
         fs::create_symlink(path.parent_path() / "LOOP.RA", path);
         fs::create_symlink(path, path.parent_path() / "LOOP.RA");
       }},
  };
  for (const InputFile& input : kInputs) {
    for (const auto& [kind, make] : kinds) {
      const std::string what = std::string(input.name) + " is " + kind;
      fs::remove_all(BoardDir());
      board::SampleBoard().WriteTo(BoardDir());
      fs::remove(BoardDir() / "LOOP.RA");
      const fs::path path = BoardDir() / input.name;
      fs::remove(path);
      make(path);
      const auto start = std::chrono::steady_clock::now();
      const ProgramResult result = RunOnBoard(10);
      const auto elapsed = std::chrono::steady_clock::now() - start;
      ASSERT_FALSE(result.timed_out) << what;
      EXPECT_LT(elapsed, std::chrono::seconds(5)) << what;
      EXPECT_EQ(result.exit_code, input.fatal_code) << what << "\n" << result.output;
      EXPECT_TRUE(
          result.output.ends_with(std::string("\n\n \u25A0 ERROR - ") + input.fatal_message + "\n"))
          << what << "\n"
          << result.output;
      const std::string report = Report();
      EXPECT_TRUE(reference.starts_with(report)) << what << ": the report is not a prefix";
      EXPECT_TRUE(report.starts_with(fuzzing::kReportHeader)) << what;
    }
  }
}

// Only the first record of CONFIG.RA is read, however large the file is.
TEST_F(HostileFilesTest, HugeSparseConfigIsReadOnlyForItsFirstRecord) {
  const std::string reference = SampleReport();
  const fs::path config = BoardDir() / "CONFIG.RA";
  std::error_code error;
  fs::resize_file(config, (std::uintmax_t{4} << 30) + 1, error);
  if (error) {
    GTEST_SKIP() << "no room for a sparse 4 GiB file here: " << error.message();
  }
  const auto start = std::chrono::steady_clock::now();
  const ProgramResult result = RunOnBoard();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  fs::remove(config);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(WithoutFooter(Report()), reference);
  EXPECT_LT(elapsed, std::chrono::seconds(5));
  // Nothing like the file's size was ever held in memory.
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 1024L * 1024L) << "peak resident size " << usage.ru_maxrss << " KiB";
}

// A length byte of 255 in every string field shows no more than the field
// holds: the report is that of the same board with every length at its
// field's capacity, and nothing outside a record is read.
TEST_F(HostileFilesTest, EveryLengthByteAt255ShowsTheWholeFieldAndNoMore) {
  board::Board at_capacity = board::SampleBoard();
  ForEachStringField(at_capacity, [](std::span<std::uint8_t> record, StringField field) {
    record[field.offset] = static_cast<std::uint8_t>(field.capacity);
  });
  const std::string expected = WithoutFooter(CompleteReport(at_capacity));

  board::Board damaged = board::SampleBoard();
  std::size_t fields = 0;
  ForEachStringField(damaged, [&](std::span<std::uint8_t> record, StringField field) {
    record[field.offset] = 255;
    ++fields;
  });
  EXPECT_GT(fields, 1000u);
  const std::string report = CompleteReport(damaged);
  EXPECT_EQ(WithoutFooter(report), expected);
}

TEST_F(HostileFilesTest, EveryFileOneByteShortStopsWithError100) {
  const std::string reference = SampleReport();
  for (const InputFile& input : kInputs) {
    for (const std::size_t cut : {std::size_t{1}, std::size_t{0}}) {
      board::Board board = board::SampleBoard();
      std::vector<std::uint8_t>& bytes = FileBytes(board, input.name);
      bytes.resize(cut == 0 ? 0 : bytes.size() - cut);
      const std::string what =
          std::string(input.name) + " of " + std::to_string(bytes.size()) + " bytes";
      fs::remove_all(BoardDir());
      board.WriteTo(BoardDir());
      const ProgramResult result = RunOnBoard();
      ASSERT_FALSE(result.timed_out) << what;
      EXPECT_EQ(result.exit_code, 100) << what << "\n" << result.output;
      EXPECT_TRUE(fuzzing::detail::IsRuntimeErrorLine(LastLine(result.output), 100))
          << what << ": " << LastLine(result.output);
      const std::string report = Report();
      EXPECT_TRUE(reference.starts_with(report)) << what << ": the report is not a prefix";
      EXPECT_TRUE(report.starts_with(fuzzing::kReportHeader)) << what;
      EXPECT_TRUE(report.ends_with("\r\n")) << what;
    }
  }
}

TEST_F(HostileFilesTest, EveryFileOneByteLongGivesTheSameReport) {
  const std::string reference = SampleReport();
  for (const InputFile& input : kInputs) {
    board::Board board = board::SampleBoard();
    FileBytes(board, input.name).push_back(0xA5);
    const std::string what = std::string(input.name) + " one byte long";
    EXPECT_EQ(WithoutFooter(CompleteReport(board)), reference) << what;
  }
}

// Strings of control and non-ASCII bytes are written to the report as they
// are stored, but for NUL, written as a space. Each hostile board has a twin
// whose strings are letters and digits of the same lengths, mapped byte for
// byte onto the hostile bytes: the two reports must be the same but for
// exactly that mapping.
TEST_F(HostileFilesTest, ControlAndNonAsciiBytesInEveryStringReachTheReportAsStored) {
  constexpr std::string_view kTwinAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<std::uint8_t> hostile;
  for (int byte = 0x00; byte < 0x20; ++byte) hostile.push_back(static_cast<std::uint8_t>(byte));
  for (int byte = 0x7F; byte <= 0xFF; ++byte) hostile.push_back(static_cast<std::uint8_t>(byte));

  std::size_t covered = 0;
  for (std::size_t round = 0; covered < hostile.size(); ++round) {
    // This round's mapping: twin letter i stands for hostile byte
    // (round * alphabet + i) modulo the hostile set.
    std::array<int, 256> hostile_of{};
    hostile_of.fill(-1);
    for (std::size_t i = 0; i < kTwinAlphabet.size(); ++i) {
      hostile_of[static_cast<unsigned char>(kTwinAlphabet[i])] =
          hostile[(round * kTwinAlphabet.size() + i) % hostile.size()];
    }
    board::Board twin = board::SampleBoard();
    board::Board bad = board::SampleBoard();
    std::size_t position = 0;
    const auto fill = [&](board::Board& board, bool map) {
      position = 0;
      ForEachStringField(board, [&](std::span<std::uint8_t> record, StringField field) {
        record[field.offset] = static_cast<std::uint8_t>(field.capacity);
        for (std::size_t i = 0; i < field.capacity; ++i) {
          const auto letter =
              static_cast<unsigned char>(kTwinAlphabet[position++ % kTwinAlphabet.size()]);
          record[field.offset + 1 + i] =
              map ? static_cast<std::uint8_t>(hostile_of[letter]) : letter;
        }
      });
    };
    fill(twin, false);
    fill(bad, true);
    const std::string twin_report = WithoutFooter(CompleteReport(twin));
    fs::remove_all(BoardDir());
    bad.WriteTo(BoardDir());
    const ProgramResult result = RunOnBoard();
    ASSERT_EQ(result.exit_code, 0) << "round " << round;
    EXPECT_TRUE(fuzzing::detail::IsPlainUtf8(result.output))
        << "round " << round << ": the screen output carries control bytes";
    const std::string bad_report = WithoutFooter(Report());
    ASSERT_EQ(bad_report.size(), twin_report.size()) << "round " << round;
    std::size_t mapped = 0;
    for (std::size_t i = 0; i < bad_report.size(); ++i) {
      if (bad_report[i] == twin_report[i]) {
        continue;
      }
      // Every byte as stored, except NUL, which is written as a space.
      const int stored = hostile_of[static_cast<unsigned char>(twin_report[i])];
      const int expected = stored == 0 ? ' ' : stored;
      ASSERT_EQ(static_cast<unsigned char>(bad_report[i]), expected)
          << "round " << round << ": byte " << i << " of the report";
      ++mapped;
    }
    EXPECT_GT(mapped, 1000u) << "round " << round;
    covered += kTwinAlphabet.size();
  }
}

// Screen output is incidental: standard output on a full device, closed, or
// closed by its reader after ten bytes ends the progress lines, while the
// report is completed and the run exits 0 with nothing on standard error.
TEST_F(HostileFilesTest, ScreenThatCannotBeWrittenLeavesTheReportWhole) {
  const std::string reference = SampleReport();
  const struct {
    const char* redirect;  // of the program's standard output
    const char* pipe;      // what the group's output goes through
  } cases[] = {{">/dev/full", ""}, {">&-", ""}, {"", "| head -c 10 >/dev/null"}};
  for (const auto& c : cases) {
    const std::string redirect = std::string(c.redirect) + c.pipe;
    fs::remove(WorkDir() / "RACONFIG.TXT");
    // The status is the program's, also at the head of a pipe.
    const ProgramResult result = RunProgram(
        "/bin/sh",
        {"-c", std::string("{ env -u PWD \"$0\" ") + c.redirect + "; echo $? >status; } " + c.pipe,
         testing::QuillmarkBinary().string()},
        {"RA=" + BoardDir().string()}, WorkDir(), 20);
    ASSERT_FALSE(result.timed_out) << redirect;
    EXPECT_EQ(ReadFileText(WorkDir() / "status"), "0\n") << redirect << "\n" << result.errors;
    EXPECT_TRUE(WithoutFooter(Report()) == reference) << redirect;
    EXPECT_NE(Report().find(" Processing Completed At "), std::string::npos) << redirect;
    EXPECT_EQ(result.errors, "") << redirect;
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

std::optional<fs::path> FindValgrind() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t cut = rest.find(':');
    const fs::path candidate = fs::path(rest.substr(0, cut)) / "valgrind";
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  }
  return std::nullopt;
}

// A complete run under valgrind's memcheck: no memory error and no leak. Runs
// only on a build without sanitizers, which cannot run under valgrind.
TEST_F(HostileFilesTest, CompleteRunIsCleanUnderMemcheck) {
  if (kSanitizedBuild) {
    GTEST_SKIP() << "a sanitized build does not run under valgrind";
  }
#ifdef QUILLMARK_STATIC_PROGRAM
  // memcheck cannot follow the heap of a static program, and the static C
  // library's start-up looks uninitialised to it; tools/valgrind_check.sh
  // checks a dynamically linked build instead.
  GTEST_SKIP() << "the program is static; tools/valgrind_check.sh runs memcheck";
#endif
  const std::optional<fs::path> valgrind = FindValgrind();
  if (!valgrind) {
    GTEST_SKIP() << "valgrind is not installed";
  }
  board::SampleBoard().WriteTo(BoardDir());
  const ProgramResult result = RunProgram(
      *valgrind,
      {"--quiet", "--error-exitcode=99", "--leak-check=full",
       "--errors-for-leak-kinds=definite,indirect,possible", testing::QuillmarkBinary().string()},
      {"RA=" + BoardDir().string()}, WorkDir(), 110);
  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_TRUE(result.errors.empty()) << result.errors;
  EXPECT_NE(Report().rfind(" Processing Completed At "), std::string::npos);
}

}  // namespace
}  // namespace quillmark
