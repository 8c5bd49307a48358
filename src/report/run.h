// What every step of a report run shares: the host, the console, the report
// writer, and the checks that follow each screen write. Everything else a
// step needs is handed to it as a parameter.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"
#include "platform/host.h"
#include "report/report_writer.h"
#include "report/run_stop.h"

namespace quillmark {

class Run {
 public:
  Run(Host& host, Console& console) : host_(host), console_(console) {}

  Host& host() { return host_; }
  Console& console() { return console_; }
  ReportWriter& report() { return report_; }

  // A whole line on the screen: text, line end, then the break and I/O
  // checks that follow every screen write.
  void ScreenLine(std::string_view text);
  // The checks that follow every screen write.
  void CheckScreen();
  // The same checks without the break test, for screen output that shows no
  // text (the panels giving back the cells they covered): a break is noticed
  // only once text has been written.
  void CheckScreenOutput();

  // The stop that a stop signal asks for, once a write was cut by one: the
  // signal stop for SIGTERM or SIGHUP, else the break ("^C" on the screen).
  RunStop StopForSignal();

  // The section frame: progress line on the screen, then the heading in the
  // report.
  void BeginSection(std::string_view progress_line, std::string_view title);

  // Reads one record; any error stops the run with its number.
  static void ReadRecord(InputFile& file, std::span<std::uint8_t> record, unsigned site);
  static void CloseFile(InputFile& file, unsigned site);

 private:
  Host& host_;
  Console& console_;
  ReportWriter report_;
};

}  // namespace quillmark
