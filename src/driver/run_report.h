#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "driver/time_stamp.h"
#include "platform/host.h"
#include "report/findings_renderer.h"

namespace quillmark {

class EnvironmentListingMemo;

enum class ReportFormat {
  Text,  // RACONFIG.TXT: code page 437, CR LF
  Json,  // RACONFIG.JSON: UTF-8 JSON
  Html,  // RACONFIG.HTML: one self-contained page
  Utf8,  // RACONFIG.TXT: the text report in UTF-8 with the host's line ends
};

struct ReportOptions {
  ReportFormat format = ReportFormat::Text;
  // Where the report goes: empty for the format's own name in the current
  // directory, "-" for standard output.
  std::string output;
  // The board directory named on the command line, in place of RA's value.
  std::optional<std::string> board{};
  // A record file other than CONFIG.RA that cannot be read costs only the
  // sections that show it; the run ends with its exit code.
  bool keep_going = false;
  // A JSON report on one line, as a line of JSON Lines.
  bool json_lines = false;
  // The board check: no report, but the board's findings appended to
  // `findings` (lines, or its JSON line with the JSON format), as
  // `checked_board` names it. Implies keep_going; a short file is checked
  // as far as it goes.
  bool check = false;
  std::string* findings = nullptr;
  CheckedBoard checked_board{};
  // No environment and system settings section: a report to be shared or
  // compared.
  bool no_environment = false;
  // Both stamps at this moment, in UTC, instead of the clock's.
  std::optional<FixedClock> fixed_clock{};
  // The place of the board's word among the board words, from 1; boards
  // found below one word share it.
  std::size_t board_index = 1;
  // Where several boards of one run keep the environment's listing, made
  // once for all of them; none for a run of its own.
  EnvironmentListingMemo* environment_memo = nullptr;
};

// The file the report goes to when no other is named.
std::string_view DefaultReportName(ReportFormat format);

struct RunOutcome {
  int exit_code = 0;
  // Set when the run was ended by SIGTERM or SIGHUP: the process should end
  // by that signal once everything is saved and restored.
  int signal_number = 0;
  // For the index of several boards: the record files whose sections
  // --keep-going left unavailable ("EVENTS.RA"), the stop (its board file,
  // empty for none, and why), and whether a report was opened at all.
  std::vector<std::string> unavailable{};
  bool stopped = false;
  std::string stop_file{};
  std::string stop_reason{};
  bool report_opened = false;
  // The board check: how many findings the board has.
  std::size_t findings = 0;
};

// The whole run, from the first panel to the last; returns how it ended.
// Everything it touches goes through `host` and `console`.
RunOutcome RunReport(Host& host, Console& console, const ReportOptions& options = {});

}  // namespace quillmark
