#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/run.h"

namespace quillmark {

// The board's directory from the RA value: a "\" is added when the value is
// empty or does not end in one. No length limit applies on this host.
std::string SystemPathFrom(std::string_view ra_value);

// The three lines at the top of the report about RA, RAOVR and RATEMP.
struct EnvironmentLines {
  std::string ra;
  std::string overlay;
  std::string temp;
};

// The values the lines show, for the JSON report: empty when not set.
struct EnvironmentValues {
  std::string ra;
  std::string overlay;
  std::string temp;
};

struct EnvironmentProbe {
  EnvironmentLines lines;
  std::string system_path;  // ends in "\"
  EnvironmentValues values;
};

// Looks up RA, RAOVR and RATEMP and tells the screen what it found. A
// board named on the command line takes the place of RA's value.
EnvironmentProbe ProbeEnvironment(Run& run, const std::optional<std::string>& board = {});

// Writes the three environment lines and an empty line to the report.
void EchoEnvironmentLines(ReportRenderer& out, const EnvironmentProbe& probe);

}  // namespace quillmark
