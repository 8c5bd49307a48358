// The real binary writing its JSON report to standard output, or failing to
// create the report's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board_run.h"
#include "boards/board_builder.h"
#include "program_runner.h"

namespace quillmark {
namespace {

// Runs the built program against a board on disk and checks its exit code, both of its output
// streams and the files it leaves in the working directory. A test first writes the board through
// the shared fixture member and then calls Run, which passes the board's directory in an RA= entry
// and does not write a board itself.
class JsonReportRun : public ::testing::Test {
 protected:
  testing::BoardRun board_run_;
  testing::ProgramResult Run(const std::vector<std::string>& args) {
    return testing::RunProgram(testing::QuillmarkBinary(), args,
                               {"RA=" + board_run_.BoardDir().string()}, board_run_.WorkDir(), 20);
  }
};

// JSON on standard output is JSON Lines for one board too: one compact
// document on one line, ended by LF, so that a line reader takes it.
TEST_F(JsonReportRun, ToStandardOutputWithTheProgressOnStandardError) {
  board_run_.Write(board::SampleBoard());
  const testing::ProgramResult result = Run({"--json", "-o", "-"});
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_TRUE(result.output.starts_with("{\"generator\":\"Quillmark 1.00\",\"format_version\":3,"))
      << result.output.substr(0, 200);
  EXPECT_TRUE(result.output.ends_with("}\n"));
  EXPECT_EQ(result.output.find('\n'), result.output.size() - 1);
  EXPECT_EQ(result.output.find('\r'), std::string::npos);
  EXPECT_NE(result.errors.find(" Processing Started At "), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find(" Processing Completed At "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(board_run_.WorkDir() / "RACONFIG.JSON"));
  EXPECT_FALSE(std::filesystem::exists(board_run_.WorkDir() / "RACONFIG.TXT"));
}

#if !defined(_WIN32)
// The stamps under TZ offsets beyond today's zones, of a day or more, or
// with seconds: always a valid RFC 3339 time, in UTC where the offset is
// not one RFC 3339 writes.
TEST_F(JsonReportRun, StampsAreValidUnderEveryPosixOffset) {
  board_run_.Write(board::SampleBoard());
  struct Case {
    const char* tz;
    const char* offset;  // the stamp's ending
  };
  const Case cases[] = {{"ABC-15", "+15:00\""},  {"ABC+20", "-20:00\""},  {"ABC-23:59", "+23:59\""},
                        {"ABC-24", "Z\""},       {"ABC+24:59:59", "Z\""}, {"ABC-1:30:15", "Z\""},
                        {"ABC-1:30", "+01:30\""}};
  for (const Case& c : cases) {
    const testing::ProgramResult result =
        testing::RunProgram(testing::QuillmarkBinary(), {"--json", "-o", "-"},
                            {"RA=" + board_run_.BoardDir().string(), std::string("TZ=") + c.tz},
                            board_run_.WorkDir(), 20);
    EXPECT_EQ(result.exit_code, 0) << c.tz << result.errors;
    for (const char* stamp : {"\"started\":\"", "\"completed\":\""}) {
      const std::size_t at = result.output.find(stamp);
      ASSERT_NE(at, std::string::npos) << c.tz;
      // "YYYY-MM-DDTHH:MM:SS" and the offset.
      const std::string value = result.output.substr(at + std::string_view(stamp).size(), 19);
      EXPECT_EQ(result.output.substr(at + std::string_view(stamp).size() + 19,
                                     std::string_view(c.offset).size()),
                c.offset)
          << c.tz << " " << value;
    }
  }
}
#endif

TEST_F(JsonReportRun, AnOutputThatCannotBeCreatedEndsWithExitCodeOne) {
  board_run_.Write(board::SampleBoard());
  // The parent directory does not exist, so creating the file fails whatever rights the user has.
  const std::filesystem::path missing = board_run_.WorkDir() / "no-such-directory" / "report.json";
  const testing::ProgramResult result = Run({"--json", "-o", missing.string()});
  EXPECT_EQ(result.exit_code, 1) << result.output << result.errors;
  EXPECT_FALSE(result.timed_out);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(board_run_.WorkDir() / "RACONFIG.JSON"));
  EXPECT_NE(result.output.find("Unable To Open Output file"), std::string::npos) << result.output;
  // A failed file must not make the JSON fall back to standard output.
  EXPECT_EQ(result.output.find("\"generator\""), std::string::npos);
}

}  // namespace
}  // namespace quillmark
