// The reports for people, in process: the UTF-8 text report against the
// text report over random boards, the encoding at the report writer's edge,
// the page's escaping, the reports without the environment, and the fixed
// moment of SOURCE_DATE_EPOCH.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "areas/message_area_fields.h"
#include "boards/board_builder.h"
#include "console/headless_console.h"
#include "cp437_text.h"
#include "driver/run_report.h"
#include "driver/time_stamp.h"
#include "memory_host.h"
#include "platform/host_wrapper.h"
#include "platform/utf8.h"
#include "report/report_writer.h"

namespace quillmark {
namespace {

using testing::Cp437ToUtf8;

// A host whose text files end their lines in CR LF, as Windows' do.
class WindowsStyleHost final : public HostWrapper {
 public:
  explicit WindowsStyleHost(Host& inner) : HostWrapper(inner) {}
  PathStyle HostPathStyle() const override { return PathStyle::Windows; }
};

ReportOptions Options(ReportFormat format, bool no_environment = false,
                      std::optional<FixedClock> clock = std::nullopt) {
  ReportOptions options;
  options.format = format;
  options.no_environment = no_environment;
  options.fixed_clock = clock;
  return options;
}

// One board's five files and an environment on a host that lives in memory. The constructor fills
// the host and each Report call is a full run over it, so one object can give several reports to
// compare.
struct BoardInMemory {
  testing::MemoryHost host;

