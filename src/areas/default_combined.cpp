#include "areas/area_sections.h"
#include "areas/message_area_fields.h"
#include "config/config_fields.h"

namespace quillmark {

namespace f = config_field;

// Lists the members of the default combined set by number and name. Byte i
// holds areas 8i+1..8i+8, the lowest bit the lowest area.
void WriteDefaultCombinedSection(Run& run, const ConfigRecord& config,
                                 const RecordTable& message_areas) {
  run.BeginSection(" \xFE - Messages/Default Combined Settings",
                   " MESSAGES / DEFAULT COMBINED SETTINGS", Shape::Array);
  ReportRenderer& out = run.out();
  std::size_t number = 1;
  for (std::size_t i = 0; i < f::DefaultCombinedAreas.count; ++i) {
    const std::uint8_t members = config[f::DefaultCombinedAreas[i]];
    for (unsigned bit = 0; bit < 8; ++bit, ++number) {
      if ((members >> bit & 1) == 0) {
        continue;
      }
      out.BeginGroup({}, Shape::Object);
      out.Text(" ");
      out.Put("number", Value::Unsigned(number, 3));
      out.Text(" ");
      out.Put("name",
              Value::Text(message_areas.Record(number)[message_area_field::MessageAreaName]));
      out.EndLine();
      out.EndGroup();
    }
  }
  out.EmptyLine();
  out.EndSection();
}

}  // namespace quillmark
