// What a section's document promises its renderers, in process and with no
// host: building a section reads only its records; the text report finds
// an entry's values by key, so a member added for the JSON report leaves it
// as it was; damaged stored values say what is wrong with them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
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
#include "report/run_stop.h"
#include "report/text_renderer.h"

namespace quillmark {
namespace {

RecordTable TableOf(std::span<const std::uint8_t> bytes, std::size_t count, std::size_t size) {
  RecordTable table(count, size);
  for (std::size_t number = 1; number <= count; ++number) {
    const auto record = bytes.subspan((number - 1) * size, size);
    std::copy(record.begin(), record.end(), table.RecordBytes(number).begin());
  }
  return table;
}

// A board's records as the sections take them.
struct Records {
  explicit Records(board::Board& b)
      : config(TableOf(b.config_bytes(), 1, config_field::RecordSize)),
        messages(
            TableOf(b.messages_bytes(), board::kMessageAreaCount, message_area_field::RecordSize)),
        files(TableOf(b.files_bytes(), board::kFileAreaCount, file_area_field::RecordSize)),
        protocols(TableOf(b.protocols_bytes(), board::kProtocolCount, protocol_field::RecordSize)),
        events(TableOf(b.events_bytes(), b.events_bytes().size() / event_field::RecordSize,
                       event_field::RecordSize)) {}
  ConfigRecord config;
  RecordTable messages;
  RecordTable files;
  RecordTable protocols;
  RecordTable events;
};

struct SectionCase {
  const char* name;
  std::function<void(SectionDocument&, const Records&)> build;
};

// Every section built from the board's records, in report order.
std::vector<SectionCase> EverySection() {
  std::vector<SectionCase> sections = {
      {"message areas",
       [](SectionDocument& d, const Records& r) {
         BuildMessageAreasSection(d, r.config, r.messages);
       }},
      {"default combined",
       [](SectionDocument& d, const Records& r) {
         BuildDefaultCombinedSection(d, r.config, r.messages);
       }},
      {"file areas",
       [](SectionDocument& d, const Records& r) { BuildFileAreasSection(d, r.files); }},
      {"external protocols",
       [](SectionDocument& d, const Records& r) { BuildExternalProtocolsSection(d, r.protocols); }},
      {"events", [](SectionDocument& d, const Records& r) { BuildEventsSection(d, r.events); }},
      {"addresses",
       [](SectionDocument& d, const Records& r) { BuildAddressesSection(d, r.config); }},
      {"alt function keys",
       [](SectionDocument& d, const Records& r) { BuildAltFunctionKeysSection(d, r.config); }},
  };
  for (const LabelledSection* section :
       {&kMessageGlobalOptionsSection, &kFileGlobalOptionsSection, &kInternalProtocolsSection,
        &kModemSetupSection, &kModemInitialisationSection, &kModemErrorLevelsSection,
        &kModemRestrictionsSection, &kPathsSection, &kNewUserDefaultsSection, &kColoursSection,
        &kVideoSection, &kUserOptionsSection, &kPagingSection, &kSystemMessagesSection,
        &kSystemSection}) {
    sections.push_back({"labelled", [section](SectionDocument& d, const Records& r) {
                          BuildLabelledSection(d, r.config.View(), *section);
                        }});
  }
  return sections;
}

// Every item of the document, a listing's entries made as a renderer makes
// them.
std::vector<Item> AllItems(SectionDocument& document) {
  std::vector<Item> all;
  std::function<void(std::span<const Item>)> add = [&](std::span<const Item> items) {
    for (const Item& item : items) {
      all.push_back(item);
      if (item.kind == ItemKind::List) {
        if (const ListEntries* entries = document.EntriesOf(item)) {
          document.PullEntries(*entries, add);
        }
      }
    }
  };
  document.ForEachPart(add);
  return all;
}

// An output that fails every write as a full disk does, and counts them.
class FullDisk final : public OutputFile {
 public:
  explicit FullDisk(int& writes) : writes_(writes) {}
  int Write(std::span<const std::uint8_t> /*bytes*/) override {
    ++writes_;
    return io_error::DiskFull;
  }
  int Close() override { return io_error::None; }

