// The texts of the credit panel.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillmark {

// At most 63 characters; centred in the panel's top edge.
std::string_view CreditTitle();
// The nine lines that rise in the credit panel: a line of one space, the
// seven lines of the logo, a line of one space; code page 437, none longer
// than 67 characters so that none wraps.
const std::array<std::string, 9>& CreditLines();
// Shown on the panel's last row in light magenta, naming the report file
// (code page 437); shorter than the 68-column interior so that writing it
// does not wrap: a long name gives up the line's indent, then its
// beginning, after "...".
std::string FinalCreditLine(std::string_view report_name = "RACONFIG.TXT");

// The log panel's first line when DESQview is present.
std::string DesqviewLine(unsigned major, unsigned minor);

}  // namespace quillmark
