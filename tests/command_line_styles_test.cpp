// The command line as each system's users write it, decided without the
// program: Windows' "/?" switches, the quote cmd leaves after a folder's
// final backslash, and a help text in the system's own paths.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "driver/command_line.h"

namespace quillmark {
namespace {

// The board words are views of the process's words, which outlive the
// run; here the test's words are kept as long as the tests run.
CommandLine Parse(const std::vector<std::string>& words, CommandLineStyle style) {
  static std::deque<std::vector<std::string>> kept;
  const std::vector<std::string>& held = kept.emplace_back(words);
  const std::vector<std::string_view> arguments(held.begin(), held.end());
  return ParseCommandLine(arguments, style);
}

std::vector<std::string> Words(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

TEST(CommandLineStyles, WindowsSwitchesAskForHelpOrVersionOnlyOnWindows) {
  using A = CommandAction;
  const struct {
    std::vector<std::string> args;
    CommandAction windows;
    CommandAction posix;
    std::vector<std::string> posix_boards;
  } cases[] = {
      {{"/?"}, A::Help, A::Help, {}},
      {{"/h"}, A::Help, A::Report, {"/h"}},
      {{"/H"}, A::Help, A::Report, {"/H"}},
      {{"/help"}, A::Help, A::Report, {"/help"}},
      {{"/HELP"}, A::Help, A::Report, {"/HELP"}},
      {{"/V"}, A::Version, A::Report, {"/V"}},
      {{"/v"}, A::Version, A::Report, {"/v"}},
      {{"/version"}, A::Version, A::Report, {"/version"}},
      {{"/V", "/h"}, A::Help, A::UsageError, {}},
      {{"C:\\RA", "/version"}, A::Version, A::UsageError, {}},
      // Other words that start with "/" are boards on both.
      {{"/hx"}, A::Report, A::Report, {"/hx"}},
      {{"/srv/bbs"}, A::Report, A::Report, {"/srv/bbs"}},
  };
  for (const auto& c : cases) {
    std::string text;
    for (const std::string& word : c.args) {
      text += word + " ";
    }
    const CommandLine windows = Parse(c.args, CommandLineStyle::Windows);
    EXPECT_EQ(windows.action, c.windows) << text;
    const CommandLine posix = Parse(c.args, CommandLineStyle::Posix);
    EXPECT_EQ(posix.action, c.posix) << text;
    if (c.posix == A::Report) {
      EXPECT_EQ(Words(posix.boards), c.posix_boards) << text;
    }
  }
  // After "--" every word is a board, "/h" too.
  const CommandLine after = Parse({"--", "/h"}, CommandLineStyle::Windows);
  EXPECT_EQ(after.action, A::Report);
  EXPECT_EQ(Words(after.boards), std::vector<std::string>{"/h"});
}

TEST(CommandLineStyles, ABoardWordEndingInAQuoteIsReadWithoutItOnWindows) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> windows;
    std::vector<std::string> posix;
  } cases[] = {
      {{"C:\\My Board\""}, {"C:\\My Board"}, {"C:\\My Board\""}},
      {{"C:\\RA"}, {"C:\\RA"}, {"C:\\RA"}},
      {{"--", "D:\\Board Two\""}, {"D:\\Board Two"}, {"D:\\Board Two\""}},
      // Only the last quote goes; a word that is only a quote stays.
      {{"a\"\""}, {"a\""}, {"a\"\""}},
      {{"\""}, {"\""}, {"\""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Words(Parse(c.args, CommandLineStyle::Windows).boards), c.windows) << c.args.back();
    EXPECT_EQ(Words(Parse(c.args, CommandLineStyle::Posix).boards), c.posix) << c.args.back();
  }
  // The value of an option keeps its quote.
  EXPECT_EQ(Parse({"-o", "a\""}, CommandLineStyle::Windows).options.output, "a\"");
}

TEST(CommandLineStyles, TheHelpShowsTheSystemsPathsAndItsManual) {
  const std::string windows(UsageText(CommandLineStyle::Windows));
  const std::string posix(UsageText(CommandLineStyle::Posix));
  EXPECT_NE(windows.find("DIR\\C\\RA\\RACONFIG.TXT"), std::string::npos) << windows;
  EXPECT_NE(windows.find("see quillmark.txt for the codes"), std::string::npos) << windows;
  EXPECT_NE(windows.find("/?, /h"), std::string::npos) << windows;
  EXPECT_NE(windows.find("/V"), std::string::npos) << windows;
  EXPECT_EQ(windows.find("quillmark(1)"), std::string::npos) << windows;
  EXPECT_EQ(windows.find('/', windows.find("-h, --help")), windows.find("/?")) << windows;
  EXPECT_NE(posix.find("DIR/srv/bbs/RACONFIG.TXT"), std::string::npos) << posix;
  EXPECT_NE(posix.find("see quillmark(1) for the codes"), std::string::npos) << posix;
  // Both are the same lines otherwise: 80 columns at most, one per line.
  for (const std::string* text : {&windows, &posix}) {
    std::size_t start = 0;
    while (start < text->size()) {
      const std::size_t end = text->find('\n', start);
      EXPECT_LE(end - start, 79u) << text->substr(start, end - start);
      start = end + 1;
    }
  }
  EXPECT_EQ(UsageText(), UsageText(kSystemCommandLineStyle));
}

}  // namespace
}  // namespace quillmark
