// What the run hands to the report: its start, the lines of its head, each
// section's document, and its end. A renderer turns these into one kind of
// report and owns its layout; the sections never know which.
#pragma once

#include <span>
#include <string_view>

#include "platform/host.h"
#include "report/section.h"

namespace quillmark {

struct RunStop;

// A renderer pulls a listing's entries from its document as it writes them.
class ReportRenderer {
 public:
  virtual ~ReportRenderer() = default;

  // The run's start: the text report's header, the JSON document's opening.
  // `board` is the board's directory as the RA line shows it, empty when
  // none is named.
  virtual void Start(const HostDate& date, const HostTime& time, std::string_view board) = 0;
  // Fields of the report's head, each on a line of its own, then an empty
  // line. A field without a value is a setting that is not set; its label
  // is its whole line.
  virtual void Head(std::span<const Item> fields) = 0;
  // A section's heading. Its document follows; a run that stops in between
  // leaves the heading in the text report and nothing in the JSON report.
  virtual void BeginSection(const SectionHeading& heading) = 0;
  // The section's items after its heading, then its end. A listing's
  // entries are made in the document's spare room as they are written.
  virtual void SectionBody(SectionDocument& section) = 0;
  // In place of the items, after its heading: the section's record file
  // (named as the report names it, "EVENTS.RA") could not be read from
  // `path` for `reason`. All three in code page 437.
  virtual void UnavailableBody(std::string_view file, std::string_view path,
                               std::string_view reason) = 0;
  // The completion line, then the report is closed.
  // `exit_code` is the run's: 0, or under --keep-going that of the first
  // record file that could not be read.
  virtual void Complete(const HostDate& date, const HostTime& time, int exit_code) = 0;
  // A section left out of a report made to be shared or compared: the text
  // report and the page show nothing of it; the JSON report keeps its
  // member, null.
  virtual void OmittedSection(const SectionHeading& /*heading*/) {}
  // Saves what the report holds after a stop, ignoring failure.
  virtual void SaveAfterStop(const RunStop& stop) noexcept = 0;

  // A section's heading, then its items.
  void Section(SectionDocument& section) {
    BeginSection(section.heading());
    SectionBody(section);
  }
};

}  // namespace quillmark
