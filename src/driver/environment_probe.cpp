/*
 * Finds the three environment variables of the report's head, tells the screen about them and
 * builds their head lines. ProbeEnvironment stores the values in an EnvironmentProbe, and
 * HeadFields then turns that into items that refer to it. The table of variables, the probe's
 * arrays and the items share one index, with RA at 0.
 */
#include "driver/environment_probe.h"

#include <iterator>

#include "driver/environment_text.h"
#include "platform/utf8.h"

namespace quillmark {
namespace {

// The value as its line shows it: converted, masked, cut to 255 characters
// and on one line, as the listing below shows the same value.
std::string ValueText(std::string_view value, EnvironmentEncoding encoding) {
  return EnvironmentTextFor(value, encoding, false);
}

struct HeadVariable {
  std::string_view name;
  std::string_view key;
  std::string_view label;           // when set
  std::string_view not_set_line;    // when not
  std::string_view located_screen;  // the progress line when set; empty for none
  std::string_view missing_screen;  // the progress line when not set; empty for none
};

// RA must stay first, because the code below puts the named board in place of entry 0. The number
// of entries must match the probe's arrays, which are indexed by the same loop.
constexpr HeadVariable kHeadVariables[] = {
    {"RA", "ra",
     "         RA Environment Variable : ", "         RA Environment Variable : ** Not Located **",
     " \xFE - RA Environment Variable Located",
     " \xFE - RA Environment Variable Located Has Not Been Located !"},
    {"RAOVR",
     "raovr",
     "      RAOVR Environment Variable : ",
     " RA Overlay Environment Variable : ** Not Located Or Required/Used **",
     " \xFE - RA Overlay Environment Variable Located",
     {}},
    {"RATEMP",
     "ratemp",
     "     RATEMP Environment Variable : ",
     "    RA Temp Environment Variable : ** Not Located Or Required/Used **",
     " \xFE - RA Temp Environment Variable Located",
     {}},
};

}  // namespace

std::string SystemPathFrom(std::string_view ra_value) {
  std::string path(ra_value);
  // The empty test comes first because back() needs at least one character.
  if (path.empty() || path.back() != '\\') {
    path += '\\';
  }
  return path;
}

std::string BoardText(const EnvironmentStrings& environment_block,
                      const std::optional<std::string>& board, EnvironmentEncoding encoding) {
  // A board that is given but empty does not fall back to RA; the result is then empty.
  const std::string value =
      board ? *board : LookupEnvironment(environment_block, kHeadVariables[0].name);
  return value.empty() ? std::string() : ValueText(value, encoding);
}

EnvironmentProbe ProbeEnvironment(Run& run, const std::optional<std::string>& board,
                                  EnvironmentEncoding encoding) {
  EnvironmentProbe probe;
  const auto block = run.host().EnvironmentBlock();
  run.ScreenLine(" \xFE Checking Environment Variables");
  std::string ra;
  for (std::size_t i = 0; i < std::size(kHeadVariables); ++i) {
    const HeadVariable& variable = kHeadVariables[i];
    const std::string value = i == 0 && board ? *board : LookupEnvironment(block, variable.name);
    // A variable set to nothing counts as not set, and its slots in the probe keep their defaults.
    if (value.empty()) {
      if (!variable.missing_screen.empty()) {
        run.ScreenLine(variable.missing_screen);
      }
      continue;
    }
    run.ScreenLine(variable.located_screen);
    probe.values[i] = ValueText(value, encoding);
    // A value in another encoding leaves own_set false, and HeadFields then passes on the
    // converted text alone.
    if (IsValidUtf8(value)) {
      probe.own_values[i] = MaskSecretsInValue(value);
      probe.own_set[i] = true;
    }
    if (i == 0) {
      ra = value;
    }
  }
  // The directory is found with the value's own bytes, whole, not the
  // report's text.
  probe.system_path = SystemPathFrom(ra);
  run.ScreenLine(" \xFE Environment Variable Check Complete");
  return probe;
}

std::array<Item, 3> HeadFields(const EnvironmentProbe& probe) {
  std::array<Item, 3> fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const HeadVariable& variable = kHeadVariables[i];
    fields[i].key = variable.key;
    if (probe.values[i].empty()) {
      fields[i].label = variable.not_set_line;
    } else {
      fields[i].label = variable.label;
      // HostText gets both forms, the line's text and the value's own.
      fields[i].value = probe.own_set[i] ? Value::HostText(probe.values[i], probe.own_values[i])
                                         : Value::Text(probe.values[i]);
    }
  }
  return fields;
}

}  // namespace quillmark
