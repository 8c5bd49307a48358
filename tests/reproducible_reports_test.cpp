// Reports that diff: the real binary with SOURCE_DATE_EPOCH and
// --no-environment gives the same bytes on every run in every format, and a
// malformed SOURCE_DATE_EPOCH ends the run before anything is written. The
// format options choose one format each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boards/board_builder.h"
#include "driver/command_line.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::RunProgram;
using testing::TempDir;

// The empty entry is the default text format. Each entry is the start of an argument list, which
// the tests copy and extend with their own options.
const std::vector<std::vector<std::string>> kFormats = {{}, {"--json"}, {"--html"}, {"--utf8"}};

// Gives the command as typed, for failure messages: {"--json"} becomes "quillmark --json". Words
// are not quoted, so an argument with a space in it reads as two.
std::string Joined(const std::vector<std::string>& words) {
  std::string text = "quillmark";
  for (const std::string& word : words) {
    text += " " + word;
  }
  return text;
}

// Gives each test a fresh directory with the sample board in "board" and an empty "work" to run
// in. Relative output names land in "work", so a test can tell exactly what a run left there.
class ReproducibleReports : public ::testing::Test {
 protected:
  void SetUp() override {
    board::SampleBoard().WriteTo(dir_ / "board");
    fs::create_directories(dir_ / "work");
  }
  // The report the run writes to `name`, with `extra` in the environment.
  std::string Report(std::vector<std::string> args, const std::string& name,
                     const std::vector<std::string>& extra) {
    args.insert(args.end(), {"-q", "-o", name, (dir_ / "board").string()});
    std::vector<std::string> environment = extra;
    environment.push_back("PATH=/usr/bin:/bin");
    const ProgramResult result =
        RunProgram(testing::QuillmarkBinary(), args, environment, dir_ / "work", 30);
    // An EXPECT, because gtest's ASSERT macros return void and cannot be used in a function that
    // returns a string. After a failed run the file is still read, and its text goes back to the
    // caller.
    EXPECT_EQ(result.exit_code, 0) << Joined(args) << result.errors;
    return testing::ReadFileText(dir_ / "work" / name);
  }

  TempDir dir_;
};

// The two runs differ in their RUN_NUMBER and in the name of their output, so equal bytes show
// that neither gets into the report.
TEST_F(ReproducibleReports, TwoRunsGiveIdenticalBytesInEveryFormat) {
  for (const std::vector<std::string>& format : kFormats) {
    std::vector<std::string> args = format;
    args.push_back("--no-environment");
    const std::string first =
        Report(args, "first", {"SOURCE_DATE_EPOCH=1700000000", "RUN_NUMBER=1"});
    const std::string second =
        Report(args, "second", {"SOURCE_DATE_EPOCH=1700000000", "RUN_NUMBER=2"});
    // Two empty reports would also be equal, so emptiness is ruled out first.
    EXPECT_FALSE(first.empty()) << Joined(format);
    EXPECT_EQ(first, second) << Joined(format);
    // A report that listed variable names without their values would pass the comparison above, so
    // the name is looked for as well.
    EXPECT_EQ(first.find("RUN_NUMBER"), std::string::npos) << Joined(format);
    // Without them, the environment shows the run.
    const std::string shown = Report(format, "shown", {"RUN_NUMBER=3"});
    EXPECT_NE(shown.find("RUN_NUMBER=3"), std::string::npos) << Joined(format);
  }
}

TEST_F(ReproducibleReports, AMalformedSourceDateEpochEndsTheRunBeforeAnythingIsWritten) {
  // An empty value, a word, a fraction, a lone sign, a trailing space and a number too large for
  // 64 bits.
  for (const std::string value : {"", "soon", "1.5", "-", "1700000000 ", "99999999999999999999"}) {
    for (std::vector<std::string> args : kFormats) {
      // With "-o -" the report goes to standard output, so the empty output expected below means
      // that no part of it was written.
      args.insert(args.end(), {"-o", "-", (dir_ / "board").string()});
      const ProgramResult result = RunProgram(testing::QuillmarkBinary(), args,
                                              {"SOURCE_DATE_EPOCH=" + value}, dir_ / "work", 30);
      const std::string what = "SOURCE_DATE_EPOCH='" + value + "' " + Joined(args);
      EXPECT_EQ(result.exit_code, 64) << what;
      EXPECT_EQ(result.output, "") << what;
      EXPECT_EQ(result.errors, "quillmark: SOURCE_DATE_EPOCH: '" + value +
                                   "' is not a count of seconds since 1970-01-01 00:00:00 UTC\n")
          << what;
    }
    // With no "-o" and no directory argument, the board comes from RA and the report would go to
    // its default name in "work". That directory is shared by all the values and must still be
    // empty after each.
    const ProgramResult result = RunProgram(
        testing::QuillmarkBinary(), {"--html"},
        {"SOURCE_DATE_EPOCH=" + value, "RA=" + (dir_ / "board").string()}, dir_ / "work", 30);
    EXPECT_EQ(result.exit_code, 64);
    EXPECT_TRUE(fs::is_empty(dir_ / "work")) << value;
  }
}

// The argument views point into `words`, which has to stay alive while they are used; the callers'
// tables do.
CommandLine Parse(const std::vector<std::string>& words) {
  const std::vector<std::string_view> arguments(words.begin(), words.end());
  return ParseCommandLine(arguments);
}

TEST(FormatOptions, EachChoosesItsFormatAndItsReportsName) {
  const struct {
    std::vector<std::string> args;
    ReportFormat format;
    std::string_view name;
    bool no_environment;
  } cases[] = {
      {{}, ReportFormat::Text, "RACONFIG.TXT", false},
      {{"--json"}, ReportFormat::Json, "RACONFIG.JSON", false},
      {{"--html", "--no-environment"}, ReportFormat::Html, "RACONFIG.HTML", true},
      {{"--utf8", "--utf8"}, ReportFormat::Utf8, "RACONFIG.TXT", false},
      {{"--no-environment", "--json"}, ReportFormat::Json, "RACONFIG.JSON", true},
      // One page on standard output, or a page each below a directory.
      {{"--html", "-o", "-", "a"}, ReportFormat::Html, "RACONFIG.HTML", false},
      {{"--html", "--output-dir", "o", "a", "b"}, ReportFormat::Html, "RACONFIG.HTML", false},
      {{"--html", "-r", "--output-dir", "o", "a"}, ReportFormat::Html, "RACONFIG.HTML", false},
      // UTF-8 text reports follow one another as text reports do.
      {{"--utf8", "-o", "-", "a", "b"}, ReportFormat::Utf8, "RACONFIG.TXT", false},
  };
  for (const auto& c : cases) {
    const CommandLine line = Parse(c.args);
    // An ASSERT, since the options mean nothing when the line was not taken as a report. It ends
    // the whole test, so later cases are not tried.
    ASSERT_EQ(line.action, CommandAction::Report) << Joined(c.args) << ": " << line.error;
    EXPECT_EQ(line.options.format, c.format) << Joined(c.args);
    EXPECT_EQ(DefaultReportName(line.options.format), c.name) << Joined(c.args);
    EXPECT_EQ(line.options.no_environment, c.no_environment) << Joined(c.args);
  }
}

}  // namespace
}  // namespace quillmark
