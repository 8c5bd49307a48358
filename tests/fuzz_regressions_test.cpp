// The fuzzer's inputs under the ordinary test build: every committed
// regression input in fuzz/regressions and every seed run through the same
// whole-report checks as in the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_case.h"
#include "fuzz_seeds.h"
#include "program_runner.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

fs::path RegressionDirectory() {
  return fs::path(__FILE__).parent_path().parent_path() / "fuzz" / "regressions";
}

TEST(FuzzRegressions, EveryCommittedInputPassesTheChecks) {
  const fs::path directory = RegressionDirectory();
  ASSERT_TRUE(fs::is_directory(directory)) << directory;
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
      inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (const fs::path& input : inputs) {
    const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(input);
    EXPECT_EQ(fuzzing::RunAndCheck(bytes), "") << input.filename();
  }
}

TEST(FuzzSeeds, EverySeedPassesTheChecksAndDecodesToItself) {
  const std::vector<fuzzing::NamedCase> seeds = fuzzing::SeedCases();
  ASSERT_GE(seeds.size(), 10u);
  for (const fuzzing::NamedCase& seed : seeds) {
    const std::vector<std::uint8_t> bytes = fuzzing::EncodeCase(seed.c);
    EXPECT_EQ(fuzzing::EncodeCase(fuzzing::DecodeCase(bytes)), bytes) << seed.name;
    EXPECT_EQ(fuzzing::RunAndCheck(bytes), "") << seed.name;
  }
}

// The fault seeds' faults are placed from the clean run's operations, so
// each one hits: a seed whose fault lies past the run's last operation is a
// clean run made twice.
TEST(FuzzSeeds, TheSampleSeedsCompleteAndTheShortAndFaultedOnesStop) {
  for (const fuzzing::NamedCase& seed : fuzzing::SeedCases()) {
    const fuzzing::FuzzOutcome run = fuzzing::RunCase(seed.c);
    if (seed.name == "sample" || seed.name == "sample-desqview-shell" || seed.name == "panels" ||
        seed.name == "sample-screen-error") {
      EXPECT_EQ(run.outcome.exit_code, 0) << seed.name << "\n" << run.screen;
      if (seed.c.fault) {
        fuzzing::FuzzCase clean = seed.c;
        clean.fault.reset();
        EXPECT_GT(run.screen_writes, seed.c.fault->index) << seed.name;
        EXPECT_LT(run.screen.size(), fuzzing::RunCase(clean).screen.size()) << seed.name;
      }
    } else if (seed.name == "sample-disk-full") {
      EXPECT_EQ(run.outcome.exit_code, io_error::DiskFull) << seed.name;
    } else if (seed.name == "sample-read-error") {
      EXPECT_EQ(run.outcome.exit_code, io_error::GeneralFailure) << seed.name;
    } else if (seed.name.ends_with("-short-CONFIG.RA") || seed.name.starts_with("sample-short-")) {
      EXPECT_EQ(run.outcome.exit_code, 100) << seed.name;
    } else if (seed.name == "sample-without-CONFIG.RA") {
      EXPECT_EQ(run.outcome.exit_code, 3) << seed.name;
    }
  }
}

TEST(FuzzSeeds, PanelRunsLeaveTheStopOnTheFinalScreen) {
  for (const fuzzing::NamedCase& seed : fuzzing::SeedCases()) {
    if (!seed.c.panels) {
      continue;
    }
    const fuzzing::FuzzOutcome run = fuzzing::RunCase(seed.c);
    EXPECT_EQ(run.device_problems, "") << seed.name;
    EXPECT_GT(run.screen_writes, 10u) << seed.name;
    if (seed.name == "panels-without-MESSAGES.RA") {
      EXPECT_EQ(run.outcome.exit_code, 7);
      ASSERT_TRUE(run.final_screen.has_value());
      EXPECT_TRUE(fuzzing::ScreenShowsFatalStop(*run.final_screen, 7));
      EXPECT_EQ(run.last_line, "");
    } else if (seed.name == "panels-short-CONFIG.RA") {
      EXPECT_EQ(run.outcome.exit_code, 100);
      EXPECT_TRUE(fuzzing::detail::IsRuntimeErrorLine(run.last_line, 100)) << run.last_line;
    } else if (seed.name == "panels") {
      EXPECT_EQ(run.outcome.exit_code, 0);
      EXPECT_FALSE(run.final_screen.has_value());
    }
  }
}

