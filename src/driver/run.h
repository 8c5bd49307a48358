// What every step of a report run shares: the host, the console, the report
// writer, and the checks that follow each screen write. Everything else a
// step needs is handed to it as a parameter.
#pragma once

#include <string_view>

#include "console/console.h"
#include "platform/host.h"
#include "report/renderer.h"
#include "report/report_writer.h"
#include "report/run_stop.h"
#include "report/section.h"
#include "report/text_renderer.h"

namespace quillmark {

class Run {
 public:
  Run(Host& host, Console& console) : host_(host), console_(console) {}
  // The text renderer holds on to this run's report writer.
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Host& host() { return host_; }
  Console& console() { return console_; }
  ReportWriter& report() { return report_; }
  // Where the sections write: the text report unless another is chosen.
  ReportRenderer& out() { return *renderer_; }
  void UseRenderer(ReportRenderer& renderer) { renderer_ = &renderer; }

  // A whole line on the screen: text, line end, then the checks that follow
  // every screen write.
  void ScreenLine(std::string_view text);
  // The checks that follow every screen write: a termination signal, then a
  // break. A failed screen write is not among them: it only ends the screen
  // output, and the report goes on.
  void CheckScreen();
  // The same without the break test, for screen output that shows no text
  // (the panels giving back the cells they covered): a break is noticed only
  // once text has been written.
  void CheckScreenOutput();

  // The stop that a stop signal asks for, once a write was cut by one: the
  // signal stop for SIGTERM or SIGHUP, else the break ("^C" on the screen).
  RunStop StopForSignal();

  // The document every section builds into, reused from one to the next.
  SectionDocument& document() { return document_; }

 private:
  Host& host_;
  Console& console_;
  ReportWriter report_;
  TextRenderer text_renderer_{report_};
  ReportRenderer* renderer_ = &text_renderer_;
  SectionDocument document_;
};

}  // namespace quillmark
