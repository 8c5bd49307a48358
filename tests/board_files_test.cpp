// The four record files on disk, end to end: missing, one record short,
// longer than needed, a directory or a FIFO in their place, and their names
// in any case.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "board_run.h"
#include "boards/board_builder.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::BoardRun;
using testing::ProgramResult;
using testing::SameText;
using testing::TitlePosition;
using testing::WithoutFooter;

// "■" as the headless screen writes it.
#define SQUARE "\xE2\x96\xA0"

struct FileCase {
  const char* file;  // its name as the builder writes it
  std::size_t record_size;
  std::size_t record_count;
  int open_failure_code;
  const char* progress_lines;  // the section's screen lines
  const char* error_line;
  const char* runtime_site;  // the file's segment in the runtime-error line
  const char* title;
  // FILES.RA's heading is written before the file is opened; the others'
  // only after their file was read whole.
  bool heading_before_open;
};

const FileCase kFiles[] = {
    {"MESSAGES.RA", 128, 200, 7,
     " " SQUARE " - Messages/Message Areas\n " SQUARE " - Processing MESSAGES.RA\n",
     " " SQUARE " ERROR - Could Not Open MESSAGES.RA\n", "0004", " MESSAGES / MESSAGE AREAS",
     false},
    {"FILES.RA", 126, 200, 6, " " SQUARE " - Files/File Areas\n " SQUARE " - Processing FILES.RA\n",
     " " SQUARE " ERROR - Could Not Open FILES.RA\n", "0005", " FILES / FILE AREAS", true},
    {"PROTOCOL.RA", 550, 15, 5,
     " " SQUARE " - Files/External Protocols\n " SQUARE " - Processing PROTOCOL.RA\n",
     " " SQUARE " ERROR - Could Not Open PROTOCOL.RA\n", "0006", " FILES / EXTERNAL PROTOCOLS",
     false},
    {"EVENTS.RA", 19, 20, 5, " " SQUARE " - Events\n " SQUARE " - Processing EVENTS.RA\n",
     " " SQUARE " ERROR - Could Not Open EVENTS.RA\n", "0007", " EVENTS", false},
};

// What the report holds when `file` stops the run: everything the complete
// run wrote before the section's heading, and the heading itself when it is
// written before the file is opened.
std::string ReportUpToSection(const std::string& complete, const FileCase& file) {
  const std::size_t title = TitlePosition(complete, file.title);
  EXPECT_NE(title, std::string::npos) << file.title;
  std::size_t end = title;
  if (file.heading_before_open) {
    const std::string heading = std::string(file.title) + "\r\n " +
                                std::string(std::string_view(file.title).size() - 1, '=') +
                                "\r\n\r\n";
    EXPECT_EQ(complete.substr(title, heading.size()), heading);
    end += heading.size();
  }
  return complete.substr(0, end);
}

class BoardFilesTest : public ::testing::Test {
 protected:
  // Writes the sample board and keeps the report of a complete run on it.
  void SetUp() override {
    run_.Write(board::SampleBoard());
    const ProgramResult result = run_.Run();
    ASSERT_EQ(result.exit_code, 0) << result.output << result.errors;
    complete_ = run_.report();
    complete_output_ = result.output;
  }

  void ResizeFile(const FileCase& file, std::size_t size) {
    fs::resize_file(run_.BoardFile(file.file), size);
  }

  // The run stopped by the file's FatalStop: its screen lines, an empty
  // line and the error line end the output; the report ends before the
  // section (or after its heading).
  void ExpectOpenFailure(const FileCase& file, const std::string& what) {
    const ProgramResult result = run_.Run();
    EXPECT_FALSE(result.timed_out) << file.file << " " << what;
    EXPECT_EQ(result.exit_code, file.open_failure_code) << file.file << " " << what;
    EXPECT_TRUE(result.output.ends_with(std::string(file.progress_lines) + "\n" + file.error_line))
        << file.file << " " << what << "\n"
        << result.output;
    EXPECT_TRUE(SameText(run_.report(), ReportUpToSection(complete_, file)))
        << file.file << " " << what;
  }

  BoardRun run_;
  std::string complete_;
  std::string complete_output_;
};

TEST_F(BoardFilesTest, ProgressLinesComeInSectionOrder) {
  const std::string lines = " " SQUARE
                            " Processing CONFIG.RA\n"
                            " " SQUARE
                            " - Messages/Message Areas\n"
                            " " SQUARE
                            " - Processing MESSAGES.RA\n"
                            " " SQUARE
                            " - Messages/Global Options\n"
                            " " SQUARE
                            " - Messages/Default Combined Settings\n"
                            " " SQUARE
                            " - Files/File Areas\n"
                            " " SQUARE
                            " - Processing FILES.RA\n"
                            " " SQUARE
                            " - Files/Global Options\n"
                            " " SQUARE
                            " - Files/Internal Protocols\n"
                            " " SQUARE
                            " - Files/External Protocols\n"
                            " " SQUARE
                            " - Processing PROTOCOL.RA\n"
                            " " SQUARE
                            " - Events\n"
                            " " SQUARE
                            " - Processing EVENTS.RA\n"
                            " " SQUARE " - Modem/Setup\n";
  EXPECT_NE(complete_output_.find(lines), std::string::npos) << complete_output_;
}