  // The board in RA's directory, the first string of `environment`.
  explicit BoardInMemory(board::Board& board,
                         std::vector<std::string> environment = {"RA=C:\\BOARD"}) {
    // The first three characters, "RA=", are dropped, so "RA=C:\BOARD" gives "C:\BOARD\". The list
    // must not be empty and its first string must start with RA=, or the files land where the run
    // does not look. The copy is taken before the vector is moved into the host.
    const std::string dir = environment.front().substr(3) + "\\";
    host.AddFile(dir + "CONFIG.RA", board.config_bytes());
    host.AddFile(dir + "MESSAGES.RA", board.messages_bytes());
    host.AddFile(dir + "FILES.RA", board.files_bytes());
    host.AddFile(dir + "PROTOCOL.RA", board.protocols_bytes());
    host.AddFile(dir + "EVENTS.RA", board.events_bytes());
    host.SetEnvironment(std::move(environment));
    // Tests compare two reports whole, stamps included, so both runs have to see the same moment.
    host.SetDate({1994, 1, 25});
    host.SetTime({14, 30, 5, 0, 60});
  }
  std::string Report(ReportOptions options, Host* through = nullptr) {
    HeadlessConsole console([](std::string_view) { return 0; });
    const RunOutcome outcome = RunReport(through != nullptr ? *through : host, console, options);
    EXPECT_EQ(outcome.exit_code, 0);
    // Several calls share one host, and the comparisons hold only if the host's report is that of
    // the latest run alone. With `through` given, the text is still collected by this inner host.
    return {host.report().begin(), host.report().end()};
  }
  std::string Report(ReportFormat format) { return Report(Options(format)); }
};

// The text report's lines (split at CR LF), each through code page 437,
// joined by `line_end`.
std::string LinesInUnicode(std::string_view text_report, std::string_view line_end) {
  std::string unicode;
  for (std::size_t at = 0; at < text_report.size();) {
    // find gives npos when no CR LF is left; the minimum turns that into the end of the text, so a
    // last line without an end is still converted whole.
    const std::size_t end = std::min(text_report.find("\r\n", at), text_report.size());
    unicode += Cp437ToUtf8(text_report.substr(at, end - at));
    // A line end is written only for a CR LF that was there: "a\r\nb" gives a, line_end, b and
    // nothing after it.
    if (end < text_report.size()) {
      unicode += line_end;
    }
    at = end + 2;
  }
  return unicode;
}

// Every byte of every record random, or the sample board with random bytes
// put in: coded values without a word, control bytes and CR LF in texts.
board::Board RandomBoard(std::mt19937& random, bool from_sample) {
  board::Board board = from_sample ? board::SampleBoard() : board::Board();
  std::uniform_int_distribution<int> byte(0, 255);
  // For a sample board one_in draws from 0 to 40, so about one byte in 41 is replaced. Otherwise
  // the range is 0 to 0, each draw is 0 and each byte is replaced.
  std::uniform_int_distribution<int> one_in(0, from_sample ? 40 : 0);
  for (std::vector<std::uint8_t>* file :
       {&board.config_bytes(), &board.messages_bytes(), &board.files_bytes(),
        &board.protocols_bytes(), &board.events_bytes()}) {
    for (std::uint8_t& b : *file) {
      if (one_in(random) == 0) {
        b = static_cast<std::uint8_t>(byte(random));
      }
    }
  }
  return board;
}

TEST(Utf8Report, EveryLineIsTheTextReportsLineThroughCodePage437OverRandomBoards) {
  std::mt19937 random(35);
  for (int round = 0; round < 24; ++round) {
    board::Board board = RandomBoard(random, round % 2 == 0);
    BoardInMemory run(board, {"RA=C:\\BOARD", "PATH=C:\\DOS;C:\\BBS", "PROMPT=$P$G",
                              "API_TOKEN=hidden-from-both"});
    const std::string text = run.Report(ReportFormat::Text);
    const std::string utf8 = run.Report(ReportFormat::Utf8);
    ASSERT_EQ(utf8, LinesInUnicode(text, "\n")) << "round " << round;
    // A CR inside a board's text has become a glyph and this host ends its lines in LF, so no CR
    // byte may be left.
    EXPECT_EQ(utf8.find('\r'), std::string::npos) << "round " << round;
    EXPECT_EQ(utf8.find("hidden-from-both"), std::string::npos);
  }
}

// Whatever bytes a board holds, its page is UTF-8 with no control
// character but the line end, and every element opened is closed.
TEST(Page, RandomBoardsGiveWholePagesOfPlainUtf8) {
  std::mt19937 random(437);
  for (int round = 0; round < 24; ++round) {
    board::Board board = RandomBoard(random, round % 2 == 0);
    // Bytes that must not reach the page raw: a control byte, HTML's own characters, a byte that
    // is not UTF-8, DEL, and C2 85, which is valid UTF-8 but decodes to the control character
    // U+0085.
    BoardInMemory run(board, {"RA=C:\\BOARD", "ODD=\x01<\xFF>&\x7F\xC2\x85"});
    const std::string page = run.Report(ReportFormat::Html);
    ASSERT_TRUE(IsValidUtf8(page)) << "round " << round;
    // The loop has no step of its own: DecodeUtf8 takes `at` by reference and moves it past the
    // character it read. An empty result fails the assertion, which leaves the test before the
    // loop can spin.
    for (std::size_t at = 0; at < page.size();) {
      const std::optional<char32_t> point = DecodeUtf8(page, at);
      // Allowed are LF, 0x20 to 0x7E, and everything from 0xA0 on. The gap leaves out DEL and the
      // controls 0x80 to 0x9F, so a raw U+0085 from ODD would be caught here.
      ASSERT_TRUE(point && (*point == '\n' || (*point >= 0x20 && *point != 0x7F &&
                                               (*point < 0x80 || *point >= 0xA0))))
          << "round " << round << " at " << at;
    }
    EXPECT_TRUE(page.ends_with("</nav>\n</body>\n</html>\n")) << "round " << round;
    for (const std::string_view element : {"section", "table", "tr", "td", "details"}) {
      const auto count = [&page](const std::string& tag) {
        std::size_t found = 0;
        for (std::size_t at = 0; (at = page.find(tag, at)) != std::string::npos; ++at) {
          ++found;
        }
        return found;
      };
      // An opening tag is followed by > or by a space and attributes. Counting both forms with
      // that character included keeps out a longer tag name with the same beginning.
      EXPECT_EQ(count("<" + std::string(element) + ">") + count("<" + std::string(element) + " "),
                count("</" + std::string(element) + ">"))
          << element << ", round " << round;
    }
  }
}

TEST(Utf8Report, LinesEndAsTheHostsTextFilesDo) {
  board::Board board = board::SampleBoard();
  BoardInMemory run(board);
  const std::string text = run.Report(ReportFormat::Text);
  const std::string posix = run.Report(ReportFormat::Utf8);
  WindowsStyleHost windows(run.host);
  const std::string crlf = run.Report(Options(ReportFormat::Utf8), &windows);
  EXPECT_EQ(posix, LinesInUnicode(text, "\n"));
  EXPECT_EQ(crlf, LinesInUnicode(text, "\r\n"));
}

TEST(Utf8Report, EnvironmentTextIsTheEnvironmentsOwnMaskedAndShownWithoutControls) {
  board::Board board = board::SampleBoard();
  // The strings are split where a letter that is also a hex digit follows an escape: "\xB3d" would
  // be read as one escape, not as B3 and then d.
  BoardInMemory run(board, {"RA=C:\\B\xC5\x81OARD",
                            "CITY=\xC5\x81\xC3\xB3"
                            "d\xC5\xBA",
                            "DB_PASSWORD=hunter2",
                            "BELL=a\x07"
                            "b",
                            "RAW=\xE9t\xE9"});
  // CITY reads L with stroke, o acute, d, z acute. Code page 437 holds the o acute, as A2, and the
  // d, so the text report shows ?, A2, d, ?.
  const std::string text = run.Report(ReportFormat::Text);
  const std::string utf8 = run.Report(ReportFormat::Utf8);
  // The text report has no glyph for a Polish L with stroke; UTF-8 keeps it.
  EXPECT_NE(text.find("\r\n CITY=?\xA2"
                      "d?\r\n"),
            std::string::npos);
  EXPECT_NE(utf8.find("\n CITY=\xC5\x81\xC3\xB3"
                      "d\xC5\xBA\n"),
            std::string::npos)
      << utf8;
  EXPECT_NE(utf8.find("RA Environment Variable : C:\\B\xC5\x81OARD\n"), std::string::npos);
  // Eight stars stand for the seven characters of hunter2, and the same eight for the longer
  // GITHUB_TOKEN in the page's test, so the mask does not give away the length.
  EXPECT_NE(utf8.find("\n DB_PASSWORD=********\n"), std::string::npos);
  EXPECT_EQ(utf8.find("hunter2"), std::string::npos);
  // A control byte as its glyph (U+2022 for BEL); bytes that are not UTF-8
  // as code page 437's.
  EXPECT_NE(utf8.find("\n BELL=a\xE2\x80\xA2"
                      "b\n"),
            std::string::npos);
  // E9 followed by t is not UTF-8, so the byte is read through code page 437, where E9 is the
  // Greek capital theta, U+0398, written CE 98.
  EXPECT_NE(utf8.find("\n RAW=\xCE\x98t\xCE\x98\n"), std::string::npos);
}

TEST(Utf8Report, EnvironmentStringsAreCutToTheirCharactersNotTheirBytes) {
  board::Board board = board::SampleBoard();
  std::string long_value = "LONG=";
  for (int i = 0; i < 300; ++i) {
    long_value += "\xC3\xA9";  // e acute, two bytes
  }
  BoardInMemory run(board, {"RA=C:\\BOARD", long_value});
  const std::string utf8 = run.Report(ReportFormat::Utf8);
  std::string shown = "\n LONG=";
  // The five characters of LONG= and 250 letters make 255, the most that is shown. A cut at 255
  // bytes would have left 125 letters.
  for (int i = 0; i < 250; ++i) {
    shown += "\xC3\xA9";
  }
  EXPECT_NE(utf8.find(shown + "\n"), std::string::npos);
}

// The writer's edge: CR LF is a line end even across a block, a CR or LF
// alone a glyph; the host's text goes through as it is.
TEST(Utf8ReportWriter, EncodesAtTheEdgeAcrossBlocks) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;      // written in turn, each then flushed
    std::vector<std::string> host_texts;  // after the pieces, with most 3
    std::string expected;
  };
  // One short of a block, so the CR added in the first case fills the block and the LF comes in
  // the next one.
  const std::string block(ReportWriter::kBlockSize - 1, 'a');
  const Case cases[] = {
      {"line end across a flush", {block + "\r", "\nb"}, {}, block + "\nb"},
      {"a CR alone at the end", {"x\r"}, {}, "x\xE2\x99\xAA"},
      {"a CR before the next block's letter", {"x\r", "y"}, {}, "x\xE2\x99\xAAy"},
      {"an LF alone", {"x\ny"}, {}, "x\xE2\x97\x99y"},
      {"NUL, the square and DEL", {std::string("\0\xFE\x7F", 3)}, {}, " \xE2\x96\xA0\xE2\x8C\x82"},
      {"host text after a CR",
       {"x\r"},
       {"\xC5\x81\xC3\xB3"
        "dz"},
       "x\xE2\x99\xAA\xC5\x81\xC3\xB3"
       "d"},
  };
  for (const Case& c : cases) {
    testing::MemoryHost host;
    ReportWriter writer;
    writer.Open(host.CreateOutput("R").file);
    writer.EncodeAsUtf8("\n");
    for (const std::string& piece : c.pieces) {
      writer.Text(piece);
      // Flushing after each piece makes the writer carry a final CR over: at that point it cannot
      // yet tell a line end from a lone CR.
      writer.Flush();
    }
    for (const std::string& text : c.host_texts) {
      // The limit counts characters: of L with stroke, o acute, d and z the first three stay and z
      // goes. The CR still waiting is settled as a glyph ahead of them.
      writer.HostText(text, 3);
    }
    // Close is the last chance to settle a waiting CR, as in "x\r", so the host's report is read
    // only after it.
    writer.Close();
    EXPECT_EQ(std::string(host.report().begin(), host.report().end()), c.expected) << c.name;
  }
}

