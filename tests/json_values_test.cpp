// Each kind of value as both reports show it, and the keys that labels and
// titles give in the JSON report.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "memory_host.h"
#include "report/json_renderer.h"
#include "report/text_renderer.h"

namespace quillmark {
namespace {

// The document with its line breaks and indents taken out, so a nested value
// reads as one line: {"unknown": 3}.
std::string Flattened(std::string_view json) {
  std::string out;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '\n') {
      while (i + 1 < json.size() && json[i + 1] == ' ') {
        ++i;
      }
      continue;
    }
    out += json[i];
  }
  return out;
}

// One value put into a section of its own, in each report.
struct Rendered {
  std::string text;
  std::string json;
};

Rendered Render(const Value& value) {
  Rendered result;
  {
    testing::MemoryHost host;
    ReportWriter writer;
    writer.Open(host.CreateOutput("TEXT").file);
    TextRenderer text(writer);
    text.Put("value", value);
    writer.Close();
    result.text.assign(host.report().begin(), host.report().end());
  }
  testing::MemoryHost host;
  ReportWriter writer;
  writer.Open(host.CreateOutput("JSON").file);
  JsonRenderer json(writer);
  json.Started({1994, 1, 25}, {14, 30, 0, 0});
  json.BeginSection(" S", Shape::Object);
  json.Put("value", value);
  json.EndSection();
  json.Completed("", {1994, 1, 25}, {14, 30, 0, 0});
  const std::string document = Flattened(std::string(host.report().begin(), host.report().end()));
  const std::string start = "\"s\": {\"value\": ";
  const std::size_t at = document.find(start);
  const std::size_t end = document.find("}},\"completed\"");
  if (at != std::string::npos && end != std::string::npos) {
    result.json = document.substr(at + start.size(), end - at - start.size());
  } else {
    result.json = document;
  }
  return result;
}

