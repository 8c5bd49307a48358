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

TEST_F(JsonReportRun, AnOutputThatCannotBeCreatedEndsWithExitCodeOne) {
  board_run_.Write(board::SampleBoard());
  const std::filesystem::path missing = board_run_.WorkDir() / "no-such-directory" / "report.json";
  const testing::ProgramResult result = Run({"--json", "-o", missing.string()});
  EXPECT_EQ(result.exit_code, 1) << result.output << result.errors;
  EXPECT_FALSE(result.timed_out);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(board_run_.WorkDir() / "RACONFIG.JSON"));
  EXPECT_NE(result.output.find("Unable To Open Output file"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("\"generator\""), std::string::npos);
}

}  // namespace
}  // namespace quillmark
