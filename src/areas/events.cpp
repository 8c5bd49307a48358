#include "areas/area_sections.h"
#include "areas/event_fields.h"
#include "report/board_file.h"
#include "report/formatters.h"
#include "report/record_table.h"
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
// five-character time; a shorter one shifts the rest of the line.
void WriteEvent(ReportWriter& report, std::size_t number, RecordView event) {
  report.Text("  ");
  report.Unsigned(number, 2);
  report.Text("        ");
  report.Text(event[f::EventTime]);
  report.Text("  ");
  report.Text(EventStatusText(event[f::EventStatus]));
  report.Text("      ");
  report.Unsigned(event[f::EventErrorlevel], 3);
  report.Text("       ");
  report.Text(BooleanByteText(event[f::EventForced]));
  report.Text("     ");
  report.Text(DaysText(event[f::EventDays]));
  report.Text("  ");
  report.Text(event[f::EventTrailingText]);
  report.EndLine();
}

}  // namespace

void WriteEventsSection(Run& run, std::string_view system_path) {
  run.ScreenLine(" \xFE - Events");
  run.ScreenLine(" \xFE - Processing EVENTS.RA");
  const RecordTable events = LoadBoardFile(run, system_path, kEventsFile);

  ReportWriter& report = run.report();
  report.Heading(" EVENTS");
  report.Line(" Event #    Time   Status    Errorlevel     Forced    Days:SMTWTFS");
  report.EmptyLine();
  for (std::size_t number = 1; number <= events.count(); ++number) {
    WriteEvent(report, number, events.Record(number));
  }
  report.EmptyLine();
}

}  // namespace quillmark
