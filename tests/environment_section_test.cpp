#include "driver/environment_section.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "driver/environment_text.h"
#include "memory_host.h"
#include "platform/cp437.h"
#include "report/json_renderer.h"
#include "report/text_renderer.h"

namespace quillmark {
namespace {

// The text report of `document` alone, written through `host`.
std::string TextOf(SectionDocument& document, testing::MemoryHost& host) {
  ReportWriter writer;
  writer.Open(host.CreateOutput("RACONFIG.TXT").file);
  TextRenderer text(writer);
  text.Section(document);
  writer.Close();
  const auto& bytes = host.report();
  return {bytes.begin(), bytes.end()};
}

// Runs the section alone and returns the report text it wrote.
std::string SectionText(testing::MemoryHost& host) {
  const EnvironmentListing listing(host.EnvironmentBlock());
  SectionDocument document;
  BuildEnvironmentSection(document, listing, host.SystemVersion(), host.ShellVersion());
  return TextOf(document, host);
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

// The listing's strings are made as each renderer writes them: one
// document gives both reports, each with every string.
TEST(EnvironmentSection, TheTextAndTheJsonReportListTheSameStrings) {
  testing::MemoryHost host;
  host.SetEnvironment({"PATH=C:\\DOS", "TOKEN=x", "CITY=caf\xC3\xA9",
                       "LONG=" + std::string(300, 'v'), "EURO=\xE2\x82\xAC", "RAW=\xFF\xFE"});
  host.SetSystemVersion({6, 22});
  const EnvironmentListing listing(host.EnvironmentBlock());
  SectionDocument document;
  BuildEnvironmentSection(document, listing, host.SystemVersion(), host.ShellVersion());
  const std::string long_line = "LONG=" + std::string(300, 'v');
  const std::string text = TextOf(document, host);
  EXPECT_TRUE(text.starts_with(std::string(kHeading) +
                               " PATH=C:\\DOS\r\n TOKEN=********\r\n CITY=caf\x82\r\n " +
                               long_line.substr(0, 255) + "\r\n EURO="))
      << text;
  EXPECT_TRUE(text.ends_with("\r\n\r\n  Dos Version : 6.22\r\n\r\n")) << text;

  ReportWriter json_writer;
  json_writer.Open(host.CreateOutput("RACONFIG.JSON").file);
  JsonRenderer json(json_writer, JsonLayout::Compact);
  json.Start({1994, 1, 25}, {14, 30, 0, 0}, {});
  json.Section(document);
  json.Complete({1994, 1, 25}, {14, 30, 0, 0}, 0);
  const std::string report(host.report().begin(), host.report().end());
  // The environment's own text, whole and masked; bytes that are not UTF-8
  // as the text report shows them.
  EXPECT_NE(report.find("\"environment_system_settings\":{\"strings\":[\"PATH=C:\\\\DOS\","
                        "\"TOKEN=********\",\"CITY=caf\xC3\xA9\",\"" +
                        long_line +
                        "\",\"EURO=\xE2\x82\xAC\",\"RAW=\xC2\xA0\xE2\x96\xA0\"],"
                        "\"dos_version\":\"6.22\"}"),
            std::string::npos)
      << report;
}

TEST(EnvironmentSection, EmptyEnvironmentAndShellVersion) {
  testing::MemoryHost host;
  host.SetSystemVersion({5, 0});
  host.SetShellVersion(VersionNumber{4, 1});
  EXPECT_EQ(SectionText(host),
            std::string(kHeading) + "\r\n  Dos Version : 5.0\r\n\r\n 4Dos Version : 4.1\r\n\r\n");
}

struct ListingCase {
  std::string entry;
  std::string expected;
};

std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

// Each string's listed text, and the same as the section lists it, where a
// string the quick look passes is the host's own.
void ExpectListings(const std::vector<ListingCase>& cases) {
  for (const ListingCase& c : cases) {
    EXPECT_EQ(EnvironmentListingText(c.entry), c.expected) << c.entry;
    const std::vector<std::string> block = {c.entry};
    const EnvironmentListing listing(block);
    EXPECT_EQ(listing.At(0).text, c.expected) << c.entry;
    EXPECT_TRUE(!ListedAsStored(c.entry) || c.expected == c.entry) << c.entry;
  }
}

TEST(EnvironmentListing, MasksTheValuesOfSecretNames) {
  ExpectListings({
      {"GITHUB_TOKEN=abc", "GITHUB_TOKEN=********"},
      {"api_url=http://x", "api_url=********"},
      {"MyPassword=hunter2", "MyPassword=********"},
      {"AWS_SECRET_ACCESS_KEY=x", "AWS_SECRET_ACCESS_KEY=********"},
      {"SSH_AUTH_SOCK=/tmp/a", "SSH_AUTH_SOCK=********"},
      {"SESSION_ID=", "SESSION_ID=********"},
      {"COOKIE=1", "COOKIE=********"},
      {"GPG_SIGNATURE=x", "GPG_SIGNATURE=********"},
      {"CREDENTIALS_FILE=x", "CREDENTIALS_FILE=********"},
      {"SENTRY_DSN=https://abc123@o1.ingest.example/42", "SENTRY_DSN=********"},
      {"SLACK_WEBHOOK_URL=https://hooks.example/services/T0/B0/x", "SLACK_WEBHOOK_URL=********"},
      {"KUBE_BEARER=abc", "KUBE_BEARER=********"},
      {"CI_JOB_JWT=abc", "CI_JOB_JWT=********"},
      {"WIFI_PSK=abc", "WIFI_PSK=********"},
      {"GPG_PRIVATE=abc", "GPG_PRIVATE=********"},
      // PW, PWD and PAT count as words of the name only.
      {"MYSQL_PWD=hunter2", "MYSQL_PWD=********"},
      {"GH_PAT=abc", "GH_PAT=********"},
      {"DB_PW=hunter2", "DB_PW=********"},
      {"pat=1", "pat=********"},
      {"SMTP-PW.2=x", "SMTP-PW.2=********"},
      {"API_KEY=" + std::string(300, 'v'), "API_KEY=********"},
      {"TOKEN=a\r\nb", "TOKEN=********"},
      // The name ends at the first "=" after the first byte.
      {"=API_KEY=abc", "=API_KEY=********"},
      {"API_KEY_WITHOUT_EQUALS", "********"},
      {"TOKEN", "********"},
  });
}

TEST(EnvironmentListing, KeepsLookalikeNames) {
  ExpectListings({
      {"HOME=/home/sysop", "HOME=/home/sysop"},
      {"LANG=de_DE.UTF-8", "LANG=de_DE.UTF-8"},
      {"SHELL=/bin/bash", "SHELL=/bin/bash"},
      {"PATH=/usr/bin:/key/api", "PATH=/usr/bin:/key/api"},
      {"PWD=/home/sysop", "PWD=/home/sysop"},
      {"pwd=/home/sysop", "pwd=/home/sysop"},
      {"PWD", "PWD"},
      {"OLDPWD=/tmp", "OLDPWD=/tmp"},
      {"PWDX=1", "PWDX=1"},
      {"PATHEXT=.COM", "PATHEXT=.COM"},
      {"RA=C:\\RA", "RA=C:\\RA"},
      {"=C:=C:\\RA", "=C:=C:\\RA"},
      {"=", "="},
      {"NOEQUALS", "NOEQUALS"},
  });
}

TEST(EnvironmentListing, MasksSecretsByTheirShape) {
  ExpectListings({
      {"DATABASE_URL=postgres://sysop:hunter2@db/bbs", "DATABASE_URL=postgres://********@db/bbs"},
      {"HTTP_PROXY=http://u:pw@h:3128", "HTTP_PROXY=http://********@h:3128"},
      {"MIRROR=ftp://u@x:p@w@h", "MIRROR=ftp://********@h"},
      {"BACKUP=s3://k@b?region=x#f", "BACKUP=s3://********@b?region=x#f"},
      {"TWO=http://a@h/ https://b:c@i/", "TWO=http://********@h/ https://********@i/"},
      {"NEXT=https://h/r?next=http://u:p@g/", "NEXT=https://h/r?next=http://********@g/"},
      // The userinfo is one part, whatever it holds.
      {"ODD=https://a&token=b@h/", "ODD=https://********@h/"},
      {"CONNECTION_STRING=Server=db;User Id=sa;Password=hunter2;",
       "CONNECTION_STRING=Server=db;User Id=sa;Password=********;"},
      {"ODBC=Driver=x;Uid=sa;Pwd=hunter2", "ODBC=Driver=x;Uid=sa;Pwd=********"},
      {"CALLBACK=https://h/cb?a=1&token=abc", "CALLBACK=https://h/cb?a=1&token=********"},
      {"REDIS=redis://u:p@h/0?password=x&db=1",
       "REDIS=redis://********@h/0?password=********&db=1"},
      {"GITHUB=ghp_abcdef", "GITHUB=********"},
      {"LOGIN=eyJhbGciOiJIUzI1NiJ9.e30.x", "LOGIN=********"},
      {"UPLOAD=sk-live-123", "UPLOAD=********"},
  });
  for (const std::string_view prefix :
       {"ghp_", "gho_", "ghu_", "ghs_", "ghr_", "github_pat_", "glpat-", "xoxb-", "xoxp-", "xoxa-",
        "xoxr-", "xoxs-", "sk-", "AKIA", "ASIA", "eyJ"}) {
    EXPECT_EQ(EnvironmentListingText("X=" + std::string(prefix) + "123"), "X=********") << prefix;
  }
}

TEST(EnvironmentListing, KeepsLookalikeValues) {
  ExpectListings({
      {"MAIL=sysop@example.org", "MAIL=sysop@example.org"},
      {"SITE=https://example.org:8080/x", "SITE=https://example.org:8080/x"},
      {"PAGE=https://h/p?a=1&b=2;c=3", "PAGE=https://h/p?a=1&b=2;c=3"},
      {"X=GHP_abc", "X=GHP_abc"},
      {"X=akia123", "X=akia123"},
      {"X=skip", "X=skip"},
      {"X=ask-me", "X=ask-me"},
      {"X=npm-run", "X=npm-run"},
      {"X=aiza", "X=aiza"},
      {"LOGIN=sysop:", "LOGIN=sysop:"},
      {"X=:pw@h", "X=:pw@h"},
      {"X=u:@h", "X=u:@h"},
      {"X=bearer", "X=bearer"},
      {"HOOK=https://hooks.slack.com/", "HOOK=https://hooks.slack.com/"},
      {"X=https://discord.com/api/webhook/1", "X=https://discord.com/api/webhook/1"},
      {"X=-----BEGIN", "X=-----BEGIN"},
      {"OLDPWD=/home/old", "OLDPWD=/home/old"},
      {"oldpwd=/home/old", "oldpwd=/home/old"},
      {"PWDX=1", "PWDX=1"},
      {"PAW=1", "PAW=1"},
  });
}

TEST(EnvironmentListing, MasksTheWholeStringBeforeTheCut) {
  const std::string fill(240, 'a');
  ExpectListings({
      // A secret that the cut would split is masked whole first.
      {"X=" + fill + " https://sysop:hunter2@h/", "X=" + fill + " https://****"},
      {"X=" + fill + ";Password=hunter2", "X=" + fill + ";Password=***"},
      {"X=" + fill + ";Passwords=x", "X=" + fill + ";Passwords=**"},
      {"X=" + fill + " ghp_" + std::string(40, 'z'), "X=" + fill + " ********"},
      {"X=" + std::string(300, 'a') + "-----BEGIN KEY", "X=" + std::string(253, 'a')},
      {"X=" + std::string(250, 'a') + ";Password=x", "X=" + std::string(250, 'a') + ";Pa"},
      {std::string(260, 'N') + "_TOKEN=x", std::string(255, 'N')},
  });
}

TEST(EnvironmentListing, ConvertsUtf8ToCodePage437First) {
  ExpectListings({
      {"CITY=caf\xC3\xA9", "CITY=caf\x82"},
      {"BOX=\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90", "BOX=\xDA\xC4\xBF"},
      {"NBSP=a\xC2\xA0z", "NBSP=a\xFFz"},
      // Characters code page 437 lacks, and those it has only in place of
      // control bytes.
      {"PRICE=\xE2\x82\xAC"
       "100",
       "PRICE=?100"},
      {"CJK=\xE6\x97\xA5\xF0\x9F\x98\x80", "CJK=??"},
      {"SMILE=\xE2\x98\xBA\xC2\xA7", "SMILE=??"},
      // Not UTF-8: written as stored, valid sequences in it too.
      {"LATIN1=caf\xE9", "LATIN1=caf\xE9"},
      {"MIXED=caf\xC3\xA9 caf\xE9", "MIXED=caf\xC3\xA9 caf\xE9"},
      {"OVERLONG=\xC0\xAF", "OVERLONG=\xC0\xAF"},
      {"SURROGATE=\xED\xA0\x80", "SURROGATE=\xED\xA0\x80"},
      {"SHORT=caf\xC3", "SHORT=caf\xC3"},
      {"BEYOND=\xF4\x90\x80\x80", "BEYOND=\xF4\x90\x80\x80"},
      {"TABS=a\tb\x1B", "TABS=a\tb\x1B"},
      // 200 two-byte characters give 200 bytes, within the cut.
      {"X=" + Repeated("\xC3\xA9", 200), "X=" + std::string(200, '\x82')},
      {"CAF\xC3\x89_PASS=x", "CAF\x90_PASS=********"},
  });
}

TEST(EnvironmentListing, KeepsEveryStringOnOneLine) {
  ExpectListings({
      {"EVIL=x\r\n Processing Completed At 23:59:59\r\n",
       "EVIL=x   Processing Completed At 23:59:59  "},
      {"NOTE=a\nb\rc", "NOTE=a b c"},
      {"X\r\nAPI_KEY=abc", "X  API_KEY=********"},
      // A URL ends at a CR or LF, before they become spaces.
      {"URL=http://u:p\r\n@h/", "URL=http://u:p  @h/"},
      {"URL=http://u:p@h\r\nnext", "URL=http://********@h  next"},
  });
}

// Each environment string and the line it is listed as: secrets in every
// shape that a board's machine may hold them.
TEST(EnvironmentListing, MasksSecretsInEveryShape) {
  const std::string pem =
      "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXk\n-----END OPENSSH PRIVATE KEY-----";
  ExpectListings({
      // Secret by name: the whole value, also an empty one.
      {"SMTPPW=hunter2", "SMTPPW=********"},
      {"dbPwd=hunter2", "dbPwd=********"},
      {"AWS_CRED=x", "AWS_CRED=********"},
      {"MY_CREDS=", "MY_CREDS=********"},
      {"ROOTPW", "********"},
      {"PWD", "PWD"},
      {"OLDPWD", "OLDPWD"},
      // A PEM block, from its start to the end of the value.
      {"DEPLOY=" + pem, "DEPLOY=********"},
      {"CERTS=ca.pem " + pem, "CERTS=ca.pem ********"},
      // URLs: the userinfo up to the last "@", whatever it holds.
      {"DB=postgres://bob:hun/ter2@db/bbs", "DB=postgres://********@db/bbs"},
      {"DB=postgres://bob:a#b?c@db/bbs", "DB=postgres://********@db/bbs"},
      {"PROFILE=https://example.org/users/@sysop", "PROFILE=https://********@sysop"},
      {"SEARCH=http://h/?q=@x", "SEARCH=http://********@x"},
      {"TWO=http://a:b@h/ 'ftp://c:d@i/'", "TWO=http://********@h/ 'ftp://********@i/'"},
      {"NO_USER=http://@h/", "NO_USER=http://@h/"},
      // Webhook URLs: everything after the authority.
      {"SLACK=https://hooks.slack.com/services/T0/B0/xyz",
       "SLACK=https://hooks.slack.com/********"},
      {"SLACK=https://HOOKS.Slack.COM:443/services/T0",
       "SLACK=https://HOOKS.Slack.COM:443/********"},
      {"DISCORD=https://discord.com/api/webhooks/123/abc", "DISCORD=https://discord.com/********"},
      {"DISCORD=https://u:p@discord.com/api/webhooks/1 end",
       "DISCORD=https://********@discord.com/******** end"},
      // Words that start like a token, quoted or among others.
      {"GH=\"ghp_abcdef\"", "GH=\"********\""},
      {"STRIPE=sk_live_abc", "STRIPE=********"},
      {"STRIPE=sk_test_abc rk_live_def rk_test_ghi", "STRIPE=******** ******** ********"},
      {"NPMRC=//registry/:_authToken=npm_abc", "NPMRC=//registry/:_authToken=********"},
      {"TWINE=pypi-AgEIcHlwaS5vcmc", "TWINE=********"},
      {"MAPS=AIzaSyA-123", "MAPS=********"},
      {"HF=hf_abc", "HF=********"},
      {"GL=glptt-abc", "GL=********"},
      {"SLACK_APP=xapp-1-abc", "SLACK_APP=********"},
      {"OPENAI=sk-proj-abc", "OPENAI=********"},
      {"X=a ghp_abc b", "X=a ******** b"},
      {"ARGS=(ghp_a)[glpat-b]{xoxb-c}<AKIA1>|ASIA2",
       "ARGS=(********)[********]{********}<********>|********"},
      // "user:password@" without a scheme.
      {"MONGO=admin:pw@mongo:27017", "MONGO=********@mongo:27017"},
      {"MIRROR=a:b:c@d@h", "MIRROR=********@d@h"},
      {"HOSTS=x admin:pw@db y", "HOSTS=x ********@db y"},
      // The word after Bearer or Basic and one space.
      {"HEADER=Authorization: Bearer abc.def", "HEADER=Authorization: Bearer ********"},
      {"HEADER=basic dXNlcjpwdw==", "HEADER=basic ********=="},
      {"CURL=-H \"BEARER xyz\" -v", "CURL=-H \"BEARER ********\" -v"},
      // NAME=VALUE pieces, split at ; & ? , spaces and tabs.
      {"JAVA_OPTS=-Dx=1 -Ddb.password=hunter2", "JAVA_OPTS=-Dx=1 -Ddb.password=********"},
      {"PG_CONN=host=db user=x password=hunter2", "PG_CONN=host=db user=x password=********"},
      {"opts=a=1,password=hunter2", "opts=a=1,password=********"},
      {"ARGS=a=1\tpwd=hunter2", "ARGS=a=1\tpwd=********"},
      {"ARGS=oldpwd=x", "ARGS=oldpwd=********"},
      {"ARGS=x;token=;y", "ARGS=x;token=********;y"},
      {"ARGS=smtppw=x", "ARGS=smtppw=********"},
      // Pieces split at CR and LF too, before the line is kept whole.
      {"X=x=1\ntoken=abc", "X=x=1 token=********"},
      {"X=x=1\r\npassword=abc", "X=x=1  password=********"},
      // The word after Bearer or Basic and any run of spaces and tabs.
      {"X=Bearer  two-spaces", "X=Bearer  ********"},
      {"X=Bearer\tabc", "X=Bearer\t********"},
      {"X=Basic \t abc def", "X=Basic \t ******** def"},
      // A token after ":", "/" or "@" within a word.
      {"X=key:ghp_abc", "X=key:********"},
      {"X=https://h/p/ghp_abc/q", "X=https://h/p/********/q"},
      {"X=u:p@h/ghp_abc", "X=********@h/********"},
      {"X=a@ghp_abc", "X=a@********"},
      {"X=/srv/npm_cache:/opt/hf_x", "X=/srv/********:/opt/********"},
      // A string with no "=" passes the value steps as a whole.
      {"ghp_abcdef", "********"},
      {"https://u:p@h/", "https://********@h/"},
      {"-H Basic abc", "-H Basic ********"},
  });
}

// The quick look that lets the listing take a string as it is stored:
// ASCII paths and words with nothing a mask could find.
TEST(EnvironmentListing, QuickLookPassesOnlyStringsListedAsStored) {
  struct QuickCase {
    std::string entry;
    bool as_stored;
  };
  const std::vector<QuickCase> cases = {
      {"FILLER00001=/srv/board/nodes/node00001/work", true},
      {"PATH=/usr/local/bin:/usr/bin:/bin", true},
      {"HOME=/home/sysop", true},
      {"PWD=/home/sysop", true},
      {"LANG=de_DE.UTF-8", true},
      {"RA=C:\\RA", true},
      {"=C:=C:\\RA", true},
      {"NOEQUALS", true},
      {"PATH=/usr/bin:/srv/skip:/home/hf", true},
      {"X=key:ghp_1", false},
      {"X=/p/AKIA1", false},
      {"ghp_1", false},
      {"=ghp_1", false},
      {"", true},
      {"=", true},
      {"X=a.b,c d", true},
      {"X=" + std::string(253, 'v'), true},
      {"X=" + std::string(254, 'v'), false},
      {"TOKEN=1", false},
      {"MYSQL_PWD=1", false},
      {"X=a@b", false},
      {"X=a=b", false},
      {"X=http://h/", false},
      {"X=-----BEGIN KEY", false},
      {"X=ghp_1", false},
      {"X=a,sk-1", false},
      {"X=Bearer", false},
      {"X=a\rb", false},
      {"X=a\nb", false},
      {"X=caf\xC3\xA9", false},
      {"caf\xC3\xA9=1", false},
  };
  for (const QuickCase& c : cases) {
    EXPECT_EQ(ListedAsStored(c.entry), c.as_stored) << c.entry;
  }
}

// The listed text of `entry` with every masking step taken on its value,
// whatever the quick look would say.
std::string ListedWholly(std::string_view entry) {
  std::string text = Cp437FromHostText(entry);
  const std::size_t name_end = text.find('=', 1);
  if (name_end == std::string::npos) {
    text = NameLooksSecret(text, true) ? "********" : MaskSecretsInValueWholly(text);
  } else if (NameLooksSecret(std::string_view(text).substr(0, name_end), true)) {
    text = text.substr(0, name_end + 1) + "********";
  } else {
    text = text.substr(0, name_end + 1) + MaskSecretsInValueWholly(text.substr(name_end + 1));
  }
  CutForReport(text);
  return text;
}

// Strings pieced together from the parts of every masked shape, most of
// them a name, "=" and a value: wherever the quick look takes a string as
// stored, every masking step leaves it so.
TEST(EnvironmentListing, QuickLookNeverPassesAStringTheListingChanges) {
  const std::string kLongPart(250, 'v');
  const std::vector<std::string_view> names = {"X",     "PATH",   "HOME", "A_B", "PWD",
                                               "TOKEN", "db_pwd", "=C:",  "PAW", "caf\xC3\xA9"};
  // Plain bytes, delimiters, the starts of masked shapes, tokens, secret
  // words, bytes that are not listed as stored, and a long run for the cut.
  const std::vector<std::vector<std::string_view>> kinds = {
      {"A", "x", "9", "/", "_", ".", "g", "s", "path", "srv"},
      {" ", "\t", ",", ";", "&", "?", "\"", "'", "(", "[", "<", "|", "="},
      {":", "//", "@", "-", "-----BEGIN ", "https://", "://hooks.slack.com",
       "://discord.com/api/webhooks/"},
      {"ghp_", "sk-", "AIza", "eyJ", "npm_", "Bearer ", "basic "},
      {"TOKEN", "pw", "Pwd"},
      {"\r", "\xC3\xA9", "\xE9"},
      {kLongPart}};
  std::vector<std::string_view> parts;
  for (const std::vector<std::string_view>& kind : kinds) {
    parts.insert(parts.end(), kind.begin(), kind.end());
  }
  std::mt19937 random(22);
  std::uniform_int_distribution<std::size_t> pick_name(0, names.size() - 1);
  std::uniform_int_distribution<std::size_t> pick(0, parts.size() - 1);
  std::uniform_int_distribution<int> length(0, 6);
  int as_stored = 0;
  for (int round = 0; round < 40000; ++round) {
    std::string entry;
    if (round % 8 != 0) {
      entry = std::string(names[pick_name(random)]) + "=";
    }
    for (int n = length(random); n > 0; --n) {
      entry += parts[pick(random)];
    }
    if (ListedAsStored(entry)) {
      ++as_stored;
      ASSERT_EQ(ListedWholly(entry), entry);
    }
  }
  // The sweep reaches both sides of the look.
  EXPECT_GT(as_stored, 2000);
  EXPECT_LT(as_stored, 38000);
}

}  // namespace
}  // namespace quillmark
