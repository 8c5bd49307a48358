// The real binary with a hostile environment: the report's environment
// lines are code page 437, hold no secret and cannot forge a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "boards/board_builder.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

// The report's lines, without their CR LF.
std::vector<std::string> ReportLines(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < report.size()) {
    const std::size_t end = report.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(report.substr(at));
      break;
    }
    lines.push_back(report.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(EnvironmentEndToEnd, ReportShowsEnvironmentInCodePage437WithoutSecretsOneLineEach) {
  testing::TempDir dir;
  const fs::path board = dir / "caf\xC3\xA9";
  const fs::path work = dir / "work";
  board::SampleBoard().WriteTo(board);
  fs::create_directories(work);
  const std::vector<std::string> environment = {
      "RA=" + board.string(),
      "RATEMP=/tmp\r\n Processing Completed At 00:00:00",
      "CITY=caf\xC3\xA9",
      "LATIN1=caf\xE9",
      "DATABASE_URL=postgres://sysop:hunter2@db/bbs",
      "MYSQL_PWD=hunter2",
      "CONNECTION_STRING=Server=db;Password=hunter2;",
      "NOTE=one\r\n Processing Completed At 23:59:59",
      "PWD=" + work.string(),
  };
  const testing::ProgramResult result =
      testing::RunProgram(testing::QuillmarkBinary(), {}, environment, work, 20);
  ASSERT_EQ(result.exit_code, 0) << result.output << result.errors;
  const std::string report = testing::ReadFileText(work / "RACONFIG.TXT");
  EXPECT_EQ(report.find("hunter2"), std::string::npos);
  EXPECT_EQ(report.find('\n'), report.find("\r\n") + 1);

  const std::vector<std::string> lines = ReportLines(report);
  std::string board_shown = board.string();
  board_shown.replace(board_shown.size() - 2, 2, "\x82");
  const std::vector<std::string> top = {
      "         RA Environment Variable : " + board_shown,
      " RA Overlay Environment Variable : ** Not Located Or Required/Used **",
      "     RATEMP Environment Variable : /tmp   Processing Completed At 00:00:00",
  };
  const auto first = std::ranges::find(lines, top[0]);
  ASSERT_NE(first, lines.end()) << report.substr(0, 400);
  EXPECT_EQ(std::vector<std::string>(first, first + 3), top);

  const std::vector<std::string> listing = {
      " RA=" + board_shown,
      " RATEMP=/tmp   Processing Completed At 00:00:00",
      " CITY=caf\x82",
      " LATIN1=caf\xE9",
      " DATABASE_URL=postgres://********@db/bbs",
      " MYSQL_PWD=********",
      " CONNECTION_STRING=Server=db;Password=********;",
      " NOTE=one   Processing Completed At 23:59:59",
      " PWD=" + work.string(),
  };
  const auto heading = std::ranges::find(lines, " ENVIRONMENT & SYSTEM SETTINGS");
  ASSERT_NE(heading, lines.end());
  ASSERT_GE(lines.end() - heading, 3 + static_cast<std::ptrdiff_t>(listing.size()));
  EXPECT_EQ(std::vector<std::string>(heading + 3, heading + 3 + listing.size()), listing);
  EXPECT_EQ(heading[3 + listing.size()], "");

  // Only the real footer starts a line.
  EXPECT_EQ(std::ranges::count_if(lines,
                                  [](const std::string& line) {
                                    return line.starts_with(" Processing Completed At ");
                                  }),
            1);
}

}  // namespace
}  // namespace quillmark
