#include "areas/area_sections.h"
#include "areas/event_fields.h"
#include "report/record_table.h"
#include "report/report_keys.h"
#include "report/rows.h"

namespace quillmark {

namespace {

namespace f = event_field;
namespace k = report_key::events;

// Event `at + 1`'s entry. The keys are the column headings'; the text at the
// end has none.
void AddEvent(const RecordTable& events, std::size_t at, SectionDocument& out) {
  const RecordView event = events.Record(at + 1);
  EntryWriter entry(out, 8);
  entry.Field(k::number, Value::Unsigned(at + 1));
  // In use unless deleted, as an area is when it has a name.
  entry.Field(k::in_use, Value::Coded(ValueKind::NonZeroYes, event[f::EventStatus]));
  // A deleted event's time is left over and stands for nothing.
  const Value stored = TextFieldValue(event, f::EventTime);
  Value time = event[f::EventStatus] == f::kDeletedStatus ? stored : Value::TimeOfDay(stored);
  time.meaning = TextMeaning::TimeOfDay;
  entry.Field(k::time, time);
  entry.Field(k::status, Value::Coded(ValueKind::EventStatus, event[f::EventStatus]));
  entry.Field(k::errorlevel, Value::Unsigned(event[f::EventErrorlevel]));
  entry.Field(k::forced, Value::Coded(ValueKind::YesNo, event[f::EventForced]));
  entry.Field(k::days, Value::Coded(ValueKind::Days, event[f::EventDays]));
  entry.Field(k::trailing_text, TextFieldValue(event, f::EventTrailingText));
  entry.End();
}

}  // namespace

void BuildEventsSection(SectionDocument& out, const RecordTable& events) {
  out.Start(kEventsHeading);
  out.SetSource(events.Source(kEventsFileName));
  out.Entries(MakeEntries<&AddEvent>(events.count(), events));
}

}  // namespace quillmark
