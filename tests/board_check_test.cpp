// The board check in process: over boards damaged at random, the report
// shows "Unknown (N)" exactly where the check lists a coded byte with no
// word or an index outside its table, and the check lists every text the
// report cuts; a check cut by a break, and the findings as data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "areas/event_fields.h"
#include "areas/file_area_fields.h"
#include "areas/message_area_fields.h"
#include "areas/protocol_fields.h"
#include "boards/board_builder.h"
#include "boards/maximal_board.h"
#include "config/config_fields.h"
#include "console/headless_console.h"
#include "driver/run_report.h"
#include "findings_check.h"
#include "json_check.h"
#include "memory_host.h"
#include "report/value.h"

namespace quillmark {
namespace {

using fuzzing::CheckedFinding;
using fuzzing::JsonDocument;
using fuzzing::ReadFindings;
using fuzzing::StrictJsonReader;

struct InProcessRun {
  RunOutcome outcome;
  std::string text;  // the report, or the check's findings
};

void AddBoard(testing::MemoryHost& host, board::Board& b) {
  host.SetEnvironment({"RA=C:\\BOARD"});
  host.AddFile("C:\\BOARD\\CONFIG.RA", b.config_bytes());
  host.AddFile("C:\\BOARD\\MESSAGES.RA", b.messages_bytes());
  host.AddFile("C:\\BOARD\\FILES.RA", b.files_bytes());
  host.AddFile("C:\\BOARD\\PROTOCOL.RA", b.protocols_bytes());
  host.AddFile("C:\\BOARD\\EVENTS.RA", b.events_bytes());
}

InProcessRun ReportOf(board::Board& b, ReportFormat format) {
  testing::MemoryHost host;
  AddBoard(host, b);
  HeadlessConsole console([](std::string_view) { return 0; });
  InProcessRun run;
  ReportOptions options;
  options.format = format;
  run.outcome = RunReport(host, console, options);
  run.text.assign(host.report().begin(), host.report().end());
  return run;
}

InProcessRun CheckOf(board::Board& b, ReportFormat format,
                     const std::function<void(testing::MemoryHost&)>& set_up = {}) {
  testing::MemoryHost host;
  AddBoard(host, b);
  if (set_up) {
    set_up(host);
  }
  HeadlessConsole console([](std::string_view) { return 0; });
  InProcessRun run;
  ReportOptions options;
  options.format = format;
  options.check = true;
  options.findings = &run.text;
  options.checked_board.line_name = "B";
  options.checked_board.board_path = "C:\\BOARD";
  run.outcome = RunReport(host, console, options);
  EXPECT_TRUE(host.report().empty()) << "a check writes no report";
  return run;
}

// The findings of one board's JSON line; a line that cannot be read fails.
std::vector<CheckedFinding> FindingsOf(const std::string& line) {
  std::vector<CheckedFinding> findings;
  bool stopped = false;
  EXPECT_TRUE(ReadFindings(line, findings, stopped)) << line;
  EXPECT_FALSE(stopped) << line;
  return findings;
}

std::size_t Occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The string fields a random board's damage may make too long, each with
// the record and key its finding names.
struct LongText {
  std::size_t which;  // 0 CONFIG.RA, 1 MESSAGES.RA, 2 FILES.RA, 3 PROTOCOL.RA, 4 EVENTS.RA
  StringField field;
  std::string key;
  // The record its finding names within CONFIG.RA: none for a labelled
  // value, the key's number for an ALT key.
  std::string config_record{};
};

const std::vector<LongText>& LongTexts() {
  static const std::vector<LongText> texts = {
      {0, config_field::FileListPath, "other_paths.file_list_path"},
      {0, config_field::DownloadStartTime, "modem_restrictions.download_start_time"},
      {0, config_field::AltFunctionKeys[3], "other_alt_function_keys.text", "4"},
      {1, message_area_field::MessageAreaName, "name"},
      {1, message_area_field::AreaOriginLine, "origin_line"},
      {2, file_area_field::FileAreaName, "name"},
      {2, file_area_field::FileAreaPath, "file_path"},
      {3, protocol_field::ProtocolName, "name"},
      {3, protocol_field::DownloadCommandLine, "download_command_line"},
      {4, event_field::EventTime, "time"},
  };
  return texts;
}

// Over many boards damaged at random (bytes anywhere, and length bytes past
// their fields): where the JSON report says {"unknown": N} the check has
// a finding of a byte with no word or an index outside its table, and
// nowhere else; the text report's "Unknown (N)" are as many; every text
// the report cuts (a length byte past its field, in a record the report
// shows) is a finding.
TEST(BoardCheckAgreesWithTheReport, OverRandomDamagedBoards) {
  std::mt19937 random(32);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    board::Board b = round % 2 == 0 ? board::SampleBoard() : board::MaximalBoard();
    std::vector<std::uint8_t>* files[] = {&b.config_bytes(), &b.messages_bytes(), &b.files_bytes(),
                                          &b.protocols_bytes(), &b.events_bytes()};
    for (std::vector<std::uint8_t>* file : files) {
      const int changes = static_cast<int>(random() % 40);
      for (int i = 0; i < changes; ++i) {
        (*file)[random() % file->size()] = static_cast<std::uint8_t>(random());
      }
    }
    // Texts made too long, in records the report shows.
    std::vector<std::string> cut;
    constexpr std::size_t kRecordSizes[] = {
        config_field::RecordSize, message_area_field::RecordSize, file_area_field::RecordSize,
        protocol_field::RecordSize, event_field::RecordSize};
    constexpr std::string_view kFiles[] = {"CONFIG.RA", "MESSAGES.RA", "FILES.RA", "PROTOCOL.RA",
                                           "EVENTS.RA"};
    constexpr std::size_t kRecords[] = {1, 5, 2, 1, 1};  // in use in both boards
    for (const LongText& text : LongTexts()) {
      if (random() % 3 != 0) {
        continue;
      }
      const std::size_t record = kRecords[text.which];
      std::vector<std::uint8_t>& bytes = *files[text.which];
      // An area without a name is not in use: the report shows none of it.
      const std::size_t name_at = (record - 1) * kRecordSizes[text.which];
      if ((text.which == 1 || text.which == 2) && bytes[name_at] == 0) {
        continue;
      }
      const std::size_t at = (record - 1) * kRecordSizes[text.which] + text.field.offset;
      bytes[at] = static_cast<std::uint8_t>(text.field.capacity + 1 + random() % 20);
      // The record stays in use: an area or a protocol with a name, an
      // event not deleted.
      if (text.which == 4) {
        bytes[(record - 1) * kRecordSizes[4] + event_field::EventStatus.offset] = 1;
      }
      cut.push_back(std::string(kFiles[text.which]) + "|" +
                    (text.which == 0 ? text.config_record : std::to_string(record)) + "|" +
                    text.key);
    }
    const InProcessRun json = ReportOf(b, ReportFormat::Json);
    const InProcessRun text = ReportOf(b, ReportFormat::Text);
    const InProcessRun check = CheckOf(b, ReportFormat::Json);
    ASSERT_EQ(json.outcome.exit_code, 0);
    ASSERT_EQ(check.outcome.exit_code, 0);
    JsonDocument report;
    StrictJsonReader reader(json.text);
    ASSERT_TRUE(reader.Read(report));
    std::vector<std::string> cut_findings;
    const std::vector<CheckedFinding> findings = FindingsOf(check.text);
    for (const CheckedFinding& finding : findings) {
      if (finding.kind == "past_capacity") {
        cut_findings.push_back(finding.place);
      }
    }
    const std::vector<std::string> unknown_findings = fuzzing::UnknownFindingPlaces(findings);
    EXPECT_EQ(fuzzing::UnknownPlaces(report.root()), unknown_findings);
    EXPECT_EQ(Occurrences(text.text, "Unknown ("), unknown_findings.size());
    for (const std::string& place : cut) {
      EXPECT_NE(std::find(cut_findings.begin(), cut_findings.end(), place), cut_findings.end())
          << place;
    }
    EXPECT_EQ(check.outcome.findings, findings.size());
  }
}

// A sound board has no findings, in either form.
TEST(BoardCheckInProcess, SoundBoardsHaveNoFindings) {
  for (board::Board b : {board::SampleBoard(), board::MaximalBoard()}) {
    const InProcessRun lines = CheckOf(b, ReportFormat::Text);
    EXPECT_EQ(lines.text, "");
    EXPECT_EQ(lines.outcome.findings, 0U);
    const InProcessRun json = CheckOf(b, ReportFormat::Json);
    EXPECT_EQ(json.text,
              "{\"board_path\":\"C:\\\\BOARD\",\"board_index\":1,\"format_version\":1,"
              "\"findings\":[],\"stop\":null}\n");
  }
}

// A break cuts the check: the board's JSON line has what was found and the
// stop; the run ends as a broken report does.
TEST(BoardCheckInProcess, ABreakCutsTheBoardsLine) {
  board::Board b = board::SampleBoard();
  b.MessageArea(1).Set(message_area_field::MailType, 9);
  const InProcessRun run =
      CheckOf(b, ReportFormat::Json, [](testing::MemoryHost& host) { host.BreakAtPoll(12); });
  EXPECT_EQ(run.outcome.exit_code, 255);
  EXPECT_NE(run.text.find("\"stop\":{\"file\":null,\"reason\":\"interrupted\"}}\n"),
            std::string::npos)
      << run.text;
}

// The data a finding needs is in the values: a time of day reads as one or
// not, and only where it means one.
TEST(BoardCheckInProcess, TimesOfDay) {
  const struct {
    std::string_view text;
    bool is_time;
  } cases[] = {
      {"0:00", true},   {"9:59", true},   {"09:05", true},  {"23:59", true}, {"24:00", false},
      {"9:60", false},  {"7:5", false},   {"12:3a", false}, {"1200", false}, {"1:000", false},
      {" 1:00", false}, {"", false},      {"::", false},    {"2:", false},   {"123:0", false},
      {"ab:cd", false}, {"-1:00", false}, {"19:00", true},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(IsTimeOfDay(test.text), test.is_time) << test.text;
  }
}

}  // namespace
}  // namespace quillmark