TEST_F(BoardFilesTest, MissingFileStopsWithItsMessageAndCode) {
  for (const FileCase& file : kFiles) {
    run_.Write(board::SampleBoard());
    fs::remove(run_.BoardFile(file.file));
    ExpectOpenFailure(file, "missing");
    if (!file.heading_before_open) {
      EXPECT_EQ(TitlePosition(run_.report(), file.title), std::string::npos) << file.file;
    }
  }
}

TEST_F(BoardFilesTest, DirectoryInPlaceOfTheFileCannotBeOpened) {
  for (const FileCase& file : kFiles) {
    run_.Write(board::SampleBoard());
    fs::remove(run_.BoardFile(file.file));
    fs::create_directory(run_.BoardFile(file.file));
    ExpectOpenFailure(file, "directory");
  }
}

#ifndef _WIN32
TEST_F(BoardFilesTest, FifoInPlaceOfTheFileCannotBeOpenedAndNeverBlocks) {
  for (const FileCase& file : kFiles) {
    run_.Write(board::SampleBoard());
    fs::remove(run_.BoardFile(file.file));
    ASSERT_EQ(mkfifo(run_.BoardFile(file.file).c_str(), 0600), 0);
    ExpectOpenFailure(file, "fifo");
  }
}
#endif

// A file too short for its records stops the run with I/O error 100 before
// any area line; the report keeps what came before.
TEST_F(BoardFilesTest, ShortFileStopsWithErrorHundred) {
  struct Shortfall {
    const char* what;
    bool whole_record;  // one record short, else one byte short
    bool empty;
  };
  const Shortfall shortfalls[] = {
      {"one record short", true, false}, {"one byte short", false, false}, {"empty", false, true}};
  for (const FileCase& file : kFiles) {
    for (const Shortfall& shortfall : shortfalls) {
      run_.Write(board::SampleBoard());
      const std::size_t full = file.record_size * file.record_count;
      ResizeFile(file, shortfall.empty          ? 0
                       : shortfall.whole_record ? full - file.record_size
                                                : full - 1);
      const ProgramResult result = run_.Run();
      const std::string context = std::string(file.file) + " " + shortfall.what;
      EXPECT_EQ(result.exit_code, 100) << context;
      EXPECT_TRUE(result.output.ends_with(std::string(file.progress_lines) +
                                          "Runtime error 100 at " + file.runtime_site + ":0020.\n"))
          << context << "\n"
          << result.output;
      EXPECT_TRUE(SameText(run_.report(), ReportUpToSection(complete_, file))) << context;
    }
  }
}

TEST_F(BoardFilesTest, LongerFileGivesTheSameReport) {
  for (const FileCase& file : kFiles) {
    run_.Write(board::SampleBoard());
    const std::size_t full = file.record_size * file.record_count;
    std::vector<std::uint8_t> bytes(full + file.record_size + 7, 0xFF);
    const std::string exact = testing::ReadFileText(run_.BoardFile(file.file));
    std::copy(exact.begin(), exact.end(), bytes.begin());
    board::WriteFileBytes(run_.BoardFile(file.file), bytes);
    const ProgramResult result = run_.Run();
    EXPECT_EQ(result.exit_code, 0) << file.file << "\n" << result.output;
    EXPECT_TRUE(SameText(WithoutFooter(run_.report()), WithoutFooter(complete_))) << file.file;
  }
}

TEST_F(BoardFilesTest, FileNamesAreFoundInAnyCase) {
  struct Spelling {
    const char* what;
    board::FileNames names;
  };
  const Spelling spellings[] = {
      {"lower case", {"config.ra", "messages.ra", "files.ra", "protocol.ra", "events.ra"}},
      {"as the program builds them",
       {"Config.Ra", "Messages.Ra", "Files.Ra", "Protocol.Ra", "Events.Ra"}},
      {"mixed", {"cOnFiG.rA", "mEsSaGeS.Ra", "FiLeS.rA", "PROTOCOL.ra", "events.RA"}},
  };
  for (const Spelling& spelling : spellings) {
    run_.Write(board::SampleBoard(), spelling.names);
    const ProgramResult result = run_.Run();
    EXPECT_EQ(result.exit_code, 0) << spelling.what << "\n" << result.output;
    EXPECT_TRUE(SameText(WithoutFooter(run_.report()), WithoutFooter(complete_))) << spelling.what;
  }
}

// Of several spellings on disk, the one the program asks for wins. Where
// the file system ignores case (Windows) they are one file.
#ifndef _WIN32
TEST_F(BoardFilesTest, TheExactNameIsPreferred) {
  const board::FileNames exact{"Config.Ra", "Messages.Ra", "Files.Ra", "Protocol.Ra", "Events.Ra"};
  run_.Write(board::SampleBoard(), exact);
  board::Board decoy;
  board::FillSampleConfig(decoy);
  decoy.WriteTo(run_.BoardDir());  // upper-case names, every area unused
  const ProgramResult result = run_.Run();
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_TRUE(SameText(WithoutFooter(run_.report()), WithoutFooter(complete_)));
}
#endif

}  // namespace
}  // namespace quillmark
