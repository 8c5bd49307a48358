// The JSON writer against a plain model of the same document: numbers at
// every digit count, strings of every length around the writer's moves with
// a byte that needs its own form at each place, and documents long enough to
// fill many of the writer's windows and the report writer's blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "cp437_text.h"
#include "memory_host.h"
#include "report/json_writer.h"
#include "report/report_writer.h"

namespace quillmark {
namespace {

// A string as JSON has it, one character at a time.
std::string Quoted(std::string_view cp437) {
  std::string out = "\"";
  for (const char c : testing::Cp437ToUtf8(cp437)) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out + "\"";
}

// The document the writer is given, built the plain way beside it.
class Model {
 public:
  explicit Model(JsonLayout layout) : compact_(layout == JsonLayout::Compact) {
    text_ = "{";
    has_members_.push_back(false);
  }
  void Member(std::string_view key, bool in_object) {
    if (has_members_.back()) {
      text_ += ',';
    }
    has_members_.back() = true;
    if (!compact_) {
      text_ += '\n' + std::string(2 * has_members_.size(), ' ');
    }
    if (in_object) {
      text_ += '"' + std::string(key) + (compact_ ? "\":" : "\": ");
    }
  }
  void Open(char bracket) {
    text_ += bracket;
    has_members_.push_back(false);
  }
  void Close(char bracket) {
    const bool had_members = has_members_.back();
    has_members_.pop_back();
    if (had_members && !compact_) {
      text_ += '\n' + std::string(2 * has_members_.size(), ' ');
    }
    text_ += bracket;
  }
  void Add(std::string_view text) { text_ += text; }
  // The list of the names whose bits are set in `bits`.
  template <typename Names>
  void NameList(std::uint32_t bits, const Names& names) {
    Open('[');
    for (std::size_t bit = 0; bit < 32; ++bit) {
      if ((bits >> bit & 1) != 0) {
        Member("", false);
        Add('"' + std::string(names[bit]) + '"');
      }
    }
    Close(']');
  }
  std::string Finish() {
    while (!has_members_.empty()) {
      Close('}');
    }
    return text_ + "\n";
  }