TEST(Page, EveryTextOfTheBoardAndTheEnvironmentIsEscaped) {
  board::Board board = board::SampleBoard();
  board.MessageArea(1).Set(message_area_field::MessageAreaName, "<script>alert(1)</script>");
  BoardInMemory run(board, {"RA=C:\\<i>BOARD", "X=\"&<b>\"", "GITHUB_TOKEN=ghp_abcdefghijklmnop"});
  const std::string page = run.Report(ReportFormat::Html);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n")) << page.substr(0, 100);
  EXPECT_TRUE(page.ends_with("</body>\n</html>\n"));
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("<li>X=&quot;&amp;&lt;b&gt;&quot;</li>"), std::string::npos);
  EXPECT_NE(page.find("C:\\&lt;i&gt;BOARD"), std::string::npos);
  EXPECT_NE(page.find("<li>GITHUB_TOKEN=********</li>"), std::string::npos);
  EXPECT_EQ(page.find("ghp_abc"), std::string::npos);
  // No script and nothing fetched: the style is inline.
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
  EXPECT_EQ(page.find("url("), std::string::npos);
}

// Every byte a board's text may hold, at every place of an eight- and a
// sixteen-byte word: its glyph, or its entity where HTML reserves it.
TEST(Page, EveryByteOfABoardsTextIsItsGlyphOrItsEntity) {
  const auto escaped = [](std::string_view cp437) {
    std::string page;
    for (const char c : cp437) {
      switch (c) {
        case '&':
          page += "&amp;";
          break;
        case '<':
          page += "&lt;";
          break;
        case '>':
          page += "&gt;";
          break;
        case '"':
          page += "&quot;";
          break;
        default:
          page += Cp437ToUtf8(std::string_view(&c, 1));
      }
    }
    return page;
  };
  board::Board board = board::SampleBoard();
  std::vector<std::string> names;
  for (std::size_t area = 1; area <= board::kMessageAreaCount; ++area) {
    std::string name(40, 'n');
    // Two bytes of the range apart in each name, the first at a place that
    // moves through a word.
    const auto first = static_cast<char>(area);
    // The two values are 55 apart: area 1 puts in 1 and 56, area 200 would put in 200 and 255.
    // Where the sum would pass 255, area - 1 is used instead, so the value still fits a byte.
    const auto second = static_cast<char>(area + 55 < 256 ? area + 55 : area - 1);
    name[area % 17] = first;
    // area % 17 gives places 0 to 16 and this one gives 39 down to 17, so the second byte cannot
    // overwrite the first and both stay within the 40 letters.
    name[39 - area % 23] = second;
    board.MessageArea(area).Set(message_area_field::MessageAreaName, name);
    names.push_back(name);
  }
  BoardInMemory run(board);
  const std::string page = run.Report(ReportFormat::Html);
  for (std::size_t area = 1; area <= names.size(); ++area) {
    // The row's id and its number cell are part of the search, so a name is found in its own
    // area's row and not in another.
    const std::string row = "<tr id=\"message-area-" + std::to_string(area) + "\"><td>" +
                            std::to_string(area) + "</td><td>" + escaped(names[area - 1]) + "</td>";
    EXPECT_NE(page.find(row), std::string::npos) << "area " << area;
  }
}

