#include "driver/environment_probe.h"

#include <gtest/gtest.h>

#include "console/headless_console.h"
#include "memory_host.h"
#include "report/text_renderer.h"

namespace quillmark {
namespace {

TEST(SystemPath, AddsABackslashUnlessTheValueEndsInOne) {
  struct Case {
    const char* ra;
    const char* expected;
  };
  const std::string long_value(70, 'A');
  const Case cases[] = {
      {"C:\\RA", "C:\\RA\\"},         {"C:\\RA\\", "C:\\RA\\"}, {"D:", "D:\\"}, {"", "\\"},
      {"/srv/board", "/srv/board\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemPathFrom(c.ra), c.expected) << c.ra;
  }
  // Long values are kept whole: a cut would silently point elsewhere.
  EXPECT_EQ(SystemPathFrom(long_value), long_value + "\\");
  EXPECT_EQ(SystemPathFrom(long_value + "\\"), long_value + "\\");
}

TEST(LookupEnvironment, MatchesOnlyTheWholeNameFollowedByEquals) {
  const std::vector<std::string> block = {"RATEMP=C:\\TMP", "RAX=1",    "ra=lower", "RA",
                                          "RA=C:\\RA",      "RA=second"};
#ifdef _WIN32
  // Windows' names ignore case, so "ra" is RA there.
  EXPECT_EQ(LookupEnvironment(block, "RA"), "lower");
#else
  EXPECT_EQ(LookupEnvironment(block, "RA"), "C:\\RA");
#endif
  EXPECT_EQ(LookupEnvironment(block, "RATEMP"), "C:\\TMP");
  EXPECT_EQ(LookupEnvironment(block, "RAOVR"), "");
  const std::vector<std::string> long_block = {"RA=" + std::string(300, 'x')};
  // Whole: the report cuts what it shows after converting it.
  EXPECT_EQ(LookupEnvironment(long_block, "RA"), std::string(300, 'x'));
}

std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

struct EnvironmentLines {
  std::string ra;
  std::string overlay;
  std::string temp;
};

// The three head lines as the text report writes them.
EnvironmentLines RenderedHeadLines(const EnvironmentProbe& probe) {
  testing::MemoryHost host;
  ReportWriter writer;
  writer.Open(host.CreateOutput("HEAD").file);
  TextRenderer text(writer);
  text.Head(HeadFields(probe));
  writer.Close();
  std::vector<std::string> lines;
  std::string_view rest(reinterpret_cast<const char*>(host.report().data()), host.report().size());
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
  }
  lines.resize(3);
  return {lines[0], lines[1], lines[2]};
}

struct ProbeCase {
  std::vector<std::string> environment;
  std::vector<std::string> screen;  // lines after the log panel's first
  EnvironmentLines lines;
  std::string system_path;
};

TEST(ProbeEnvironment, ScreenLinesReportLinesAndSystemPath) {
  const std::string not_located = "         RA Environment Variable : ** Not Located **";
  const std::string no_overlay =
      " RA Overlay Environment Variable : ** Not Located Or Required/Used **";
  const std::string no_temp =
      "    RA Temp Environment Variable : ** Not Located Or Required/Used **";
  const ProbeCase cases[] = {
      {{},
       {" ■ Checking Environment Variables",
        " ■ - RA Environment Variable Located Has Not Been Located !",
        " ■ Environment Variable Check Complete"},
       {not_located, no_overlay, no_temp},
       "\\"},
      {{"RA=", "RAOVR=", "RATEMP="},
       {" ■ Checking Environment Variables",
        " ■ - RA Environment Variable Located Has Not Been Located !",
        " ■ Environment Variable Check Complete"},
       {not_located, no_overlay, no_temp},
       "\\"},
      {{"RATEMP=C:\\TEMP", "RA=C:\\RA", "RAOVR=C:\\RA\\OVL"},
       {" ■ Checking Environment Variables", " ■ - RA Environment Variable Located",
        " ■ - RA Overlay Environment Variable Located", " ■ - RA Temp Environment Variable Located",
        " ■ Environment Variable Check Complete"},
       {"         RA Environment Variable : C:\\RA",
        "      RAOVR Environment Variable : C:\\RA\\OVL",
        "     RATEMP Environment Variable : C:\\TEMP"},
       "C:\\RA\\"},
      {{"RA=" + std::string(250, 'p')},
       {" ■ Checking Environment Variables", " ■ - RA Environment Variable Located",
        " ■ Environment Variable Check Complete"},
       {("         RA Environment Variable : " + std::string(250, 'p')).substr(0, 255), no_overlay,
        no_temp},
       std::string(250, 'p') + "\\"},
      // The lines show code page 437 on one line each; the directory keeps
      // the value's own bytes.
      {{"RA=/srv/caf\xC3\xA9", "RAOVR=C:\\OVL\r\n Processing Completed At 00:00:00",
        "RATEMP=/tmp/caf\xE9"},
       {" ■ Checking Environment Variables", " ■ - RA Environment Variable Located",
        " ■ - RA Overlay Environment Variable Located", " ■ - RA Temp Environment Variable Located",
        " ■ Environment Variable Check Complete"},
       {"         RA Environment Variable : /srv/caf\x82",
        "      RAOVR Environment Variable : C:\\OVL   Processing Completed At 00:00:00",
        "     RATEMP Environment Variable : /tmp/caf\xE9"},
       "/srv/caf\xC3\xA9\\"},
      // Converted before the cut: 150 two-byte characters are 150 bytes.
      {{std::string("RA=/").append(75, 'x').append(Repeated("\xC3\xA9", 150))},
       {" ■ Checking Environment Variables", " ■ - RA Environment Variable Located",
        " ■ Environment Variable Check Complete"},
       {std::string("         RA Environment Variable : /")
            .append(75, 'x')
            .append(150, '\x82')
            .substr(0, 255),
        no_overlay, no_temp},
       // The directory is found with the whole value, past 255 bytes.
       std::string("/").append(75, 'x').append(Repeated("\xC3\xA9", 150)).append("\\")},
      // The head lines mask what the listing masks, before the cut.
      {{"RA=https://sysop:hunter2@bbs/main", "RAOVR=C:\\OVL;Password=x",
        "RATEMP=" + std::string(240, 't') + " ghp_abcdefgh"},
       {" ■ Checking Environment Variables", " ■ - RA Environment Variable Located",
        " ■ - RA Overlay Environment Variable Located", " ■ - RA Temp Environment Variable Located",
        " ■ Environment Variable Check Complete"},
       {"         RA Environment Variable : https://********@bbs/main",
        "      RAOVR Environment Variable : C:\\OVL;Password=********",
        ("     RATEMP Environment Variable : " + std::string(240, 't') + " ********")
            .substr(0, 255)},
       "https://sysop:hunter2@bbs/main\\"},
  };
  for (const ProbeCase& c : cases) {
    testing::MemoryHost host;
    host.SetEnvironment(c.environment);
    std::string screen;
    HeadlessConsole console([&](std::string_view text) {
      screen += text;
      return 0;
    });
    console.OpenLogPanel();
    quillmark::Run run(host, console);
    const EnvironmentProbe probe = ProbeEnvironment(run);
    console.Finish(false, {});  // the lines gathered so far go out
    std::string expected_screen = "\n";
    for (const std::string& line : c.screen) {
      expected_screen += line + "\n";
    }
    EXPECT_EQ(screen, expected_screen);
    const EnvironmentLines lines = RenderedHeadLines(probe);
    EXPECT_EQ(lines.ra, c.lines.ra);
    EXPECT_EQ(lines.overlay, c.lines.overlay);
    EXPECT_EQ(lines.temp, c.lines.temp);
    EXPECT_EQ(probe.system_path, c.system_path);
  }
}

}  // namespace
}  // namespace quillmark
