/*
 * Turns the event records into the entries of one section, in record order and numbered from 1. No
 * record is filtered out, so a deleted event gets an entry like the others.
 */
#include "areas/area_sections.h"
#include "areas/event_fields.h"
#include "report/record_table.h"

namespace quillmark {

namespace f = event_field;

// The keys are the column headings'; the text at the end has none.
void BuildEventsSection(SectionDocument& out, const RecordTable& events) {
  out.Start(kEventsHeading);
  for (std::size_t number = 1; number <= events.count(); ++number) {
    const RecordView event = events.Record(number);
    out.Group();
    out.Field("number", Value::Unsigned(number));
    out.Field("time", Value::Text(event[f::EventTime]));
    // The raw byte is passed on with its kind, here and for the forced flag and the days; no
    // wording is chosen in this function.
    out.Field("status", Value::Coded(ValueKind::EventStatus, event[f::EventStatus]));
    out.Field("errorlevel", Value::Unsigned(event[f::EventErrorlevel]));
    out.Field("forced", Value::Coded(ValueKind::YesNo, event[f::EventForced]));
    out.Field("days", Value::Coded(ValueKind::Days, event[f::EventDays]));
    out.Field("trailing_text", Value::Text(event[f::EventTrailingText]));
    out.End();
  }
}

}  // namespace quillmark