TEST(Page, ColoursAreSwatchesWithTheirNameAndPairsASample) {
  board::Board board = board::SampleBoard();
  BoardInMemory run(board);
  const std::string page = run.Report(ReportFormat::Html);
  EXPECT_NE(page.find(".c11{background:#55ffff}"), std::string::npos);
  const std::size_t colours = page.find("<section id=\"other_colours\">");
  ASSERT_NE(colours, std::string::npos);
  // Cut at the section's own end, so that a swatch elsewhere on the page cannot satisfy the checks
  // below. substr takes a length, hence the subtraction.
  const std::string section = page.substr(colours, page.find("</section>", colours) - colours);
  EXPECT_NE(section.find("<span class=\"swatch c"), std::string::npos) << section;
  EXPECT_NE(section.find("<th>Sample</th><td><span class=\"sample c"), std::string::npos);
}

TEST(Page, AStoppedRunClosesThePageAndSaysWhy) {
  board::Board board = board::SampleBoard();
  testing::MemoryHost host;
  host.AddFile("C:\\BOARD\\CONFIG.RA", board.config_bytes());
  host.AddFile("C:\\BOARD\\MESSAGES.RA", board.messages_bytes());
  host.AddFile("C:\\BOARD\\FILES.RA", board.files_bytes());
  host.AddFile("C:\\BOARD\\PROTOCOL.RA", board.protocols_bytes());
  // EVENTS.RA is the one of the five files not added, and that is what stops the run.
  // BoardInMemory cannot be used here: it adds all five, and its Report expects exit code 0.
  host.SetEnvironment({"RA=C:\\BOARD"});
  HeadlessConsole console([](std::string_view) { return 0; });
  EXPECT_EQ(RunReport(host, console, Options(ReportFormat::Html)).exit_code, 5);
  const std::string page(host.report().begin(), host.report().end());
  EXPECT_NE(page.find("<p class=\"stopped\">The run stopped: EVENTS.RA, "), std::string::npos)
      << page.substr(page.size() > 800 ? page.size() - 800 : 0);
  EXPECT_TRUE(page.ends_with("</nav>\n</body>\n</html>\n"));
  EXPECT_EQ(page.find("id=\"modem_setup\""), std::string::npos);
}