TEST(JsonReport, EveryKindOfValueInBothReports) {
  struct Case {
    Value value;
    std::string_view text;
    std::string_view json;
  };
  const Case cases[] = {
      {Value::Unsigned(500), "500", "500"},
      {Value::Unsigned(7, 3), "  7", "7"},
      {Value::Signed(-32768), "-32768", "-32768"},
      {Value::Text("Harbour \"Light\" C:\\BBS"), "Harbour \"Light\" C:\\BBS",
       "\"Harbour \\\"Light\\\" C:\\\\BBS\""},
      // Code page 437 decoded: e acute, Theta, a box corner; NUL as a space,
      // control bytes as their glyphs.
      {Value::Text(std::string_view("\x82\xE9\xC9", 3)), "\x82\xE9\xC9",
       "\"\xC3\xA9\xCE\x98\xE2\x95\x94\""},
      // A NUL is a space in both: the text report holds no NUL byte.
      {Value::Text(std::string_view("a\0\x01\x1B\x7F", 5)), "a \x01\x1B\x7F",
       "\"a \xE2\x98\xBA\xE2\x86\x90\xE2\x8C\x82\""},
      {Value::Text(""), "", "\"\""},
      {Value::Coded(ValueKind::Character, 'Z'), "Z", "\"Z\""},
      {Value::Coded(ValueKind::YesNo, 0), "No [ Yes ]", "false"},
      {Value::Coded(ValueKind::YesNo, 1), "Yes [ No ]", "true"},
      {Value::Coded(ValueKind::YesNo, 2), "Unknown (2)", "{\"unknown\": 2}"},
      {Value::Coded(ValueKind::NonZeroYes, 200), "Yes [ No ]", "true"},
      {Value::Coded(ValueKind::NonZeroYes, 0), "No [ Yes ]", "false"},
      {Value::Coded(ValueKind::YesNoAsk, 0), "Yes [ No/Ask ]", "\"Yes\""},
      {Value::Coded(ValueKind::YesNoAsk, 2), "Ask [ No/Yes ]", "\"Ask\""},
      {Value::Coded(ValueKind::YesNoAsk, 3), "Unknown (3)", "{\"unknown\": 3}"},
      {Value::Coded(ValueKind::Colour, 11), "Light Cyan   ",
       "{\"colour\": \"Light Cyan\",\"blinking\": false}"},
      {Value::Coded(ValueKind::Colour, 0x8E), "Yellow        * Blinking * ",
       "{\"colour\": \"Yellow\",\"blinking\": true}"},
      {Value::Coded(ValueKind::Colour, 16), "Unknown (16)", "{\"unknown\": 16}"},
      {Value::Coded(ValueKind::Colour, 144), "Unknown (144)", "{\"unknown\": 144}"},
      {Value::Coded(ValueKind::Flags, 0x81), "X------X", "\"X------X\""},
      {Value::Coded(ValueKind::Days, 0x41), "X-----X", "\"X-----X\""},
      {Value::Coded(ValueKind::MailType, 0), "Local    [ Netmail/Echomail ]", "\"Local\""},
      {Value::Coded(ValueKind::MailType, 3), "Unknown (3)", "{\"unknown\": 3}"},
      {Value::Coded(ValueKind::MessageStatus, 0), "Priv & Pub [ Private/Public/RO ]",
       "\"Priv & Pub\""},
      {Value::Coded(ValueKind::MessageStatus, 3), "Read Only  [ Priv & Pub/Priv/Pub ]",
       "\"Read Only\""},
      {Value::Coded(ValueKind::Multitasker, 6), "Pc-Mos/386", "\"Pc-Mos/386\""},
      {Value::Coded(ValueKind::Multitasker, 7), "Unknown (7)", "{\"unknown\": 7}"},
      {Value::Coded(ValueKind::EventStatus, 1), "Enabled  ", "\"Enabled\""},
      {Value::Coded(ValueKind::EventStatus, 9), "Disabled ", "\"Disabled\""},
      {Value::Coded(ValueKind::ProtocolStatus, 2),
       "Error Free Connects Only [ Not Available/Available ]", "\"Error Free Connects Only\""},
      {Value::Coded(ValueKind::LogStyle, 9), "FrontDoor", "\"FrontDoor\""},
      {Value::Choice("Pick An Alias [ Real Names Only/Handles Only]"),
       "Pick An Alias [ Real Names Only/Handles Only]", "\"Pick An Alias\""},
      {Value::Address({2, 254, 100, 0}), "2:254/100.0", "\"2:254/100.0\""},
      {Value::Address({65535, 65535, 65535, 65535}), "65535:65535/65535.65535",
       "\"65535:65535/65535.65535\""},
      {Value::Version(6, 8), "6.8", "\"6.8\""},
      {Value::Unknown(12), "Unknown (12)", "{\"unknown\": 12}"},
  };
  for (const Case& c : cases) {
    const Rendered rendered = Render(c.value);
    EXPECT_EQ(rendered.text, c.text) << c.json;
    EXPECT_EQ(rendered.json, c.json) << c.text;
  }
}

TEST(JsonReport, KeysAreLabelsAndTitlesInSnakeCase) {
  struct Case {
    std::string_view words;
    std::string_view key;
  };
  const Case cases[] = {
      {" MODEM / SETUP", "modem_setup"},
      {" OTHER / ALT FUNCTION KEYS", "other_alt_function_keys"},
      {" ENVIRONMENT & SYSTEM SETTINGS", "environment_system_settings"},
      {" Maximum Baud         : ", "maximum_baud"},
      {" Days To Keep Rcv'd Msgs : ", "days_to_keep_rcv_d_msgs"},
      {"+Allow File Attaches     : ", "allow_file_attaches"},
      {" Ext. Editor : ", "ext_editor"},
      {" Reply Header: ", "reply_header"},
      {" Log : Name Word #     : ", "log_name_word"},
      {" Time Limit For Logon Period (min)    : ", "time_limit_for_logon_period_min"},
      {" Xmodem/1K-g           : ", "xmodem_1k_g"},
      {" 300bps  Exit         : ", "300bps_exit"},
      {" 4Dos Version : ", "4dos_version"},
      {"     Write Security: ", "write_security"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SnakeCaseKey(c.words), c.key) << c.words;
  }
}

TEST(JsonReport, ChosenWordAndLocalTime) {
  EXPECT_EQ(ChosenWord("Netmail  [ Local/Echomail ]"), "Netmail");
  EXPECT_EQ(ChosenWord("Deleted  "), "Deleted");
  EXPECT_EQ(IsoLocalTime({1994, 1, 5}, {9, 5, 7, 0}), "1994-01-05T09:05:07");
}

}  // namespace
}  // namespace quillmark
