// Whole reports of the four reference boards against the files in
// tests/golden/, byte for byte. Run with QUILLMARK_UPDATE_GOLDEN=1 to write
// the files from the program instead (see tests/golden/README.md); review
// the difference before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "boards/board_builder.h"
#include "boards/maximal_board.h"
#include "console/headless_console.h"
#include "driver/run_report.h"
#include "memory_host.h"
#include "program_runner.h"
#include "report_text.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

bool UpdatingGoldenFiles() {
  const char* update = std::getenv("QUILLMARK_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

using Normalise = std::string (*)(std::string_view report);

std::string AsItIs(std::string_view report) { return std::string(report); }

// Checks `report` against the golden file `name`, both passed through
// `normalise`, or writes the normalised report there when updating.
void ExpectGoldenFile(const std::string& name, const std::string& report,
                      Normalise normalise = AsItIs) {
  const fs::path path = fs::path(QUILLMARK_GOLDEN_DIR) / name;
  if (UpdatingGoldenFiles()) {
    const std::string text = normalise(report);
    board::WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    std::cout << "wrote " << path.string() << " (" << text.size() << " bytes)\n";
    return;
  }
  ASSERT_TRUE(fs::exists(path)) << path << " is missing; QUILLMARK_UPDATE_GOLDEN=1 writes it";
  EXPECT_TRUE(testing::SameText(normalise(report), normalise(testing::ReadFileText(path)))) << name;
}

struct ReferenceBoard {
  const char* golden_file;
  board::Board (*make)();
};

void PrintTo(const ReferenceBoard& board, std::ostream* out) { *out << board.golden_file; }

const ReferenceBoard kReferenceBoards[] = {
    {"sample.txt", board::SampleBoard},
    {"zero.txt", [] { return board::Board(0x00); }},
    {"ff.txt", [] { return board::Board(0xFF); }},
    {"maximal.txt", board::MaximalBoard},
};

// The whole run in memory, with everything the machine would add fixed: the
// clock, the environment block, the system version, no shell and no
// DESQview.
std::string InMemoryReport(board::Board board) {
  testing::MemoryHost host;
  host.SetEnvironment({"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS;C:\\BBS", "PROMPT=$p$g",
                       "RA=C:\\BOARD", "RAOVR=C:\\BOARD\\OVR", "RATEMP=D:\\TEMP"});
  host.SetDate({1994, 1, 5});
  host.SetTime({9, 5, 7, 0});
  host.SetSystemVersion({6, 22});
  host.AddFile("C:\\BOARD\\CONFIG.RA", board.config_bytes());
  host.AddFile("C:\\BOARD\\MESSAGES.RA", board.messages_bytes());
  host.AddFile("C:\\BOARD\\FILES.RA", board.files_bytes());
  host.AddFile("C:\\BOARD\\PROTOCOL.RA", board.protocols_bytes());
  host.AddFile("C:\\BOARD\\EVENTS.RA", board.events_bytes());
  std::string screen;
  HeadlessConsole console([&screen](std::string_view text) {
    screen += text;
    return 0;
  });
  EXPECT_EQ(RunReport(host, console).exit_code, 0) << screen;
  return {host.report().begin(), host.report().end()};
}

class GoldenReport : public ::testing::TestWithParam<ReferenceBoard> {};

TEST_P(GoldenReport, InMemoryRunGivesTheGoldenFile) {
  ExpectGoldenFile(GetParam().golden_file, InMemoryReport(GetParam().make()));
}

INSTANTIATE_TEST_SUITE_P(ReferenceBoards, GoldenReport, ::testing::ValuesIn(kReferenceBoards),
                         [](const ::testing::TestParamInfo<ReferenceBoard>& info) {
                           const std::string_view file = info.param.golden_file;
                           return std::string(file.substr(0, file.find('.')));
                         });

// The lines whose values come from the machine the program runs on: the
// time stamps and the kernel's version. Their values are replaced by a fixed
// placeholder, in the golden file as in the report, before the comparison.
std::string WithMachineValuesMasked(std::string_view report) {
  constexpr std::string_view kMachineLines[] = {" Processing Started At ",
                                                " Processing Completed At ", "  Dos Version : "};
  std::string masked;
  while (!report.empty()) {
    const std::size_t end = report.find("\r\n");
    const std::string_view line = report.substr(0, end);
    bool replaced = false;
    for (const std::string_view label : kMachineLines) {
      if (line.starts_with(label)) {
        masked.append(label).append("<this machine>");
        replaced = true;
      }
    }
    if (!replaced) {
      masked.append(line);
    }
    if (end == std::string_view::npos) {
      break;
    }
    masked.append("\r\n");
    report.remove_prefix(end + 2);
  }
  return masked;
}

#ifdef _WIN32
// The report without the environment section's strings whose names are not
// in `names`.
std::string WithoutStringsAdded(const std::string& report, std::vector<std::string> names) {
  const std::string heading = "\r\n ENVIRONMENT & SYSTEM SETTINGS\r\n";
  const std::size_t section = report.find(heading);
  if (section == std::string::npos) {
    return report;
  }
  std::size_t at = report.find("\r\n\r\n", section + heading.size()) + 4;
  std::string kept = report.substr(0, at);
  for (;;) {
    const std::size_t end = report.find("\r\n", at);
    const std::string line = report.substr(at, end - at);
    const std::string name = line.empty() ? "" : line.substr(1, line.find('=', 2) - 1);
    if (line.empty() || std::ranges::find(names, name) != names.end()) {
      kept += line + "\r\n";
    }
    if (line.empty() || end == std::string::npos) {
      kept += report.substr(end + 2);
      return kept;
    }
    at = end + 2;
  }
}
#endif

// The real binary on the sample board in a directory of its own, with only
// RA and two fixed strings in its environment. RA is relative, so no
// temporary path reaches the report.
TEST(GoldenReport, RealBinaryOnTheSampleBoard) {
  testing::TempDir dir;
  board::SampleBoard().WriteTo(dir / "board");
  const testing::ProgramResult result =
      testing::RunProgram(testing::QuillmarkBinary(), {},
                          {"RA=board", "COMSPEC=C:\\COMMAND.COM", "PROMPT=$p$g"}, dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.output << result.errors;
  const std::string report = testing::ReadFileText(dir / "RACONFIG.TXT");
  ASSERT_NE(report.find("\r\n Processing Completed At "), std::string::npos);
  ASSERT_NE(report.find("\r\n  Dos Version : "), std::string::npos);
#ifdef _WIN32
  // Wine adds its own strings to every process's environment; the report
  // must still be the Linux build's once they are left out.
  ExpectGoldenFile("sample-binary.txt", WithoutStringsAdded(report, {"RA", "COMSPEC", "PROMPT"}),
                   WithMachineValuesMasked);
#else
  ExpectGoldenFile("sample-binary.txt", report, WithMachineValuesMasked);
#endif
}

}  // namespace
}  // namespace quillmark
