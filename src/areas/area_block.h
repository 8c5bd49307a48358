// The opening of one area's block in the message-area and file-area
// listings: " * File Area   7 * ", then " - [ Unused ]" for an area not in
// use, or the line end before the area's lines.
#pragma once

#include <cstddef>
#include <string_view>

#include "report/renderer.h"

namespace quillmark {

// Opens the area's group; the caller writes an area in use and closes it.
inline void BeginAreaBlock(ReportRenderer& out, std::string_view heading, std::size_t number,
                           bool in_use) {
  out.BeginGroup({}, Shape::Object);
  out.Text(heading);
  out.Put("number", Value::Unsigned(number, 3));
  out.Implied("in_use", Value::Coded(ValueKind::YesNo, in_use ? 1 : 0));
  out.Text(" * ");
  if (in_use) {
    out.EndLine();
  } else {
    out.Line(" - [ Unused ]");
  }
}

}  // namespace quillmark
