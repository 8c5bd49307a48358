// Which console a process gets, decided from what it knows of its output.
#pragma once

#include <string_view>

namespace quillmark {

enum class ConsoleKind {
  Headless,  // plain UTF-8 lines of the log panel
  Panels,    // the framed panels in colour
  PanelsWithoutColour,
};

// Panels need a terminal on standard output whose TERM is set and is not
// "dumb"; a non-empty NO_COLOR takes the colour away.
ConsoleKind ChooseConsole(bool output_is_terminal, std::string_view term,
                          std::string_view no_color);

}  // namespace quillmark
