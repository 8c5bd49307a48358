// Each kind of value as both reports show it, and the keys of the section
// tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_fields.h"
#include "config/config_sections.h"
#include "json_check.h"
#include "memory_host.h"
#include "platform/cp437.h"
#include "program_runner.h"
#include "report/formatters.h"
#include "report/json_renderer.h"
#include "report/report_keys.h"
#include "report/rows.h"
#include "report/text_forms.h"
#include "report/text_renderer.h"

namespace quillmark {
namespace {

// The document with its line breaks and indents taken out, so a nested value
// reads as one line: {"unknown": 3}.
std::string Flattened(std::string_view json) {
  // Only a line feed and the spaces right after it are dropped, so the space after a colon stays
  // while nothing follows a comma. That is why the expected strings read {"level": 10,"flags":
  // []}. The scan does not track quotes, so a raw line feed inside a string would be removed as
  // well.
  std::string out;
  for (std::size_t i = 0; i < json.size(); ++i) {
    if (json[i] == '\n') {
      // The bound on i + 1 matters at the document's final line feed, where there is no next
      // character to look at.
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
  // Bytes as the text report stores them, in code page 437 and not UTF-8.
  std::string text;
  // The value alone in flattened UTF-8, or the whole flattened document if the value could not be
  // cut out.
  std::string json;
};

Rendered Render(const Value& value) {
  Rendered result;
  {
    testing::MemoryHost host;
    ReportWriter writer;
    writer.Open(host.CreateOutput("TEXT").file);
    WriteValueText(writer, value);
    writer.Close();
    result.text.assign(host.report().begin(), host.report().end());
  }
  testing::MemoryHost host;
  ReportWriter writer;
  writer.Open(host.CreateOutput("JSON").file);
  JsonRenderer json(writer);
  json.Start({1994, 1, 25}, {14, 30, 0, 0}, "C:\\BOARD");
  SectionDocument section;
  section.Start({" S", "s"});
  section.Field("value", "", value);
  json.Section(section);
  json.Complete({1994, 1, 25}, {14, 30, 0, 0}, 0);
  const std::string document = Flattened(std::string(host.report().begin(), host.report().end()));
  const std::string start = "\"s\": {\"value\": ";
  const std::size_t at = document.find(start);
  const std::size_t end = document.find("}},\"unavailable\"");
  if (at != std::string::npos && end != std::string::npos) {
    result.json = document.substr(at + start.size(), end - at - start.size());
  } else {
    result.json = document;
  }
  return result;
}

Value TimeOfDayText(std::string_view text) {
  Value value = Value::Text(text);
  value.meaning = TextMeaning::TimeOfDay;
  return value;
}

const std::string kOwnText = "caf\xC3\xA9 \xE2\x82\xAC\x1B\n";

TEST(JsonReport, EveryKindOfValueInBothReports) {
  struct Case {
    Value value;
    std::string_view text;
    std::string_view json;
  };
  const Case cases[] = {
      {Value::Unsigned(500), "500", "500"},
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
      {Value::Coded(ValueKind::YesNo, 2), "Unknown (2)", "null,\"unknown\": {\"value\": 2}"},
      {Value::Coded(ValueKind::NonZeroYes, 200), "Yes [ No ]", "true"},
      {Value::Coded(ValueKind::NonZeroYes, 0), "No [ Yes ]", "false"},
      {Value::Coded(ValueKind::YesNoAsk, 0), "Yes [ No/Ask ]", "\"Yes\""},
      {Value::Coded(ValueKind::YesNoAsk, 2), "Ask [ No/Yes ]", "\"Ask\""},
      {Value::Coded(ValueKind::YesNoAsk, 3), "Unknown (3)", "null,\"unknown\": {\"value\": 3}"},
      {Value::Coded(ValueKind::Colour, 11), "Light Cyan   ",
       "{\"colour\": \"Light Cyan\",\"code\": 11,\"rgb\": \"#55FFFF\",\"blinking\": false}"},
      {Value::Coded(ValueKind::Colour, 0x8E), "Yellow        * Blinking * ",
       "{\"colour\": \"Yellow\",\"code\": 14,\"rgb\": \"#FFFF55\",\"blinking\": true}"},
      {Value::Coded(ValueKind::Colour, 0), "Black        ",
       "{\"colour\": \"Black\",\"code\": 0,\"rgb\": \"#000000\",\"blinking\": false}"},
      {Value::Coded(ValueKind::Colour, 16), "Unknown (16)", "null,\"unknown\": {\"value\": 16}"},
      {Value::Coded(ValueKind::Colour, 144), "Unknown (144)", "null,\"unknown\": {\"value\": 144}"},
      // The set ones, in the text's column order.
      {Value::Coded(ValueKind::Flags, 0x81), "X------X", "[\"A1\",\"A8\"]"},
      {Value::Coded(ValueKind::Flags, 0), "--------", "[]"},
      {Value::Coded(ValueKind::Days, 0x41), "X-----X", "[\"Sun\",\"Sat\"]"},
      {Value::Coded(ValueKind::Days, 0x7F), "XXXXXXX",
       "[\"Sun\",\"Mon\",\"Tue\",\"Wed\",\"Thu\",\"Fri\",\"Sat\"]"},
      {Value::Access(10, {0x05, 0x00, 0x80, 0x01}), "10",
       "{\"level\": 10,\"flags\": [\"A1\",\"A3\",\"C8\",\"D1\"]}"},
      {Value::Access(65535, {0, 0, 0, 0}), "65535", "{\"level\": 65535,\"flags\": []}"},
      {Value::Coded(ValueKind::MailType, 0), "Local    [ Netmail/Echomail ]", "\"Local\""},
      {Value::Coded(ValueKind::MailType, 3), "Unknown (3)", "null,\"unknown\": {\"value\": 3}"},
      {Value::Coded(ValueKind::MessageStatus, 0), "Priv & Pub [ Private/Public/RO ]",
       "\"Priv & Pub\""},
      {Value::Coded(ValueKind::MessageStatus, 3), "Read Only  [ Priv & Pub/Priv/Pub ]",
       "\"Read Only\""},
      {Value::Coded(ValueKind::Multitasker, 6), "Pc-Mos/386", "\"Pc-Mos/386\""},
      {Value::Coded(ValueKind::Multitasker, 7), "Unknown (7)", "null,\"unknown\": {\"value\": 7}"},
      {Value::Coded(ValueKind::EventStatus, 1), "Enabled  ", "\"Enabled\""},
      {Value::Coded(ValueKind::EventStatus, 9), "Disabled ", "\"Disabled\""},
      {Value::Coded(ValueKind::ProtocolStatus, 2),
       "Error Free Connects Only [ Not Available/Available ]", "\"Error Free Connects Only\""},
      {Value::Coded(ValueKind::LogStyle, 9), "FrontDoor", "\"FrontDoor\""},
      {Value::Coded(ValueKind::UserNames, 0), "Real Names Only [ Handles Only/Pick An Alias ]",
       "\"Real Names Only\""},
      {Value::Coded(ValueKind::UserNames, 2), "Pick An Alias [ Real Names Only/Handles Only]",
       "\"Pick An Alias\""},
      {Value::Address({2, 254, 100, 0}), "2:254/100.0",
       "{\"zone\": 2,\"net\": 254,\"node\": 100,\"point\": 0,\"text\": \"2:254/100.0\"}"},
      {Value::Address({65535, 65535, 65535, 65535}), "65535:65535/65535.65535",
       "{\"zone\": 65535,\"net\": 65535,\"node\": 65535,\"point\": 65535,"
       "\"text\": \"65535:65535/65535.65535\"}"},
      {Value::Version(6, 8), "6.8", "\"6.8\""},
      {Value::Unknown(12), "Unknown (12)", "null,\"unknown\": {\"value\": 12}"},
      // A time of day as stored, with its hour and minute when it reads as
      // one: H:MM or HH:MM, hour 0-23, minute 0-59.
      {TimeOfDayText("03:00"), "03:00", "{\"text\": \"03:00\",\"hour\": 3,\"minute\": 0}"},
      {TimeOfDayText("9:05"), "9:05", "{\"text\": \"9:05\",\"hour\": 9,\"minute\": 5}"},
      {TimeOfDayText("23:59"), "23:59", "{\"text\": \"23:59\",\"hour\": 23,\"minute\": 59}"},
      {TimeOfDayText("24:00"), "24:00", "{\"text\": \"24:00\",\"hour\": null,\"minute\": null}"},
      {TimeOfDayText("12:60"), "12:60", "{\"text\": \"12:60\",\"hour\": null,\"minute\": null}"},
      {TimeOfDayText("9:5"), "9:5", "{\"text\": \"9:5\",\"hour\": null,\"minute\": null}"},
      {TimeOfDayText(" 9:05"), " 9:05", "{\"text\": \" 9:05\",\"hour\": null,\"minute\": null}"},
      {TimeOfDayText(""), "", "{\"text\": \"\",\"hour\": null,\"minute\": null}"},
      // The environment's own text in JSON, whole, not its code page 437
      // form: the euro sign has none, a control byte is escaped.
      {Value::HostText("caf\x82 ?\x1B", kOwnText), "caf\x82 ?\x1B",
       "\"caf\xC3\xA9 \xE2\x82\xAC\\u001b\\n\""},
  };
  for (const Case& c : cases) {
    const Rendered rendered = Render(c.value);
    EXPECT_EQ(rendered.text, c.text) << c.json;
    EXPECT_EQ(rendered.json, c.json) << c.text;
  }
}

// Both reports name a choice by the same word: the text report's form of
// every stored byte starts with the JSON report's word, or shows the byte as
// unknown where the JSON report does.
TEST(JsonReport, TextFormsStartWithTheChoiceWord) {
  // YesNo and NonZeroYes belong here although the JSON report writes them as true and false:
  // ChoiceWord must still return a word for them, or the loop would demand the unknown text.
  const ValueKind kinds[] = {
      ValueKind::YesNo,       ValueKind::NonZeroYes,     ValueKind::YesNoAsk,
      ValueKind::MailType,    ValueKind::MessageStatus,  ValueKind::Multitasker,
      ValueKind::EventStatus, ValueKind::ProtocolStatus, ValueKind::LogStyle,
      ValueKind::Colour,      ValueKind::UserNames};
  for (const ValueKind kind : kinds) {
    // The counter is wider than a byte because a std::uint8_t would wrap from 255 to 0 and the
    // loop would not end.
    for (unsigned code = 0; code < 256; ++code) {
      const auto byte = static_cast<std::uint8_t>(code);
      // The view comes from a temporary, so its characters are copied before that temporary is
      // destroyed.
      const std::string shown(ShownText(kind, byte).view());
      const std::optional<std::string_view> word = ChoiceWord(kind, byte);
      if (word) {
        // A prefix is enough, since the text form may add the alternatives or padding: "No"
        // against "No [ Yes ]" for YesNo 0. YesNo 2 has no word and must read "Unknown (2)".
        EXPECT_TRUE(shown.starts_with(*word)) << shown << " / " << *word;
      } else {
        EXPECT_EQ(shown, UnknownValueText(byte).view());
      }
    }
  }
}

// The labelled sections' tables write the key table's keys, in its order
// (the schema and the reference are made from the same table), and the keys
// renamed in format 3 are the new ones: one word for one thing.
TEST(JsonReport, SectionTablesWriteTheKeyTablesKeys) {
  namespace rk = report_key;
  const struct {
    const LabelledSection* section;
    std::span<const rk::KeyTitle> members;
  } tables[] = {
      {&kModemSetupSection, rk::modem_setup::kMembers},
      {&kModemInitialisationSection, rk::modem_initialisation::kMembers},
      {&kModemErrorLevelsSection, rk::modem_errorlevels::kMembers},
      {&kModemRestrictionsSection, rk::modem_restrictions::kMembers},
      {&kPathsSection, rk::other_paths::kMembers},
      {&kColoursSection, rk::other_colours::kMembers},
      {&kVideoSection, rk::other_video::kMembers},
      {&kUserOptionsSection, rk::other_user_options::kMembers},
      {&kPagingSection, rk::other_paging::kMembers},
      {&kSystemMessagesSection, rk::other_system_messages::kMembers},
      {&kSystemSection, rk::other_system::kMembers},
      {&kMessageGlobalOptionsSection, rk::messages_global_options::kMembers},
      {&kFileGlobalOptionsSection, rk::files_global_options::kMembers},
      {&kInternalProtocolsSection, rk::files_internal_protocols::kMembers},
  };
  const std::vector<std::uint8_t> record(config_field::RecordSize);
  std::set<std::string_view> written;
  for (const auto& table : tables) {
    SectionDocument document;
    BuildLabelledSection(document, RecordView(record), *table.section);
    std::vector<std::string_view> keys;
    for (const Item& item : document.items()) {
      keys.push_back(item.key);
      written.insert(item.key);
    }
    std::vector<std::string_view> expected;
    for (const rk::KeyTitle& member : table.members) {
      expected.push_back(member.key);
    }
    EXPECT_EQ(keys, expected) << table.section->heading.title;
  }
  const struct {
    std::string_view format_2;
    std::string_view format_3;
  } renames[] = {
      {"connect_300", "connect_300bps"},
      {"connect_1200", "connect_1200bps"},
      {"connect_2400", "connect_2400bps"},
      {"connect_4800", "connect_4800bps"},
      {"connect_9600", "connect_9600bps"},
      {"connect_19k", "connect_19kbps"},
      {"connect_38k", "connect_38kbps"},
      {"window_border_fore", "window_border_foreground"},
      {"window_border_back", "window_border_background"},
      {"hilite_prompt_fore", "hilite_prompt_foreground"},
      {"hilite_prompt_back", "hilite_prompt_background"},
      {"cr_prompt_fore", "cr_prompt_foreground"},
      {"cr_prompt_back", "cr_prompt_background"},
      {"sysops_name", "sysop_name"},
  };
  for (const auto& rename : renames) {
    EXPECT_EQ(written.count(rename.format_2), 0u) << rename.format_2;
    EXPECT_EQ(written.count(rename.format_3), 1u) << rename.format_3;
  }
  // Every colour pair ends in _foreground and _background.
  for (const rk::KeyTitle& member : rk::other_colours::kMembers) {
    EXPECT_TRUE(member.key.ends_with("foreground") || member.key.ends_with("background"))
        << member.key;
  }
  // The default combined list names the area by its number as "area".
  EXPECT_EQ(std::string_view(rk::messages_default_combined_settings::kMembers[0].key), "area");
}

// Every labelled section keys its values as the JSON report does: plain
// snake-case keys that never begin with a digit, each once in its section.
TEST(JsonReport, SectionTablesKeyEveryValueOnce) {
  // This list is kept by hand, so a new labelled section is checked only once it is added here.
  const LabelledSection* sections[] = {&kModemSetupSection,
                                       &kModemInitialisationSection,
                                       &kModemErrorLevelsSection,
                                       &kModemRestrictionsSection,
                                       &kPathsSection,
                                       &kNewUserDefaultsSection,
                                       &kColoursSection,
                                       &kVideoSection,
                                       &kUserOptionsSection,
                                       &kPagingSection,
                                       &kSystemMessagesSection,
                                       &kSystemSection,
                                       &kMessageGlobalOptionsSection,
                                       &kFileGlobalOptionsSection,
                                       &kInternalProtocolsSection};
  // A zero-filled record of full size is enough, because the checks look at the keys and not at
  // the values.
  const std::vector<std::uint8_t> record(config_field::RecordSize);
  for (const LabelledSection* section : sections) {
    // The document and the key set start afresh for each section, so two sections may use the same
    // key. The set holds views, and the document is declared first so that it outlives them.
    SectionDocument document;
    BuildLabelledSection(document, RecordView(record), *section);
    std::set<std::string_view> keys;
    // Without this check a section that produced no items would pass, as the loop below would not
    // run.
    EXPECT_FALSE(document.items().empty()) << section->heading.title;
    for (const Item& item : document.items()) {
      // The insertion reports false when the key is already in the set, which is how a duplicate
      // shows up.
      EXPECT_TRUE(keys.insert(item.key).second) << item.key;
      EXPECT_FALSE(item.key.empty());
      // EXPECT_FALSE does not stop the test, so the emptiness check is repeated here to keep
      // key[0] from being read on an empty key.
      EXPECT_FALSE(!item.key.empty() && item.key[0] >= '0' && item.key[0] <= '9') << item.key;
      for (const char c : item.key) {
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << item.key;
      }
    }
  }
}

// Local time with its offset from UTC, east positive, half and quarter
// hours too.
// doc/cp437.json, the table a script uses to get a board file's bytes back
// from the JSON report's text, is the program's own mapping, byte by byte.
TEST(JsonReport, TheShippedCodePageTableIsTheProgramsMapping) {
  const std::string table = testing::ReadFileText(std::string(QUILLMARK_DOC_DIR) + "/cp437.json");
  fuzzing::JsonTree document;
  ASSERT_TRUE(fuzzing::StrictJsonReader(table).Read(document));
  ASSERT_EQ(document.type, fuzzing::JsonTree::Type::Array);
  ASSERT_EQ(document.items.size(), 256u);
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::string utf8;
    AppendCp437ByteAsUtf8(utf8, static_cast<char>(byte));
    EXPECT_EQ(document.items[byte].text, utf8) << byte;
  }
}

// A stored byte with no word is null, and the object that holds the member
// gets the byte in its "unknown", after its own members: a section, and an
// entry of a list, each its own.
TEST(JsonReport, BytesWithNoWordGoIntoTheHoldingObjectsUnknown) {
  testing::MemoryHost host;
  ReportWriter writer;
  writer.Open(host.CreateOutput("JSON").file);
  JsonRenderer json(writer, JsonLayout::Compact);
  json.Start({1994, 1, 25}, {14, 30, 0, 0, 60}, "B");
  SectionDocument section;
  section.Start({" S", "s"});
  section.Field("first", "", Value::Coded(ValueKind::YesNo, 7));
  section.Field("fine", "", Value::Coded(ValueKind::YesNo, 1));
  section.List("entries");
  section.Group();
  section.Field("colour", "", Value::Coded(ValueKind::Colour, 200));
  section.Field("mail", "", Value::Coded(ValueKind::MailType, 9));
  section.End();
  section.Group();
  section.Field("colour", "", Value::Coded(ValueKind::Colour, 1));
  section.End();
  section.End();
  section.Field("last", "", Value::Unknown(12));
  json.Section(section);
  json.Complete({1994, 1, 25}, {14, 30, 1, 0, 60}, 0);
  const std::string report(host.report().begin(), host.report().end());
  EXPECT_NE(
      report.find("\"sections\":{\"s\":{\"first\":null,\"fine\":true,\"entries\":["
                  "{\"colour\":null,\"mail\":null,\"unknown\":{\"colour\":200,\"mail\":9}},"
                  "{\"colour\":{\"colour\":\"Blue\",\"code\":1,\"rgb\":\"#0000AA\","
                  "\"blinking\":false}}],\"last\":null,\"unknown\":{\"first\":7,\"last\":12}}},"
                  "\"unavailable\":{},\"stopped\":null,"),
      std::string::npos)
      << report;
}

// The compact layout, one document a line for JSON Lines: the indented
// document's members with "," and ":" as separators and no whitespace
// outside strings.
TEST(JsonReport, CompactLayoutIsOneLineWithoutWhitespace) {
  const auto render = [](JsonLayout layout) {
    testing::MemoryHost host;
    ReportWriter writer;
    writer.Open(host.CreateOutput("JSON").file);
    JsonRenderer json(writer, layout);
    json.Start({1994, 1, 25}, {14, 30, 0, 0, 60}, "C:\\A B");
    SectionDocument section;
    section.Start({" S", "s"});
    section.Field("text", "", Value::Text("a: b, c"));
    section.Field("days", "", Value::Coded(ValueKind::Days, 0x41));
    section.Field("none", "", Value::Coded(ValueKind::Flags, 0));
    section.Field("access", "", Value::Access(5, {1, 0, 0, 0}));
    json.Section(section);
    json.Complete({1994, 1, 25}, {14, 30, 1, 0, 60}, 0);
    return std::string(host.report().begin(), host.report().end());
  };
  EXPECT_EQ(render(JsonLayout::Compact),
            "{\"generator\":\"Quillmark 1.00\",\"format_version\":3,\"board\":\"C:\\\\A B\","
            "\"board_path\":null,\"board_index\":1,\"started\":\"1994-01-25T14:30:00+01:00\","
            "\"sections\":{\"s\":{\"text\":\"a: b, c\","
            "\"days\":[\"Sun\",\"Sat\"],\"none\":[],\"access\":{\"level\":5,\"flags\":[\"A1\"]}}},"
            "\"unavailable\":{},\"stopped\":null,\"exit_code\":0,\"completed\":\"1994-01-25T14:30:"
            "01+01:00\"}\n");
  const std::string indented = render(JsonLayout::Indented);
  EXPECT_NE(indented.find("{\n  \"generator\": \"Quillmark 1.00\",\n"), std::string::npos);
}

// Local time with its offset from UTC, as RFC 3339 writes it: whole
// minutes below a day, west of UTC too, beyond the ±14 hours of today's
// zones; an offset of a day or more, or with seconds, as the same instant
// in UTC.
TEST(JsonReport, LocalTimeWithItsOffset) {
  struct Case {
    HostDate date;
    HostTime time;
    std::string_view stamp;
  };
  const HostDate day{1994, 1, 5};
  const Case cases[] = {
      {day, {9, 5, 7, 0, 0}, "1994-01-05T09:05:07+00:00"},
      {day, {9, 5, 7, 0, 60}, "1994-01-05T09:05:07+01:00"},
      {day, {9, 5, 7, 0, 330}, "1994-01-05T09:05:07+05:30"},
      {day, {9, 5, 7, 0, 345}, "1994-01-05T09:05:07+05:45"},
      {day, {9, 5, 7, 0, -600}, "1994-01-05T09:05:07-10:00"},
      {day, {9, 5, 7, 0, -210}, "1994-01-05T09:05:07-03:30"},
      {day, {9, 5, 7, 0, 14 * 60}, "1994-01-05T09:05:07+14:00"},
      // TZ=ABC-15 and ABC+20: beyond today's zones, still under a day.
      {day, {9, 5, 7, 0, 15 * 60}, "1994-01-05T09:05:07+15:00"},
      {day, {9, 5, 7, 0, -20 * 60}, "1994-01-05T09:05:07-20:00"},
      {day, {9, 5, 7, 0, 23 * 60 + 59}, "1994-01-05T09:05:07+23:59"},
      {day, {9, 5, 7, 0, -(23 * 60 + 59)}, "1994-01-05T09:05:07-23:59"},
      // A day or more: the instant in UTC.
      {day, {9, 5, 7, 0, 24 * 60}, "1994-01-04T09:05:07Z"},
      {day, {9, 5, 7, 0, -(24 * 60 + 59), -59}, "1994-01-06T10:05:06Z"},
      // TZ=ABC-1:30:15, across the end of February; and a leap day.
      {{1994, 3, 1}, {0, 10, 0, 0, 90, 15}, "1994-02-28T22:39:45Z"},
      {{2000, 3, 1}, {0, 0, 0, 0, 24 * 60}, "2000-02-29T00:00:00Z"},
      {{1999, 12, 31}, {23, 59, 59, 0, -90, -15}, "2000-01-01T01:30:14Z"},
      // Years of fewer or more than four digits (a clock or SOURCE_DATE_EPOCH
      // far off), as "%04d" writes them.
      {{987, 6, 7}, {1, 2, 3, 0, 0}, "0987-06-07T01:02:03+00:00"},
      {{12345, 6, 7}, {1, 2, 3, 0, 60}, "12345-06-07T01:02:03+01:00"},
      {{-5, 1, 1}, {1, 2, 3, 0, 0}, "-005-01-01T01:02:03+00:00"},
      {{10000, 1, 1}, {0, 0, 0, 0, 24 * 60}, "9999-12-31T00:00:00Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsoLocalTime(c.date, c.time), c.stamp);
  }
}

}  // namespace
}  // namespace quillmark
