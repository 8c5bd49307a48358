#include "areas/area_sections.h"
#include "areas/event_fields.h"
#include "report/board_file.h"
#include "report/record_table.h"
#include "report/rows.h"
#include "report/run_stop.h"

namespace quillmark {
namespace {

namespace f = event_field;

constexpr BoardFile kEventsFile{"Events.Ra",
                                f::RecordCount,
                                f::RecordSize,
                                "Could Not Open EVENTS.RA",
                                exit_code::ProtocolOrEventsNotOpened,
                                io_site::EventsFile};

// A plain concatenation: the columns line up under the heading only for a
// five-character time; a shorter one shifts the rest of the line. The keys
// are the column headings'; the text at the end has none.
void WriteEvent(ReportRenderer& out, std::size_t number, RecordView event) {
  out.BeginGroup({}, Shape::Object);
  out.Text("  ");
  out.Put("number", Value::Unsigned(number, 2));
  out.Text("        ");
  out.Put("time", Value::Text(event[f::EventTime]));
  out.Text("  ");
  out.Put("status", Value::Coded(ValueKind::EventStatus, event[f::EventStatus]));
  out.Text("      ");
  out.Put("errorlevel", Value::Unsigned(event[f::EventErrorlevel], 3));
  out.Text("       ");
  out.Put("forced", Value::Coded(ValueKind::YesNo, event[f::EventForced]));
  out.Text("     ");
  out.Put("days", Value::Coded(ValueKind::Days, event[f::EventDays]));
  out.Text("  ");
  out.Put("trailing_text", Value::Text(event[f::EventTrailingText]));
  out.EndLine();
  out.EndGroup();
}

}  // namespace

void WriteEventsSection(Run& run, std::string_view system_path) {
  run.ScreenLine(" \xFE - Events");
  run.ScreenLine(" \xFE - Processing EVENTS.RA");
  const RecordTable events = LoadBoardFile(run, system_path, kEventsFile);

  ReportRenderer& out = run.out();
  out.BeginSection(" EVENTS", Shape::Array);
  out.Line(" Event #    Time   Status    Errorlevel     Forced    Days:SMTWTFS");
  out.EmptyLine();
  for (std::size_t number = 1; number <= events.count(); ++number) {
    WriteEvent(out, number, events.Record(number));
  }
  out.EmptyLine();
  out.EndSection();
}

}  // namespace quillmark
