#include "driver/environment_section.h"

#include <gtest/gtest.h>

#include "console/headless_console.h"
#include "memory_host.h"

namespace quillmark {
namespace {

// Runs the section alone and returns the report text it wrote.
std::string SectionText(testing::MemoryHost& host) {
  HeadlessConsole console([](std::string_view) { return 0; });
  quillmark::Run run(host, console);
  run.report().Open(host.CreateOutput("RACONFIG.TXT").file);
  WriteEnvironmentSection(run);
  run.report().Close();
  const auto& bytes = host.report();
  return {bytes.begin(), bytes.end()};
}

constexpr const char* kHeading =
    " ENVIRONMENT & SYSTEM SETTINGS\r\n =============================\r\n\r\n";

TEST(EnvironmentSection, ListsEveryStringInBlockOrderThenTheVersions) {
  testing::MemoryHost host;
  host.SetEnvironment({"PATH=C:\\DOS", "NOEQUALS", "ZED=last", "A=" + std::string(300, 'v')});
  host.SetSystemVersion({6, 22});
  const std::string expected =
      std::string(kHeading) + " PATH=C:\\DOS\r\n NOEQUALS\r\n ZED=last\r\n " +
      ("A=" + std::string(300, 'v')).substr(0, 255) + "\r\n\r\n  Dos Version : 6.22\r\n\r\n";
  EXPECT_EQ(SectionText(host), expected);
}

TEST(EnvironmentSection, EmptyEnvironmentAndShellVersion) {
  testing::MemoryHost host;
  host.SetSystemVersion({5, 0});
  host.SetShellVersion(VersionNumber{4, 1});
  EXPECT_EQ(SectionText(host),
            std::string(kHeading) + "\r\n  Dos Version : 5.0\r\n\r\n 4Dos Version : 4.1\r\n\r\n");
}

TEST(EnvironmentSection, MasksValuesOfNamesThatHoldSecrets) {
  struct Case {
    const char* entry;
    const char* expected;
  };
  const Case cases[] = {
      {"GITHUB_TOKEN=abc", "GITHUB_TOKEN=********"},
      {"api_url=http://x", "api_url=********"},
      {"MyPassword=hunter2", "MyPassword=********"},
      {"AWS_SECRET_ACCESS_KEY=x", "AWS_SECRET_ACCESS_KEY=********"},
      {"SSH_AUTH_SOCK=/tmp/a", "SSH_AUTH_SOCK=********"},
      {"SESSION_ID=", "SESSION_ID=********"},
      {"COOKIE=1", "COOKIE=********"},
      {"GPG_SIGNATURE=x", "GPG_SIGNATURE=********"},
      {"CREDENTIALS_FILE=x", "CREDENTIALS_FILE=********"},
      {"HOME=/home/sysop", "HOME=/home/sysop"},
      {"PATH=/usr/bin:/key/api", "PATH=/usr/bin:/key/api"},
      {"TOKEN_WITHOUT_EQUALS", "TOKEN_WITHOUT_EQUALS"},
      {"RA=C:\\RA", "RA=C:\\RA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnvironmentListingText(c.entry), c.expected) << c.entry;
  }
}

}  // namespace
}  // namespace quillmark