// A second run of an input draws only the frames that the first did not
// show alike: none for the JSON run of a panel case, and from the first
// frame that differs on for the clean run of a stopped one.
TEST(FuzzSeeds, ASecondRunDrawsOnlyTheFramesTheFirstDidNotShow) {
  for (const fuzzing::NamedCase& seed : fuzzing::SeedCases()) {
    if (seed.name != "panels") {
      continue;
    }
    const fuzzing::FuzzOutcome text = fuzzing::RunCase(seed.c);
    EXPECT_EQ(text.frames_drawn, text.frames.size());
    const fuzzing::FuzzOutcome json = fuzzing::RunCase(seed.c, ReportFormat::Json, nullptr, &text);
    EXPECT_EQ(json.frames_drawn, 0u);
    EXPECT_EQ(json.frames.size(), text.frames.size());

    fuzzing::FuzzCase stopped = seed.c;
    stopped.files[fuzzing::Files].reset();
    const fuzzing::FuzzOutcome first = fuzzing::RunCase(stopped);
    const fuzzing::FuzzOutcome second =
        fuzzing::RunCase(seed.c, ReportFormat::Text, nullptr, &first);
    std::size_t alike = 0;
    while (alike < first.frames.size() &&
           fuzzing::detail::SameCells(first.frames[alike], second.frames[alike])) {
      ++alike;
    }
    ASSERT_GT(alike, 0u);
    ASSERT_LT(alike, first.frames.size());
    EXPECT_EQ(second.frames_drawn, second.frames.size() - alike);
    EXPECT_EQ(second.device_problems, "");
  }
}

TEST(FuzzInput, ShortAndEmptyInputsAreWholeRuns) {
  EXPECT_EQ(fuzzing::RunAndCheck({}), "");
  const std::uint8_t header_only[fuzzing::kHeaderSize] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(fuzzing::RunAndCheck(header_only), "");
  // Five empty files: CONFIG.RA is there but too short.
  std::string joined(fuzzing::kHeaderSize, '\0');
  for (int i = 0; i < 5; ++i) {
    joined += fuzzing::kPartSeparator;
  }
  const std::vector<std::uint8_t> empty_files(joined.begin(), joined.end());
  const fuzzing::FuzzOutcome run = fuzzing::RunCase(fuzzing::DecodeCase(empty_files));
  EXPECT_EQ(run.outcome.exit_code, 100);
}

// The fuzz checks' JSON reader: strict, and its document found by key.
TEST(FuzzJsonReader, ReadsStrictJsonAndFindsValuesByKey) {
  struct Case {
    std::string_view text;
    bool accepted;
  } const cases[] = {
      {R"({"a": [1, {"b": "x\"y"}, []], "c": {}, "d": null})", true},
      {R"({"a": 1, "a": 2})", false},
      {R"([1, 2,])", false},
      {"[\"\xC3\"]", false},
      {R"({"a": 01})", false},
      {R"("\u00e9")", false},
      {R"([true, false, -1.5e3])", true},
  };
  for (const Case& c : cases) {
    fuzzing::JsonDocument document;
    fuzzing::StrictJsonReader reader(c.text);
    EXPECT_EQ(reader.Read(document), c.accepted) << c.text << " " << reader.error();
  }
  fuzzing::JsonDocument document;
  fuzzing::StrictJsonReader reader(R"({"a": [1, {"b": "x\"y", "k\u0041": true}], "c": {"d": 2}})");
  ASSERT_TRUE(reader.Read(document)) << reader.error();
  const fuzzing::Json* a = document.Find("a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->count, 2u);
  const fuzzing::Json& object = document.Item(*a, 1);
  ASSERT_NE(object.Find("b"), nullptr);
  EXPECT_EQ(object.Find("b")->text, "x\"y");
  ASSERT_NE(object.Find("kA"), nullptr);
  EXPECT_TRUE(object.Find("kA")->boolean);
  EXPECT_EQ(document.Item(*a, 0).text, "1");
  ASSERT_NE(document.Find("c"), nullptr);
  EXPECT_EQ(document.Find("c")->Find("d")->text, "2");
  EXPECT_EQ(document.Find("e"), nullptr);
}

// The reader takes plain string bytes and spaces eight at a time: a byte
// that needs a look is found wherever it falls in the eight, and the text
// around it is kept whole.
TEST(FuzzJsonReader, FindsEveryByteThatNeedsALookWhereverItLies) {
  struct Case {
    std::string_view inserted;
    bool accepted;
    std::string_view decoded;  // what the inserted bytes read as
  } const cases[] = {
      {"\x01", false, ""},
      {"\x1F", false, ""},
      {"\xFF", false, ""},
      {"\x7F", true, "\x7F"},
      {"\xC3\xA9", true, "\xC3\xA9"},
      {"\\n", true, "\n"},
      {"\\\"", true, "\""},
      {"~", true, "~"},
  };
  for (const Case& c : cases) {
    for (std::size_t before = 0; before <= 17; ++before) {
      const std::string head(before, 'a');
      const std::string tail(17 - before, 'b');
      const std::string spaces(before, ' ');
      const std::string text = "{" + spaces + "\"k\":" + spaces + "\t[\n" + spaces + "\"" + head +
                               std::string(c.inserted) + tail + "\"" + spaces + "]}";
      fuzzing::JsonDocument document;
      fuzzing::StrictJsonReader reader(text);
      ASSERT_EQ(reader.Read(document), c.accepted) << text << " " << reader.error();
      if (c.accepted) {
        const fuzzing::Json* list = document.Find("k");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count, 1u);
        EXPECT_EQ(document.Item(*list, 0).text, head + std::string(c.decoded) + tail);
      }
    }
  }
}

}  // namespace
}  // namespace quillmark
