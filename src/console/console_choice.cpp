/*
 * Maps three facts about the output to a ConsoleKind; Headless is decided first, so no_color
 * matters only for a usable terminal.
 */
#include "console/console_choice.h"

namespace quillmark {

ConsoleKind ChooseConsole(bool output_is_terminal, std::string_view term,
                          std::string_view no_color) {
  if (!output_is_terminal || term.empty() || term == "dumb") {
    return ConsoleKind::Headless;
  }
  return no_color.empty() ? ConsoleKind::Panels : ConsoleKind::PanelsWithoutColour;
}

}  // namespace quillmark
