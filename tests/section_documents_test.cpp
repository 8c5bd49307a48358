// Sections built in process from records the board builder wrote, with no
// host, no run and no screen: the items each section gives, and how the two
// renderers lay them out.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_sections.h"
#include "areas/event_fields.h"
#include "areas/file_area_fields.h"
#include "areas/message_area_fields.h"
#include "areas/protocol_fields.h"
#include "boards/board_builder.h"
#include "config/config_fields.h"
#include "config/config_record.h"
#include "config/config_sections.h"
#include "memory_host.h"
#include "report/json_renderer.h"
#include "report/rows.h"
#include "report/text_renderer.h"

namespace quillmark {
namespace {

// A table of `count` records of `size` bytes holding `bytes`.
RecordTable TableOf(std::span<const std::uint8_t> bytes, std::size_t count, std::size_t size) {
  // The bytes are copied into the table's own storage, so a later change to the board does not
  // reach a table already made.
  RecordTable table(count, size);
  for (std::size_t number = 1; number <= count; ++number) {
    // Record numbers start at 1 while offsets start at 0, so record 3 begins at 2 * size. `bytes`
    // must hold at least count * size bytes, because subspan does not check its range. Bytes past
    // that are ignored, which lets a test take just the first areas of a board.
    const auto record = bytes.subspan((number - 1) * size, size);
    std::copy(record.begin(), record.end(), table.RecordBytes(number).begin());
  }
  return table;
}

// The config is a table of one record. Because TableOf copies the bytes, a test has to set its
// config fields on the board before it calls this.
ConfigRecord ConfigOf(board::Board& b) {
  return ConfigRecord(TableOf(b.config_bytes(), 1, config_field::RecordSize));
}

// The section as each renderer writes it, the heading included.
struct Rendered {
  std::string text;
  std::string json;
};

// The section as `write` gives it to each renderer in turn.
Rendered RenderEach(const std::function<void(ReportRenderer&)>& write) {
  Rendered rendered;
  {
    // The inner scope gives the text report a host and writer of its own, gone before the JSON
    // report begins, so neither report can hold bytes of the other.
    testing::MemoryHost host;
    ReportWriter writer;
    writer.Open(host.CreateOutput("TEXT").file);
    TextRenderer text(writer);
    // `write` runs twice, once for each renderer, so whatever it captures must stand being
    // rendered more than once.
    write(text);
    // The writer may still hold the report until it is closed, so the host's bytes are read only
    // after this.
    writer.Close();
    rendered.text.assign(host.report().begin(), host.report().end());
  }
  testing::MemoryHost host;
  ReportWriter writer;
  writer.Open(host.CreateOutput("JSON").file);
  JsonRenderer json(writer);
  // A fixed date, time and path keep the JSON the same on each run. The text renderer gets no such
  // start, so its report is the section alone and can be compared whole, while the JSON checks
  // look for fragments inside a larger document.
  json.Start({1994, 1, 25}, {14, 30, 0, 0}, "C:\\BOARD");
  write(json);
  // The writer is not closed here: the report is read straight after this call, so the checks
  // count on Complete having passed all of it to the host.
  json.Complete({1994, 1, 25}, {14, 30, 0, 0}, 0);
  rendered.json.assign(host.report().begin(), host.report().end());
  return rendered;
}

Rendered Render(SectionDocument& document) {
  return RenderEach([&](ReportRenderer& out) { out.Section(document); });
}

// The keys of the document's items in order, a listing's entries made as a
// renderer makes them; "{" and "}" for groups and their ends, "[" for a
// list.
std::string KeyOutline(SectionDocument& document) {
  std::string outline;
  // A std::function rather than a plain lambda, since it has to name itself: it is handed to
  // PullEntries for the entries of a nested list and so runs again at each level.
  std::function<void(std::span<const Item>)> add = [&](std::span<const Item> items) {
    for (const Item& item : items) {
      switch (item.kind) {
        case ItemKind::Field:
          outline += std::string(item.key) + " ";
          break;
        case ItemKind::Group:
          outline += std::string(item.key) + "{ ";
          break;
        case ItemKind::List:
          outline += std::string(item.key) + "[ ";
          // A null pointer means there are no entries to pull for this list, and only its key is
          // added here.
          if (const ListEntries* entries = document.EntriesOf(item)) {
            document.PullEntries(*entries, add);
          }
          break;
        case ItemKind::End:
          // An End item is written the same way whatever it closes, so a list opened with "["
          // would also be closed with "}".
          outline += "} ";
          break;
      }
    }
  };
  // This serves both kinds of section: items the document holds itself, and listings whose entries
  // are made while they are being asked for.
  document.ForEachPart(add);
  return outline;
}

TEST(SectionDocuments, MessageAreaInUseAndUnused) {
  namespace f = message_area_field;
  board::Board b;
  // The first word of the address table is the zone of address 0. Area 2 has AKA index 0, so its
  // address reads 2:0/0.0, the other parts staying zero.
  b.Config().Set(WordField{config_field::AddressTableOffset}, 2);
  RecordWriter area = b.MessageArea(2);
  area.Set(f::MessageAreaName, "Harbour");
  area.Set(f::MailType, 2);
  area.Set(f::MessageAreaAttributes, 0x08 | 0x20);
  area.Set(f::AreaReadSecurity, 10);
  // 0x81 has bits 0 and 7 set, the first and last of the eight places: "X------X" in the text,
  // "A1" and "A8" in the JSON.
  area.Set(f::AreaReadFlags[0], 0x81);
  area.Set(f::AkaIndex, 0);
  // Three records put the area in use between two that were never filled in, so the change from
  // unused to used and back is covered.
  const RecordTable areas = TableOf(b.messages_bytes(), 3, f::RecordSize);
  const ConfigRecord config = ConfigOf(b);
  SectionDocument document;
  BuildMessageAreasSection(document, config, areas);

  // An area not in use gives only its number and in_use; the other members are left out rather
  // than given empty. The same document is walked here and then twice more by Render, so walking
  // it must not use it up.
  EXPECT_EQ(KeyOutline(document),
            "{ number in_use } "
            "{ number in_use name type_of_mail messages_status user_names "
            "days_to_keep_old_msgs days_to_keep_received_msgs maximum_number_of_msgs "
            "append_echomail_info allow_combined_access allow_file_attaches aka_address "
            "aka_index origin_line read_security write_security sysop_security } "
            "{ number in_use } ");
  const Rendered rendered = Render(document);
  const std::string flags = "--------";
  // The text is compared whole, so a changed blank or line order fails. The three access values,
  // separate members of the entry, share five lines side by side here, and aka_index has no line
  // of its own: it appears only in the outline and the JSON.
  EXPECT_EQ(rendered.text,
            " MESSAGES / MESSAGE AREAS\r\n ========================\r\n\r\n"
            " * Message Area   1 *  - [ Unused ]\r\n"
            " * Message Area   2 * \r\n"
            " Message Area Name       : Harbour\r\n"
            " Type Of Mail            : Echomail [ Local/Netmail ]\r\n"
            " Messages Status         : Priv & Pub [ Private/Public/RO ]\r\n"
            " User Names              : Handles Only [ Real Names Only/Pick An Alias ]\r\n"
            " Days To Keep Old Msgs   : 0\r\n"
            " Days To Keep Rcv'd Msgs : 0\r\n"
            " Maximum Number Of Msgs  : 0\r\n"
            " Append Echomail Info    : No [ Yes ]\r\n"
            " Allow Combined Access   : No [ Yes ]\r\n"
            "+Allow File Attaches     : No [ Yes ]\r\n"
            " AKA Address             : 2:0/0.0\r\n"
            " Origin Line : \r\n"
            "\r\n"
            " Read Security:    10     Write Security:     0    Sysop Security:     0\r\n"
            "       A Flag : X------X         A Flag : " +
                flags + "        A Flag : " + flags +
                "\r\n"
                "       B Flag : " +
                flags + "         B Flag : " + flags + "        B Flag : " + flags +
                "\r\n"
                "       C Flag : " +
                flags + "         C Flag : " + flags + "        C Flag : " + flags +
                "\r\n"
                "       D Flag : " +
                flags + "         D Flag : " + flags + "        D Flag : " + flags +
                "\r\n"
                "\r\n"
                " * Message Area   3 *  - [ Unused ]\r\n"
                "\r\n");
  // Flags are listed by letter and a place counted from 1, and only those that are set, so the
  // flag sets B, C and D add nothing to the list.
  EXPECT_NE(rendered.json.find("\"read_security\": {\n          \"level\": 10,\n"
                               "          \"flags\": [\n            \"A1\",\n"
                               "            \"A8\"\n          ]\n        },"),
            std::string::npos)
      << rendered.json;
  // The address is given in parts and as the text the other report prints, with the stored index
  // kept beside it.
  EXPECT_NE(rendered.json.find("\"aka_address\": {\n          \"zone\": 2,\n          \"net\": 0,\n"
                               "          \"node\": 0,\n          \"point\": 0,\n"
                               "          \"text\": \"2:0/0.0\"\n        },\n"
                               "        \"aka_index\": 0,\n"),
            std::string::npos)
      << rendered.json;
  // The JSON carries the chosen word alone; the other choices, shown in brackets in the text, are
  // left out.
  EXPECT_NE(rendered.json.find("\"user_names\": \"Handles Only\""), std::string::npos);
}

// Area numbers past three columns push the rest of the line along.
TEST(SectionDocuments, AreaNumbersOfFourDigitsWidenTheirLine) {
  // Records of zero bytes have no name or settings and are listed as unused, which keeps each area
  // to one line and makes neighbouring lines easy to search for.
  const std::vector<std::uint8_t> unused_areas(1000 * message_area_field::RecordSize, 0);
  const RecordTable areas = TableOf(unused_areas, 1000, message_area_field::RecordSize);
  board::Board b;
  const ConfigRecord config = ConfigOf(b);
  SectionDocument document;
  BuildMessageAreasSection(document, config, areas);
  // The number is set right in three columns: 9 takes two leading blanks and 10 takes one.
  EXPECT_NE(Render(document).text.find(" * Message Area   9 *  - [ Unused ]\r\n"
                                       " * Message Area  10 *  - [ Unused ]\r\n"),
            std::string::npos);
  // 1000 needs four columns, so the number is printed in full and the rest of its line moves one
  // place right. The empty line after it closes the listing.
  EXPECT_NE(Render(document).text.find(" * Message Area 999 *  - [ Unused ]\r\n"
                                       " * Message Area 1000 *  - [ Unused ]\r\n\r\n"),
            std::string::npos);

  board::Board with_files;
  with_files.FileArea(1).Set(file_area_field::FileAreaName, "Uploads");
  // Only the first and the last of the 1000 records get the named area's bytes; the 998 between
  // stay zero. The same area is thus shown under a number of one digit and one of four.
  std::vector<std::uint8_t> files(1000 * file_area_field::RecordSize, 0);
  std::copy_n(with_files.files_bytes().begin(), file_area_field::RecordSize, files.begin());
  std::copy_n(with_files.files_bytes().begin(), file_area_field::RecordSize,
              files.end() - static_cast<std::ptrdiff_t>(file_area_field::RecordSize));
  const RecordTable file_areas = TableOf(files, 1000, file_area_field::RecordSize);
  SectionDocument file_document;
  BuildFileAreasSection(file_document, file_areas);
  const std::string text = Render(file_document).text;
  EXPECT_NE(text.find(" * File Area   1 * \r\n File Area Name : Uploads\r\n"), std::string::npos);
  EXPECT_NE(text.find(" * File Area 1000 * \r\n File Area Name : Uploads\r\n"), std::string::npos);
}

// An AKA index outside the address table is shown as a value, never read.
TEST(SectionDocuments, AkaOutsideTheAddressTableIsUnknown) {
  namespace f = message_area_field;
  board::Board b;
  RecordWriter area = b.MessageArea(1);
  area.Set(f::MessageAreaName, "A");
  // The table has ten addresses, indexes 0 to 9, so 10 is the first value outside it.
  area.Set(f::AkaIndex, 10);
  const ConfigRecord config = ConfigOf(b);
  const RecordTable areas = TableOf(b.messages_bytes(), 1, f::RecordSize);
  SectionDocument document;
  BuildMessageAreasSection(document, config, areas);
  const Rendered rendered = Render(document);
  EXPECT_NE(rendered.text.find(" AKA Address             : Unknown (10)\r\n"), std::string::npos);
  // null, the index in the area's "unknown", which comes last.
  EXPECT_NE(rendered.json.find("\"aka_address\": null,\n        \"aka_index\": 10,\n"),
            std::string::npos)
      << rendered.json;
  // The stored index is repeated in an "unknown" group after the area's other members, so
  // aka_address can stay null in its usual place without losing what was stored.
  EXPECT_NE(rendered.json.find("        },\n        \"unknown\": {\n          \"aka_address\": 10\n"
                               "        }\n      }\n    ]\n"),
            std::string::npos)
      << rendered.json;
}

TEST(SectionDocuments, EventLineAndItsMembers) {
  namespace f = event_field;
  board::Board b;
  RecordWriter event = b.Event(1);
  event.Set(f::EventTime, "03:30");
  event.Set(f::EventStatus, 1);
  event.Set(f::EventErrorlevel, 99);
  event.Set(f::EventForced, 1);
  // 0x41 has bits 0 and 6 set. Days run from Sunday at bit 0 to Saturday at bit 6, giving
  // "X-----X" under SMTWTFS and "Sun", "Sat" in the JSON.
  event.Set(f::EventDays, 0x41);
  const RecordTable events = TableOf(b.events_bytes(), 1, f::RecordSize);
  SectionDocument document;
  BuildEventsSection(document, events);
  EXPECT_EQ(KeyOutline(document),
            "{ number in_use time status errorlevel forced days trailing_text } ");
  const Rendered rendered = Render(document);
  // The column headings are written even for a single event, and the event line ends in two blanks
  // that belong to the expected text.
  EXPECT_EQ(rendered.text,
            " EVENTS\r\n ======\r\n\r\n"
            " Event #    Time   Status    Errorlevel     Forced    Days:SMTWTFS\r\n\r\n"
            "   1        03:30  Enabled         99       Yes [ No ]     X-----X  \r\n\r\n");
  // The time keeps its stored text and also gives hour and minute as numbers, so "03:30" becomes 3
  // and 30 without the leading zero.
  EXPECT_NE(rendered.json.find("\"number\": 1,\n        \"in_use\": true,\n        \"time\": {\n"
                               "          \"text\": \"03:30\",\n          \"hour\": 3,\n"
                               "          \"minute\": 30\n        },\n"),
            std::string::npos)
      << rendered.json;
  EXPECT_NE(rendered.json.find("\"status\": \"Enabled\",\n        \"errorlevel\": 99,\n"
                               "        \"forced\": true,\n        \"days\": [\n"
                               "          \"Sun\",\n          \"Sat\"\n        ],"),
            std::string::npos)
      << rendered.json;
}

TEST(SectionDocuments, FileAreaHasTwoAccessColumnsAndTwoEmptyLines) {
  namespace f = file_area_field;
  board::Board b;
  RecordWriter area = b.FileArea(1);
  area.Set(f::FileAreaName, "Uploads");
  area.Set(f::FileAreaPath, "C:\\UP");
  // The largest 16-bit number fills the five columns of a security level, while the area's own
  // level of 0 is padded to the same width.
  area.Set(f::PrivateFilesSecurity, 65535);
  // Index 3 is the D set, and 0xFF turns on all eight of its places.
  area.Set(f::PrivateFilesFlags[3], 0xFF);
  const RecordTable areas = TableOf(b.files_bytes(), 1, f::RecordSize);
  SectionDocument document;
  BuildFileAreasSection(document, areas);
  EXPECT_EQ(KeyOutline(document),
            "{ number in_use name file_path security private_files_security } ");
  const std::string flags = "--------";
  // Three empty lines end the expected text: two close the area's entry and one closes the
  // section, as it does after the other listings.
  EXPECT_EQ(Render(document).text,
            " FILES / FILE AREAS\r\n ==================\r\n\r\n"
            " * File Area   1 * \r\n"
            " File Area Name : Uploads\r\n"
            " File Path      : C:\\UP\r\n"
            " Security :     0            Private Files Security : 65535\r\n"
            "   A Flag : " +
                flags + "                         A Flag : " + flags +
                "\r\n"
                "   B Flag : " +
                flags + "                         B Flag : " + flags +
                "\r\n"
                "   C Flag : " +
                flags + "                         C Flag : " + flags +
                "\r\n"
                "   D Flag : " +
                flags +
                "                         D Flag : XXXXXXXX\r\n"
                "\r\n\r\n\r\n");
}

// A blank row of a table is an empty line of the text report only.
TEST(SectionDocuments, BlankRowsStartParagraphsOfTheTextOnly) {
  board::Board b;
  const ConfigRecord config = ConfigOf(b);
  SectionDocument document;
  BuildLabelledSection(document, config.View(), kMessageGlobalOptionsSection);
  std::size_t paragraphs = 0;
  // The paragraph mark sits on the item that follows the gap; there is no separate blank item, so
  // the JSON has nothing to skip.
  for (const Item& item : document.items()) {
    paragraphs += item.starts_paragraph ? 1 : 0;
  }
  EXPECT_EQ(paragraphs, 2u);
  const Rendered rendered = Render(document);
  // Ext. Editor is one of the two marked items: the text puts an empty line before it, while the
  // JSON check below finds the two members next to each other.
  EXPECT_NE(rendered.text.find(" Renumber Threshold      : 0\r\n\r\n Ext. Editor : \r\n"),
            std::string::npos);
  EXPECT_NE(rendered.json.find("\"renumber_threshold\": 0,\n      \"ext_editor\": \"\""),
            std::string::npos)
      << rendered.json;
}

// The new-user defaults' security is one value, level and flag sets: five
// lines of the text report, one {"level", "flags"} member of the JSON.
TEST(SectionDocuments, NewUserSecurityIsOneAccessValue) {
  namespace f = config_field;
  board::Board b;
  b.Config().Set(f::NewUserSecurity, 10);
  // 0x05 has bits 0 and 2 set, so the text reads "X-X-----", lowest bit on the left, and the JSON
  // lists A1 and A3. The 0x80 in the last set is bit 7 alone, "-------X" or D8.
  b.Config().Set(f::NewUserFlags[0], 0x05);
  b.Config().Set(f::NewUserFlags[3], 0x80);
  const ConfigRecord config = ConfigOf(b);
  SectionDocument document;
  BuildLabelledSection(document, config.View(), kNewUserDefaultsSection);
  // An assertion that ends the test, since the next lines index into the items.
  ASSERT_FALSE(document.items().empty());
  // Netmail credit follows at once as the second item, which shows that the level and its four
  // flag sets are a single item although the text spreads them over five lines.
  EXPECT_EQ(document.items()[0].key, "security");
  EXPECT_EQ(document.items()[1].key, "netmail_credit");
  const Rendered rendered = Render(document);
  EXPECT_NE(rendered.text.find("=========\r\n\r\n"
                               " Security                        : 10\r\n"
                               " A Flag                          : X-X-----\r\n"
                               " B Flag                          : --------\r\n"
                               " C Flag                          : --------\r\n"
                               " D Flag                          : -------X\r\n"
                               " Netmail Credit                  : 0\r\n"),
            std::string::npos)
      << rendered.text;
  EXPECT_NE(rendered.json.find("\"security\": {\n        \"level\": 10,\n        \"flags\": [\n"
                               "          \"A1\",\n          \"A3\",\n          \"D8\"\n"
                               "        ]\n      },\n      \"netmail_credit\": 0,"),
            std::string::npos)
      << rendered.json;
}

// The address menu and the ALT keys are lists of numbered entries: numbered
// as the text report numbers them, 0 to 9 and 1 to 10.
TEST(SectionDocuments, AddressesAndAltKeysAreNumberedEntries) {
  namespace f = config_field;
  board::Board b;
  // Address 9 starts nine address sizes into the table, and its first word is the zone, so 21 here
  // reads as 21:0/0.0.
  b.Config().Set(WordField{f::AddressTableOffset + 9 * f::network_address::Size}, 21);
  // Keys are stored from index 0 but shown from 1, so index 9 is the key numbered 10.
  b.Config().Set(f::AltFunctionKeys[9], "Ten");
  const ConfigRecord config = ConfigOf(b);
  SectionDocument addresses;
  BuildAddressesSection(addresses, config);
  std::string outline;
  // All ten addresses are expected, though only one was set: an entry is not dropped for being
  // empty.
  for (int k = 0; k < 10; ++k) {
    outline += "{ number address } ";
  }
  EXPECT_EQ(KeyOutline(addresses), outline);
  const Rendered shown_addresses = Render(addresses);
  EXPECT_NE(shown_addresses.text.find("               ( 9 )            : 21:0/0.0\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(
      shown_addresses.json.find("\"number\": 9,\n        \"address\": {\n          \"zone\": 21,"),
      std::string::npos)
      << shown_addresses.json;

  SectionDocument keys;
  BuildAltFunctionKeysSection(keys, config);
  outline.clear();
  for (int k = 0; k < 10; ++k) {
    outline += "{ number text } ";
  }
  EXPECT_EQ(KeyOutline(keys), outline);
  const Rendered shown_keys = Render(keys);
  // Key 9 has no text and still gets its line, and the numbers are set right so that 9 and 10 line
  // up.
  EXPECT_NE(shown_keys.text.find("  9 : \r\n 10 : Ten\r\n\r\n"), std::string::npos);
  EXPECT_NE(shown_keys.json.find("\"number\": 10,\n        \"text\": \"Ten\""), std::string::npos)
      << shown_keys.json;
}

// The board's listings, built from the sample board with every area of
// the combined set.
struct ListingCase {
  // Names the listing in the trace of a failed check, as all cases run through one loop.
  const char* name;
  std::function<void(SectionDocument&)> build;
};

// A listing's entries reach a renderer in parts of whole entries, each
// part small, and together they read as the whole listing.
TEST(SectionDocuments, ListingsArePulledInPartsOfWholeEntries) {
  board::Board b = board::SampleBoard();
  // Each byte holds the bits of eight areas, so 0xFF throughout selects every area the set can
  // name and makes this listing as long as the sample board allows.
  for (std::size_t i = 0; i < config_field::DefaultCombinedAreas.count; ++i) {
    b.Config().Set(config_field::DefaultCombinedAreas[i], 0xFF);
  }
  const ConfigRecord config = ConfigOf(b);
  const RecordTable messages =
      TableOf(b.messages_bytes(), board::kMessageAreaCount, message_area_field::RecordSize);
  const RecordTable files =
      TableOf(b.files_bytes(), board::kFileAreaCount, file_area_field::RecordSize);
  const RecordTable protocols =
      TableOf(b.protocols_bytes(), board::kProtocolCount, protocol_field::RecordSize);
  // The number of events comes from the size of the board's event bytes, where the other tables
  // use the builder's own counts.
  const RecordTable events = TableOf(
      b.events_bytes(), b.events_bytes().size() / event_field::RecordSize, event_field::RecordSize);
  // The lambdas capture the config and tables by reference, so those must outlive both the cases
  // and the documents, whose entries are read from the records only when pulled.
  const ListingCase listings[] = {
      {"message areas", [&](SectionDocument& d) { BuildMessageAreasSection(d, config, messages); }},
      {"default combined",
       [&](SectionDocument& d) { BuildDefaultCombinedSection(d, config, messages); }},
      {"file areas", [&](SectionDocument& d) { BuildFileAreasSection(d, files); }},
      {"external protocols",
       [&](SectionDocument& d) { BuildExternalProtocolsSection(d, protocols); }},
      {"events", [&](SectionDocument& d) { BuildEventsSection(d, events); }},
  };
  for (const ListingCase& listing : listings) {
    SCOPED_TRACE(listing.name);
    SectionDocument document;
    listing.build(document);
    // Nothing of the entries is made until a renderer asks.
    EXPECT_TRUE(document.items().empty());
    // A non-null result marks the section as a listing; a section that holds its items itself
    // gives null.
    ASSERT_NE(document.SectionEntries(), nullptr);
    int parts = 0;
    std::size_t entries = 0;
    document.ForEachPart([&](std::span<const Item> part) {
      ++parts;
      // The limit counts items, not entries: a part may carry many short entries or a few long
      // ones, but no more than 256 items.
      EXPECT_LE(part.size(), 256U);
      std::size_t at = 0;
      while (at < part.size()) {
        EXPECT_EQ(part[at].kind, ItemKind::Group);
        // A group's span counts the group item, its members and its End, so adding it lands on the
        // next entry. A group of two fields has a span of 4.
        at += part[at].span;
        ++entries;
      }
      // Ending exactly at the part's size shows that no entry was cut: a split one would carry
      // `at` past the end.
      EXPECT_EQ(at, part.size());
    });
    EXPECT_GT(entries, 0U);
    EXPECT_GE(parts, 1);
    // Rendered twice from one document: the same both times.
    const Rendered first = Render(document);
    // Each Render call walks the document for both reports, so by the last check the entries have
    // been pulled several times and must still come out alike.
    EXPECT_EQ(Render(document).text, first.text);
    EXPECT_EQ(Render(document).json, first.json);
  }
}

// A section of labelled lines is held whole: its lines are not entries.
TEST(SectionDocuments, LabelledSectionsAreHeldWhole) {
  board::Board b = board::SampleBoard();
  const ConfigRecord config = ConfigOf(b);
  SectionDocument document;
  BuildLabelledSection(document, config.View(), kModemSetupSection);
  // With no entries to pull, the items are in the document as soon as it is built, unlike the
  // listings above, whose items() is empty at that point.
  EXPECT_EQ(document.SectionEntries(), nullptr);
  EXPECT_GT(document.items().size(), 10U);
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

// An entry with more members than it made room for grows the document's room
// as it goes; the items before it, its group's span and its members stay.
TEST(SectionDocuments, AnEntryOutgrowingItsRoomKeepsEveryItem) {
  SectionDocument document;
  document.Start({" T", "t", Shape::Array, SectionForm::Labelled});
  // An item ahead of the entry, so that growing the room has something earlier to carry over.
  document.Field("before", Value::Unsigned(7));
  constexpr std::size_t kMembers = 5000;  // far past the document's first room
  EntryWriter entry(document, 1);
  for (std::size_t at = 0; at < kMembers; ++at) {
    // Each member's value is its own position, so a lost, doubled or misplaced item shows up as a
    // wrong number below.
    entry.Field("member", Value::Unsigned(at));
  }
  // The entry has to be ended before "after" is added, so that the field falls outside the group
  // and its span.
  entry.End();
  document.Field("after", Value::Unsigned(8));
  // The view is taken only once the last item is in, because growing the document's room may move
  // the items.
  const std::span<const Item> items = document.items();
  // The sum is "before", the group, its 5000 members, the End and "after": 5004 items.
  ASSERT_EQ(items.size(), 1 + 1 + kMembers + 1 + 1);
  EXPECT_EQ(items[0].key, "before");
  EXPECT_EQ(items[1].kind, ItemKind::Group);
  // 5000 members plus the group item and its End make 5002, so the span must still be right after
  // the items have outgrown their first room.
  EXPECT_EQ(items[1].span, kMembers + 2);
  for (std::size_t at = 0; at < kMembers; ++at) {
    // Members begin at index 2, after "before" and the group. ASSERT stops at the first wrong one
    // instead of reporting thousands.
    ASSERT_EQ(items[2 + at].value.number, static_cast<std::int64_t>(at));
  }
  EXPECT_EQ(items[2 + kMembers].kind, ItemKind::End);
  EXPECT_EQ(items.back().key, "after");
}

}  // namespace
}  // namespace quillmark
