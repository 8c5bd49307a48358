#include "areas/area_sections.h"
#include "areas/message_area_fields.h"
#include "config/config_fields.h"

namespace quillmark {

namespace f = config_field;

// The members of the default combined set by number and name. Byte i holds
// areas 8i+1..8i+8, the lowest bit the lowest area.
void BuildDefaultCombinedSection(SectionDocument& out, const ConfigRecord& config,
                                 const RecordTable& message_areas) {
  out.Start(kDefaultCombinedHeading);
  std::size_t number = 1;
  for (std::size_t i = 0; i < f::DefaultCombinedAreas.count; ++i) {
    const std::uint8_t members = config[f::DefaultCombinedAreas[i]];
    for (unsigned bit = 0; bit < 8; ++bit, ++number) {
      if ((members >> bit & 1) == 0) {
        continue;
      }
      out.Group();
      out.Field("number", Value::Unsigned(number));
      out.Field("name",
                Value::Text(message_areas.Record(number)[message_area_field::MessageAreaName]));
      out.End();
    }
  }
}

}  // namespace quillmark