// Without the environment the report is the whole report less that
// section: the head's lines stay.
TEST(NoEnvironment, LeavesOutTheSectionInEveryFormat) {
  board::Board board = board::SampleBoard();
  BoardInMemory run(board, {"RA=C:\\BOARD", "HOME=/home/sysop"});
  const std::string whole = run.Report(ReportFormat::Text);
  const std::string shared = run.Report(Options(ReportFormat::Text, true));
  const std::size_t section = whole.find(" ENVIRONMENT & SYSTEM SETTINGS\r\n");
  const std::size_t footer = whole.find(" Processing Completed At ");
  ASSERT_NE(section, std::string::npos);
  // The shared report must equal the whole one with the piece from the section's title up to the
  // completion line cut out, so a change anywhere else fails too.
  EXPECT_EQ(shared, whole.substr(0, section) + whole.substr(footer));
  EXPECT_NE(shared.find("RA Environment Variable : C:\\BOARD\r\n"), std::string::npos);

  const std::string json = run.Report(Options(ReportFormat::Json, true));
  EXPECT_NE(json.find("\"environment_system_settings\": null"), std::string::npos);
  EXPECT_EQ(json.find("/home/sysop"), std::string::npos);
  for (const ReportFormat format : {ReportFormat::Html, ReportFormat::Utf8}) {
    const std::string report = run.Report(Options(format, true));
    EXPECT_EQ(report.find("/home/sysop"), std::string::npos);
    EXPECT_EQ(report.find("ENVIRONMENT &"), std::string::npos);
    EXPECT_NE(report.find("C:\\BOARD"), std::string::npos);
  }
}

