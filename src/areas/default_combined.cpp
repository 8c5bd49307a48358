#include "areas/area_sections.h"
#include "areas/message_area_fields.h"
#include "config/config_fields.h"
#include "report/report_keys.h"
#include "report/rows.h"

namespace quillmark {

namespace {

namespace f = config_field;
namespace k = report_key::messages_default_combined_settings;

// Area `at + 1`'s entry when it is a member of the set, by number and name.
// Byte i holds areas 8i+1..8i+8, the lowest bit the lowest area.
void AddMember(const ConfigRecord& config, const RecordTable& message_areas, std::size_t at,
               SectionDocument& out) {
  const std::uint8_t members = config[f::DefaultCombinedAreas[at / 8]];
  if ((members >> (at % 8) & 1) == 0) {
    return;
  }
  const std::size_t number = at + 1;
  EntryWriter entry(out, 2);
  entry.Field(k::area, Value::Unsigned(number));
  Value name = TextFieldValue(message_areas.Record(number), message_area_field::MessageAreaName);
  if (name.text.empty()) {
    name.damage = Damage::NotInUse;
    name.number = static_cast<std::int64_t>(number);
  }
  entry.Field(k::name, name);
  entry.End();
}

}  // namespace

// The members of the default combined set.
void BuildDefaultCombinedSection(SectionDocument& out, const ConfigRecord& config,
                                 const RecordTable& message_areas) {
  out.Start(kDefaultCombinedHeading);
  out.SetSource(config.Source());
  out.Entries(MakeEntries<&AddMember>(8 * f::DefaultCombinedAreas.count, config, message_areas));
}

}  // namespace quillmark
