// The state of one report run, shared by the driver and every section.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "areas/message_area_table.h"
#include "config/config_record.h"
#include "console/console.h"
#include "driver/report_writer.h"
#include "platform/host.h"

namespace quillmark {

struct TimeStamp {
  std::string time;  // " 9:05:07"
  std::string date;  // " 5 Jan 1994"
};

struct EnvironmentLines {
  std::string ra;
  std::string overlay;
  std::string temp;
};

class Run {
 public:
  Run(Host& host, Console& console) : host_(host), console_(console) {}

  Host& host() { return host_; }
  Console& console() { return console_; }
  ReportWriter& report() { return report_; }

  // A whole line on the screen: text, line end, then the break and I/O
  // checks that follow every screen write.
  void ScreenLine(std::string_view text);
  // Text on the screen without a line end, then the same checks.
  void ScreenText(std::string_view text);
  void ScreenLineEnd();
  // The checks that follow every screen write.
  void CheckScreen();
  // The same checks without the break test, for screen output that shows no
  // text (the panels giving back the cells they covered): a break is noticed
  // only once text has been written.
  void CheckScreenOutput();

  // The section frame: progress line on the screen; title, underline and an
  // empty line in the report.
  void BeginSection(std::string_view progress_line, std::string_view title);

  // Opens one of the board's files: `SystemPath` followed by `name`.
  OpenResult<InputFile> OpenBoardFile(std::string_view name);
  // Reads one record; any error stops the run with its number.
  void ReadRecord(InputFile& file, std::span<std::uint8_t> record, unsigned site);
  void CloseFile(InputFile& file, unsigned site);

  // The run's long-lived state.
  ConfigRecord config;
  std::string system_path;
  EnvironmentLines environment_lines;
  MessageAreaTable message_areas;
  TimeStamp stamp;

 private:
  Host& host_;
  Console& console_;
  ReportWriter report_;
};

}  // namespace quillmark