TEST(SourceDateEpoch, GivesTheMomentInUtc) {
  struct Case {
    const char* value;
    HostDate date;
    int hour, minute, second;
  };
  // 1700000000 is 19675 whole days and 80000 seconds, that is 22:13:20 on 14 November 2023. -1
  // needs its day rounded down, not toward zero: day -1 and second 86399. Leading zeros are
  // accepted, and the last two rows are the limits, the end of year 9999 and the start of year 1.
  const Case cases[] = {
      {"0", {1970, 1, 1}, 0, 0, 0},
      {"1700000000", {2023, 11, 14}, 22, 13, 20},
      {"951782400", {2000, 2, 29}, 0, 0, 0},
      {"-1", {1969, 12, 31}, 23, 59, 59},
      {"00759456000", {1994, 1, 25}, 0, 0, 0},
      {"253402300799", {9999, 12, 31}, 23, 59, 59},
      {"-62135596800", {1, 1, 1}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<FixedClock> clock = ParseSourceDateEpoch(c.value);
    ASSERT_TRUE(clock) << c.value;
    EXPECT_EQ(clock->date.year, c.date.year) << c.value;
    EXPECT_EQ(clock->date.month, c.date.month) << c.value;
    EXPECT_EQ(clock->date.day, c.date.day) << c.value;
    EXPECT_EQ(clock->time.hour, c.hour) << c.value;
    EXPECT_EQ(clock->time.minute, c.minute) << c.value;
    EXPECT_EQ(clock->time.second, c.second) << c.value;
    EXPECT_EQ(clock->time.utc_offset_minutes, 0) << c.value;
  }
  // Text that merely starts with a number is refused whole, not read up to the first odd
  // character. The two values one second past the limits above fail, as does one too long for 64
  // bits.
  for (const char* malformed : {"", "-", "+1", " 1", "1 ", "1.5", "0x10", "1e9", "abc",
                                "253402300800", "-62135596801", "99999999999999999999999"}) {
    EXPECT_FALSE(ParseSourceDateEpoch(malformed)) << "'" << malformed << "'";
  }
}

TEST(SourceDateEpoch, FixesBothStampsOfEveryFormat) {
  board::Board board = board::SampleBoard();
  BoardInMemory run(board);
  // Differs from the host's own clock, which BoardInMemory sets to 25 January 1994, so a stamp
  // taken from the host would show.
  const std::optional<FixedClock> clock = ParseSourceDateEpoch("1700000000");
  const std::string text = run.Report(Options(ReportFormat::Text, false, clock));
  EXPECT_NE(text.find(" Processing Completed At 22:13:20 On 14 Nov 2023\r\n"), std::string::npos);
  const std::string json = run.Report(Options(ReportFormat::Json, false, clock));
  EXPECT_NE(json.find("\"started\": \"2023-11-14T22:13:20+00:00\""), std::string::npos);
  EXPECT_NE(json.find("\"completed\": \"2023-11-14T22:13:20+00:00\""), std::string::npos);
  const std::string page = run.Report(Options(ReportFormat::Html, false, clock));
  std::size_t stamps = 0;
  for (std::size_t at = 0;
       (at = page.find("datetime=\"2023-11-14T22:13:20+00:00\"", at)) != std::string::npos; ++at) {
    ++stamps;
  }
  EXPECT_EQ(stamps, 2U);
}

}  // namespace
}  // namespace quillmark
