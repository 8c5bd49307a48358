#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "driver/environment_text.h"
#include "driver/run.h"
#include "report/section.h"

namespace quillmark {

// The board's directory from the RA value: a "\" is added when the value is
// empty or does not end in one. No length limit applies on this host.
std::string SystemPathFrom(std::string_view ra_value);

// RA, RAOVR and RATEMP as the report's head shows them.
struct EnvironmentProbe {
  // Each value as its line shows it; empty when the variable is not set.
  std::array<std::string, 3> values;
  // Each value's own text for the JSON report, whole and masked, when the
  // value is UTF-8 (own_set).
  std::array<std::string, 3> own_values;
  std::array<bool, 3> own_set{};
  std::string system_path;  // ends in "\"
};

// The three head lines: each variable's label and value, or, for a variable
// that is not set, the line that says so and no value. They refer to
// `probe`'s values, which must not move meanwhile.
std::array<Item, 3> HeadFields(const EnvironmentProbe& probe);

// The board's directory as the RA line shows it: the board named on the
// command line, else RA's value; empty when neither names one.
std::string BoardText(const EnvironmentStrings& environment_block,
                      const std::optional<std::string>& board = {},
                      EnvironmentEncoding encoding = EnvironmentEncoding::Cp437);

// Looks up RA, RAOVR and RATEMP and tells the screen what it found. A
// board named on the command line takes the place of RA's value.
EnvironmentProbe ProbeEnvironment(Run& run, const std::optional<std::string>& board = {},
                                  EnvironmentEncoding encoding = EnvironmentEncoding::Cp437);

}  // namespace quillmark