 private:
  int& writes_;
};

// Building a section, its listing's entries included, reads its records and
// nothing else: with the report on a full disk, no build writes or stops; the
// stop comes from the report writer, when the report reaches the disk.
TEST(SectionPurity, BuildingEverySectionNeitherWritesNorStops) {
  board::Board b = board::SampleBoard();
  const Records records(b);
  int writes = 0;
  ReportWriter writer;
  writer.Open(std::make_unique<FullDisk>(writes), "RACONFIG.TXT");
  TextRenderer text(writer);
  SectionDocument document;
  std::size_t items = 0;
  for (const SectionCase& section : EverySection()) {
    SCOPED_TRACE(section.name);
    EXPECT_NO_THROW({
      section.build(document, records);
      items += AllItems(document).size();
    });
  }
  EXPECT_GT(items, 1000U);
  EXPECT_EQ(writes, 0);

  BuildMessageAreasSection(document, records.config, records.messages);
  text.Section(document);
  EXPECT_THROW(writer.Close(), RunStop);
  EXPECT_EQ(writes, 1);
}

// The items of `items` again, with one more member that has no label at the
// start and at the end of every group: a key the JSON report might gain.
void AddWithExtraMembers(std::span<const Item> items, SectionDocument& out) {
  static constexpr char kExtra[] = "added_for_json";
  std::vector<ItemKind> open;
  for (const Item& item : items) {
    switch (item.kind) {
      case ItemKind::Field:
        out.Field(item.key, item.label, item.value, item.starts_paragraph);
        break;
      case ItemKind::Group:
        out.Group(item.key, item.label);
        out.Field(kExtra, Value::Unsigned(7));
        open.push_back(ItemKind::Group);
        break;
      case ItemKind::List:
        out.List(item.key);
        open.push_back(ItemKind::List);
        break;
      case ItemKind::End:
        if (!open.empty() && open.back() == ItemKind::Group) {
          out.Field(kExtra, Value::Coded(ValueKind::YesNo, 1));
        }
        open.pop_back();
        out.End();
        break;
    }
  }
}

struct ExtendedListing {
  std::vector<std::vector<Item>> entries;
};

void AddExtendedEntry(const ExtendedListing& listing, std::size_t at, SectionDocument& out) {
  AddWithExtraMembers(listing.entries[at], out);
}

// The section as `render` writes it, once as built and once with an extra
// member in every entry (and, for a labelled section, among its fields).
std::pair<std::string, std::string> AsBuiltAndExtended(
    const SectionCase& section, const Records& records,
    const std::function<std::string(SectionDocument&)>& render) {
  SectionDocument built;
  section.build(built, records);
  const std::string as_built = render(built);

  SectionDocument source;
  section.build(source, records);
  const std::vector<Item> items = AllItems(source);
  SectionDocument extended;
  extended.Start(source.heading());
  ExtendedListing listing;
  if (source.SectionEntries() != nullptr) {
    for (std::size_t at = 0; at < items.size(); at += items[at].span) {
      listing.entries.emplace_back(
          items.begin() + static_cast<std::ptrdiff_t>(at),
          items.begin() + static_cast<std::ptrdiff_t>(at + items[at].span));
    }
    extended.Entries(MakeEntries<&AddExtendedEntry>(listing.entries.size(), listing));
  } else {
    if (source.heading().shape == Shape::Object) {
      extended.Field("added_for_json", Value::Unsigned(1));
    }
    AddWithExtraMembers(items, extended);
  }
  return {as_built, render(extended)};
}

std::string TextOf(SectionDocument& document) {
  testing::MemoryHost host;
  ReportWriter writer;
  writer.Open(host.CreateOutput("TEXT").file);
  TextRenderer text(writer);
  text.Section(document);
  writer.Close();
  return {host.report().begin(), host.report().end()};
}

std::string JsonOf(SectionDocument& document) {
  testing::MemoryHost host;
  ReportWriter writer;
  writer.Open(host.CreateOutput("JSON").file);
  JsonRenderer json(writer, JsonLayout::Compact);
  json.Start({1994, 1, 25}, {14, 30, 0, 0}, {});
  json.Section(document);
  json.Complete({1994, 1, 25}, {14, 30, 0, 0}, 0);
  return {host.report().begin(), host.report().end()};
}

// A member added to any kind of entry for the JSON report leaves the text
// report byte for byte as it was, and does reach the JSON report.
TEST(SectionTemplates, AMemberAddedForJsonLeavesTheTextAsItWas) {
  board::Board b = board::SampleBoard();
  const Records records(b);
  for (const SectionCase& section : EverySection()) {
    SCOPED_TRACE(section.name);
    const auto [text, extended_text] = AsBuiltAndExtended(section, records, TextOf);
    EXPECT_EQ(extended_text, text);
    const auto [json, extended_json] = AsBuiltAndExtended(section, records, JsonOf);
    EXPECT_NE(extended_json, json);
    EXPECT_NE(extended_json.find("\"added_for_json\""), std::string::npos);
  }
}

// A damaged stored value says what was stored and what is wrong; the text
// report shows it as before.
TEST(DamageInData, EachKindOfDamageIsAValueOfItsOwn) {
  namespace m = message_area_field;
  namespace e = event_field;
  board::Board b;
  RecordWriter area = b.MessageArea(1);
  area.Set(m::MessageAreaName, "Harbour");
  area.Set(m::MailType, 9);                   // no word for 9
  area.SetRawLength(m::AreaOriginLine, 200);  // past its 60 characters
  area.Set(m::AkaIndex, 12);                  // past the ten addresses
  RecordWriter event = b.Event(1);
  event.Set(e::EventStatus, 1);
  event.Set(e::EventTime, std::string("1\0:00", 5));  // a NUL inside its text
  event.Set(e::EventForced, 3);                       // no word for 3
  const Records records(b);

  SectionDocument document;
  BuildMessageAreasSection(document, records.config, records.messages);
  const std::vector<Item> areas = AllItems(document);
  const auto member = [](const std::vector<Item>& items, std::string_view key) {
    for (const Item& item : items) {
      if (item.kind == ItemKind::Field && item.key == key) {
        return item.value;
      }
    }
    ADD_FAILURE() << key;
    return Value{};
  };
  const Value mail = member(areas, "type_of_mail");
  EXPECT_EQ(mail.damage, Damage::NoWord);
  EXPECT_EQ(mail.number, 9);
  const Value origin = member(areas, "origin_line");
  EXPECT_EQ(origin.damage, Damage::PastCapacity);
  EXPECT_EQ(origin.stored_length, 200);
  EXPECT_EQ(origin.text.size(), m::AreaOriginLine.capacity);
  const Value aka = member(areas, "aka_address");
  EXPECT_EQ(aka.damage, Damage::OutsideTable);
  EXPECT_EQ(aka.number, 12);
  EXPECT_EQ(member(areas, "name").damage, Damage::None);
  EXPECT_EQ(ControlByteAt(member(areas, "name").text), 7U);

  BuildEventsSection(document, records.events);
  const std::vector<Item> events = AllItems(document);
  const Value time = member(events, "time");
  EXPECT_EQ(time.damage, Damage::NotATime);  // a NUL is no digit
  EXPECT_EQ(ControlByteAt(time.text), 1U);
  EXPECT_EQ(member(events, "forced").damage, Damage::NoWord);
  EXPECT_EQ(member(events, "status").damage, Damage::None);

  // A time that reads as one, and a deleted event's leftover time, are
  // sound; a default combined member whose area has no name is marked with
  // its number; each document names the file it was read from.
  EXPECT_EQ(document.source().name, "EVENTS.RA");
  EXPECT_EQ(document.source().record_bytes, records.events.record_bytes());
  board::Board more;
  more.Event(1).Set(e::EventStatus, 1);
  more.Event(1).Set(e::EventTime, "23:59");
  more.Event(2).Set(e::EventTime, "99:99");  // deleted
  more.MessageArea(1).Set(m::MessageAreaName, "Harbour");
  more.Config().Set(config_field::DefaultCombinedAreas[0], 0x05);  // areas 1 and 3
  more.Config().Set(config_field::PagingStartTime, "7:60");
  const Records more_records(more);
  BuildEventsSection(document, more_records.events);
  EXPECT_EQ(AllItems(document)[2].value.damage, Damage::None);  // event 1's time
  std::size_t times = 0;
  for (const Item& item : AllItems(document)) {
    times += item.key == "time" && item.value.damage != Damage::None ? 1 : 0;
  }
  EXPECT_EQ(times, 0U);
  BuildDefaultCombinedSection(document, more_records.config, more_records.messages);
  EXPECT_EQ(document.source().name, "CONFIG.RA");
  std::vector<Value> names;
  for (const Item& item : AllItems(document)) {
    if (item.key == "name") {
      names.push_back(item.value);
    }
  }
  ASSERT_EQ(names.size(), 2U);
  EXPECT_EQ(names[0].damage, Damage::None);
  EXPECT_EQ(names[1].damage, Damage::NotInUse);
  EXPECT_EQ(names[1].number, 3);
  BuildLabelledSection(document, more_records.config.View(), kPagingSection);
  EXPECT_EQ(member(AllItems(document), "paging_start_time").damage, Damage::NotATime);
  EXPECT_EQ(member(AllItems(document), "paging_end_time").damage, Damage::None);  // empty

  BuildMessageAreasSection(document, records.config, records.messages);
  const std::string text = TextOf(document);
  EXPECT_NE(text.find(" Type Of Mail            : Unknown (9)\r\n"), std::string::npos);
  EXPECT_NE(text.find(" AKA Address             : Unknown (12)\r\n"), std::string::npos);
}

}  // namespace
}  // namespace quillmark
