// What a section says to the report, once: its heading, its labelled and
// typed values, the structure of its lists, and the layout only the text
// report has. A renderer turns these calls into one kind of report; the
// sections never know which.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/host.h"
#include "report/record_fields.h"
#include "report/value.h"

namespace quillmark {

struct RunStop;

// What a section or a group holds: named values, or a list.
enum class Shape : std::uint8_t { Object, Array };

// One column of an area's access lines: a security level and its four flag
// sets, A to D. The text report writes the levels on one line and then one
// line per flag letter across the columns.
struct AccessColumn {
  // Everything before the level on the level line, the label included; the
  // label's words name the column.
  std::string_view level_label;
  // Everything before the letter on a flag line.
  std::string_view flag_indent;
  WordField level;
  FieldArray<ByteField> flags;
};

class ReportRenderer {
 public:
  virtual ~ReportRenderer() = default;

  // The run's start; the text report does not show it.
  virtual void Started(const HostDate& date, const HostTime& time) = 0;
  // A line of the report's head with its value: null when not set.
  virtual void HeadLine(std::string_view line, std::string_view key,
                        std::optional<std::string_view> value) = 0;
  // The completion line, then the report is closed.
  virtual void Completed(std::string_view line, const HostDate& date, const HostTime& time) = 0;
  // Saves what the report holds after a stop, ignoring failure.
  virtual void SaveAfterStop(const RunStop& stop) noexcept = 0;

  virtual void BeginSection(std::string_view title, Shape shape) = 0;
  virtual void EndSection() = 0;
  // A nested object or list; `key` names it inside an object.
  virtual void BeginGroup(std::string_view key, Shape shape) = 0;
  virtual void EndGroup() = 0;

  // A whole line: the label literal (its alignment and ": " included), the
  // value, the line end. The label's words are the value's key.
  virtual void Labelled(std::string_view label, const Value& value) = 0;
  // A value inside a line; `key` names it inside an object.
  virtual void Put(std::string_view key, const Value& value) = 0;
  // A value the text report shows only by its layout.
  virtual void Implied(std::string_view key, const Value& value) = 0;
  // An area's access lines.
  virtual void Access(std::span<const AccessColumn> columns, RecordView record) = 0;

  // Layout: text and line ends that only the text report has.
  virtual void Text(std::string_view text) = 0;
  virtual void LayoutNumber(std::uint64_t number, std::size_t width) = 0;
  virtual void EndLine() = 0;
  void EmptyLine() { EndLine(); }
  void Line(std::string_view text) {
    Text(text);
    EndLine();
  }
};

}  // namespace quillmark
