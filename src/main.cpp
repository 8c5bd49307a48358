// quillmark: writes RACONFIG.TXT, the full report of a board's
// configuration, from the files in the directory named by RA.
#include <memory>

#include "driver/make_console.h"
#include "driver/run_report.h"
#include "platform/posix_host.h"
#include "platform/signals.h"

int main() {
  quillmark::InstallRunSignalHandlers();
  quillmark::PosixHost host;
  const std::unique_ptr<quillmark::Console> console = quillmark::MakeConsole(host);
  const quillmark::RunOutcome outcome = quillmark::RunReport(host, *console);
  if (outcome.signal_number != 0) {
    quillmark::RaiseWithDefaultAction(outcome.signal_number);
  }
  return outcome.exit_code;
}
