// The modem screens: set-up, initialisation, exit errorlevels and the speed
// and time restrictions.
#include "config/config_sections.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "config/formatters.h"

namespace quillmark {

void WriteModemSetupSection(Run& run) {
  namespace f = config_field;
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Modem/Setup", " MODEM / SETUP");
  report.UnsignedField(" Comport              : ", config[f::ComPort]);
  report.SignedField(" Maximum Baud         : ", config[f::MaximumBaud]);
  report.Field(" Init Response        : ", config[f::InitResponse]);
  report.Field(" Busy Response        : ", config[f::BusyResponse]);
  report.Field(" Ring String          : ", config[f::RingString]);
  report.Field(" Error Free Connect   : ", config[f::ErrorFreeConnect]);
  // One line per connect speed, in rising order, also for empty entries.
  constexpr std::string_view kConnectLabels[] = {
      " Connect 300          : ", " Connect 1200         : ", " Connect 2400         : ",
      " Connect 4800         : ", " Connect 9600         : ", " Connect 19k          : ",
      " Connect 38k          : "};
  static_assert(std::size(kConnectLabels) == f::ConnectStrings.count);
  for (std::size_t k = 0; k < f::ConnectStrings.count; ++k) {
    report.Field(kConnectLabels[k], config[f::ConnectStrings[k]]);
  }
  report.Field(" Automatic Answer     : ", BooleanByteText(config[f::AutomaticAnswer]));
  report.SignedField(" Modem Delay          : ", config[f::ModemDelay]);
  report.UnsignedField(" Outbound Buffer Size : ", config[f::OutboundBufferSize]);
  report.Field(" Send Break To Clear  : ", BooleanByteText(config[f::SendBreakToClear]));
  report.EmptyLine();
}

void WriteModemInitialisationSection(Run& run) {
  namespace f = config_field;
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Modem/Initialisation", " MODEM / INITIALISATION");
  report.UnsignedField(" Initialisation Tries : ", config[f::InitialisationTries]);
  // Unlike its neighbours, this label has no space before its colon.
  report.Field(" Initialisation String: ", config[f::InitialisationString]);
  report.Field(" Busy String          : ", config[f::BusyString]);
  report.Field(" Answer String        : ", config[f::AnswerString]);
  report.EmptyLine();
}

void WriteModemErrorLevelsSection(Run& run) {
  namespace f = config_field;
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Modem/ErrorLevels", " MODEM / ERRORLEVELS");
  // Entry 0 is the local logon, then one entry per speed.
  constexpr std::string_view kLabels[] = {
      " Local   Exit         : ", " 300bps  Exit         : ", " 1200bps Exit         : ",
      " 2400bps Exit         : ", " 4800bps Exit         : ", " 9600bps Exit         : ",
      " 19kbps  Exit         : ", " 38kbps  Exit         : "};
  static_assert(std::size(kLabels) == f::ExitErrorLevels.count);
  for (std::size_t k = 0; k < f::ExitErrorLevels.count; ++k) {
    report.UnsignedField(kLabels[k], config[f::ExitErrorLevels[k]]);
  }
  report.EmptyLine();
}

void WriteModemRestrictionsSection(Run& run) {
  namespace f = config_field;
  const ConfigRecord& config = run.config;
  ReportWriter& report = run.report();
  run.BeginSection(" \xFE - Modem/Restrictions", " MODEM / RESTRICTIONS");
  report.SignedField(" Minimum Baud To Log-On          : ", config[f::MinimumLogonBaud]);
  report.SignedField(" Minimum Baud For ANSI Graphics  : ", config[f::MinimumGraphicsBaud]);
  report.SignedField(" Minimum Baud For File Transfers : ", config[f::MinimumTransferBaud]);
  // Times of day are stored as text and printed as stored, never parsed.
  report.Field(" No 300 Baud Start Time          : ", config[f::No300BaudStartTime]);
  report.Field(" No 300 Baud End Time            : ", config[f::No300BaudEndTime]);
  report.Field(" Download Start Time             : ", config[f::DownloadStartTime]);
  report.Field(" Download End Time               : ", config[f::DownloadEndTime]);
  report.EmptyLine();
}

}  // namespace quillmark