 private:
  bool compact_;
  std::string text_;
  std::vector<bool> has_members_;
};

// The documents are long: a difference is shown by the first byte that
// differs and the text around it, not by the whole of both.
void ExpectSameDocument(const std::string& written, const std::string& expected) {
  std::size_t at = 0;
  while (at < written.size() && at < expected.size() && written[at] == expected[at]) {
    ++at;
  }
  if (at == written.size() && at == expected.size()) {
    return;
  }
  const std::size_t from = at > 60 ? at - 60 : 0;
  ADD_FAILURE() << "first difference at byte " << at << " of " << written.size() << " written, "
                << expected.size() << " expected\nwritten:  " << written.substr(from, 120)
                << "\nexpected: " << expected.substr(from, 120);
}

// Runs `write` on a writer and on the model, returning both documents.
template <typename Write>
std::pair<std::string, std::string> BothWays(JsonLayout layout, Write write) {
  testing::MemoryHost host;
  ReportWriter report;
  report.Open(host.CreateOutput("JSON").file);
  JsonWriter json(report, layout);
  Model model(layout);
  json.Begin();
  write(json, model);
  json.Finish();
  report.Close();
  return {std::string(host.report().begin(), host.report().end()), model.Finish()};
}

TEST(JsonWriter, NumbersAtEveryDigitCount) {
  std::vector<std::int64_t> numbers = {0,
                                       std::numeric_limits<std::int64_t>::max(),
                                       std::numeric_limits<std::int64_t>::min(),
                                       65535,
                                       -32768,
                                       4294967295,
                                       4294967296};
  std::int64_t power = 1;
  for (int digits = 1; digits <= 18; ++digits) {
    power *= 10;
    for (const std::int64_t near : {power - 1, power, power + 1, power / 2 + 7}) {
      numbers.push_back(near);
      numbers.push_back(-near);
    }
  }
  for (std::int64_t n = 0; n < 100000; n += 37) {
    numbers.push_back(n);
  }
  const auto [written, expected] =
      BothWays(JsonLayout::Indented, [&](JsonWriter& json, Model& model) {
        json.Member("numbers");
        model.Member("numbers", true);
        json.Open(Shape::Array);
        model.Open('[');
        for (const std::int64_t n : numbers) {
          json.Member("");
          model.Member("", false);
          json.Number(n);
          model.Add(std::to_string(n));
        }
        json.Close();
        model.Close(']');
      });
  ExpectSameDocument(written, expected);
}

TEST(JsonWriter, StringsOfEveryLengthWithAByteThatNeedsItsOwnForm) {
  // Plain, then each kind of byte that is not copied as it is: a quote, a
  // backslash, one of code page 437's letters, its NUL and control glyphs.
  const char specials[] = {'\0', '"', '\\', '\x82', '\x7F', '\x1B', '\xDB'};
  const auto [written, expected] =
      BothWays(JsonLayout::Indented, [&](JsonWriter& json, Model& model) {
        json.Member("strings");
        model.Member("strings", true);
        json.Open(Shape::Array);
        model.Open('[');
        for (std::size_t size = 0; size <= 200; ++size) {
          std::string text;
          for (std::size_t i = 0; i < size; ++i) {
            text += static_cast<char>('a' + i % 26);
          }
          std::vector<std::string> texts = {text};
          for (const char special : specials) {
            for (const std::size_t at :
                 {std::size_t{0}, size / 2, size - 1, size - 2, size - 9, size - 16, size - 17}) {
              if (at < size) {
                std::string changed = text;
                changed[at] = special;
                texts.push_back(changed);
              }
            }
          }
          // Every byte one that is not copied as it is.
          texts.emplace_back(size, '\xC9');
          for (const std::string& each : texts) {
            json.Member("");
            model.Member("", false);
            json.String(each);
            model.Add(Quoted(each));
          }
        }
        json.Close();
        model.Close(']');
      });
  ExpectSameDocument(written, expected);
}

// Many members of every kind, nested, in both layouts: far more than one
// window of the writer and one block of the report writer, with lists of
// names longer than a window.
TEST(JsonWriter, LongDocumentsMatchTheModel) {
  const std::string_view names[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8",
                                    "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8",
                                    "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8",
                                    "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"};
  for (const JsonLayout layout : {JsonLayout::Indented, JsonLayout::Compact}) {
    const auto [written, expected] = BothWays(layout, [&](JsonWriter& json, Model& model) {
      json.Member("areas");
      model.Member("areas", true);
      json.Open(Shape::Array);
      model.Open('[');
      for (std::uint32_t area = 0; area < 3000; ++area) {
        json.Member("");
        model.Member("", false);
        json.Open(Shape::Object);
        model.Open('{');
        json.Member("number");
        model.Member("number", true);
        json.Number(area);
        model.Add(std::to_string(area));
        json.Member("a_rather_long_key_of_thirty_three");
        model.Member("a_rather_long_key_of_thirty_three", true);
        const std::string name = "Area \"" + std::to_string(area) + "\" C:\\AREA";
        json.String(name);
        model.Add(Quoted(name));
        json.Member("empty");
        model.Member("empty", true);
        json.Open(Shape::Object);
        model.Open('{');
        json.Close();
        model.Close('}');
        json.Member("set");
        model.Member("set", true);
        json.Open(Shape::Object);
        model.Open('{');
        json.Member("flags");
        model.Member("flags", true);
        // Mostly the same set, as a board's areas have them; now and then
        // another.
        const std::uint32_t bits = area % 7 == 0 ? area * 2654435761u : 0xFFFFFFFFu;
        json.PlainStringList(bits, names);
        model.NameList(bits, names);
        json.Member("yes");
        model.Member("yes", true);
        json.Literal("true");
        model.Add("true");
        // A number and a list of names as one object, here and one level
        // out, so that its pieces are laid out again at each change.
        json.Member("access");
        model.Member("access", true);
        json.NumberAndNames("level", area, "flags", bits, names);
        model.Open('{');
        model.Member("level", true);
        model.Add(std::to_string(area));
        model.Member("flags", true);
        model.NameList(bits, names);
        model.Close('}');
        json.Close();
        model.Close('}');
        if (area % 5 == 0) {
          json.Member("outer_access");
          model.Member("outer_access", true);
          json.NumberAndNames("level", area, "flags", 0, names);
          model.Open('{');
          model.Member("level", true);
          model.Add(std::to_string(area));
          model.Member("flags", true);
          model.Add("[]");
          model.Close('}');
        }
        json.Close();
        model.Close('}');
      }
      json.Close();
      model.Close(']');
      // Deep enough for a whole list of names to be longer than a window.
      for (int level = 0; level < 20; ++level) {
        json.Member("deeper");
        model.Member("deeper", true);
        json.Open(Shape::Object);
        model.Open('{');
      }
      json.Member("flags");
      model.Member("flags", true);
      json.PlainStringList(0xFFFFFFFFu, names);
      model.Open('[');
      for (const std::string_view name : names) {
        model.Member("", false);
        model.Add('"' + std::string(name) + '"');
      }
      model.Close(']');
    });
    EXPECT_GT(written.size(), 3 * ReportWriter::kBlockSize);
    ExpectSameDocument(written, expected);
  }
}

// An object of a number and a literal in one piece, as a listing's areas not
// in use are written, against the same object written member by member: the
// first entry of an array without a separator, the pieces laid out again
// when the keys, the literal or the depth change, a member of an object and
// keys too long for the pieces written the plain way, and a document far
// longer than one window.
TEST(JsonWriter, NumberAndLiteralObjectsMatchTheModel) {
  struct Case {
    std::string_view number_key;
    std::string_view literal_key;
    std::string_view literal;
  };
  const Case cases[] = {
      {"number", "in_use", "false"},
      {"number", "in_use", "true"},
      {"level", "in_use", "false"},
      {"number", "enabled", "null"},
      {"a_number_key_longer_than_the_pieces", "in_use", "false"},
      {"number", "a_literal_key_longer_than_the_pieces", "true"},
  };
  for (const JsonLayout layout : {JsonLayout::Indented, JsonLayout::Compact}) {
    const auto [written, expected] = BothWays(layout, [&](JsonWriter& json, Model& model) {
      const auto pair = [&](std::string_view key, bool in_object, const Case& each,
                            std::int64_t number) {
        json.MemberNumberAndLiteral(key, each.number_key, number, each.literal_key, each.literal);
        model.Member(key, in_object);
        model.Open('{');
        model.Member(each.number_key, true);
        model.Add(std::to_string(number));
        model.Member(each.literal_key, true);
        model.Add(each.literal);
        model.Close('}');
      };
      json.Member("areas");
      model.Member("areas", true);
      json.Open(Shape::Array);
      model.Open('[');
      for (std::int64_t area = 0; area < 4000; ++area) {
        const Case& each = cases[area / 7 % std::size(cases)];
        if (area % 11 == 0) {
          // An array one level in, whose first entry is one of these.
          json.Member("");
          model.Member("", false);
          json.Open(Shape::Array);
          model.Open('[');
          pair("", false, each, area);
          pair("", false, each, -area);
          json.Close();
          model.Close(']');
        } else if (area % 13 == 0) {
          // A member of an object.
          json.Member("");
          model.Member("", false);
          json.Open(Shape::Object);
          model.Open('{');
          pair("area", true, each, area);
          json.Close();
          model.Close('}');
        } else {
          pair("", false, each, area * 1001);
        }
      }
      json.Close();
      model.Close(']');
    });
    EXPECT_GT(written.size(), 3 * ReportWriter::kBlockSize);
    ExpectSameDocument(written, expected);
  }
}

// The JSON report leaves out the report writer's look for NUL bytes, since
// its strings have none; a report opened after it on the same writer still
// has its NULs made spaces.
TEST(JsonWriter, NoNulInTheDocumentAndTheNextReportBlanksItsOwn) {
  testing::MemoryHost host;
  ReportWriter report;
  report.Open(host.CreateOutput("JSON").file);
  JsonWriter json(report);
  json.Begin();
  json.Member("text");
  json.String(std::string_view("a\0b", 3));
  json.Finish();
  report.Close();
  EXPECT_EQ(std::string(host.report().begin(), host.report().end()), "{\n  \"text\": \"a b\"\n}\n");

  testing::MemoryHost text_host;
  report.Open(text_host.CreateOutput("TEXT").file);
  report.Text(std::string_view("a\0b\r\n", 5));
  report.Close();
  EXPECT_EQ(std::string(text_host.report().begin(), text_host.report().end()), "a b\r\n");
}

// A member whose value never came (memory ran out between the two) is
// taken back whole, in either layout, first in its container or after
// others, in an object or an array; a member that has its value stays.
TEST(JsonWriter, AMemberWithoutItsValueIsTakenBack) {
  const auto written = [](JsonLayout layout, auto write) {
    testing::MemoryHost host;
    ReportWriter report;
    report.Open(host.CreateOutput("JSON").file);
    JsonWriter json(report, layout);
    json.Begin();
    write(json);
    json.DropUnwrittenMember();
    json.Finish();
    report.Close();
    return std::string(host.report().begin(), host.report().end());
  };
  const struct {
    const char* what;
    void (*write)(JsonWriter&);
    const char* compact;
    const char* indented;
  } cases[] = {
      {"first in the document", [](JsonWriter& j) { j.Member("started"); }, "{}\n", "{}\n"},
      {"after a member",
       [](JsonWriter& j) {
         j.Member("a");
         j.Number(1);
         j.Member("started");
       },
       "{\"a\":1}\n", "{\n  \"a\": 1\n}\n"},
      {"in an array after an element",
       [](JsonWriter& j) {
         j.Member("list");
         j.Open(Shape::Array);
         j.Member("");
         j.String("x");
         j.Member("");
       },
       "{\"list\":[\"x\"]}\n", "{\n  \"list\": [\n    \"x\"\n  ]\n}\n"},
      {"first in an array",
       [](JsonWriter& j) {
         j.Member("list");
         j.Open(Shape::Array);
         j.Member("");
       },
       "{\"list\":[]}\n", "{\n  \"list\": []\n}\n"},
      {"in an inner object",
       [](JsonWriter& j) {
         j.Member("o");
         j.Open(Shape::Object);
         j.Member("b");
         j.Literal("true");
         j.Member("c");
       },
       "{\"o\":{\"b\":true}}\n", "{\n  \"o\": {\n    \"b\": true\n  }\n}\n"},
      {"a value written",
       [](JsonWriter& j) {
         j.Member("a");
         j.String("b:");
       },
       "{\"a\":\"b:\"}\n", "{\n  \"a\": \"b:\"\n}\n"},
      {"an empty array written",
       [](JsonWriter& j) {
         j.Member("a");
         j.Open(Shape::Array);
         j.Close();
       },
       "{\"a\":[]}\n", "{\n  \"a\": []\n}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(written(JsonLayout::Compact, c.write), c.compact);
    EXPECT_EQ(written(JsonLayout::Indented, c.write), c.indented);
  }
}

}  // namespace
}  // namespace quillmark
