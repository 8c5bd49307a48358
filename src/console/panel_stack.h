// Framed panels on a stack: opening one saves the cells it covers, closing it
// puts them back and returns the window, cursor and attribute to what they
// were before it opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_console.h"

namespace quillmark {

inline constexpr std::size_t kMaxPanelTitle = 63;

struct PanelNode {
  std::unique_ptr<PanelNode> below;  // none for the first panel
  WindowState before;                // the console state just before it opened
  std::string title;
  std::uint8_t title_attribute = 0;
  std::uint8_t frame_attribute = 0;
  // The rectangle's cells before the panel was drawn, row by row from the
  // top, character then attribute.
  std::vector<std::uint8_t> saved_cells;
};

struct PanelStack {
  std::unique_ptr<PanelNode> top;
  // Called with the byte count before each of a panel's allocations, so a
  // test can make the memory for a panel unobtainable (by throwing
  // std::bad_alloc, as a failed allocation does).
  std::function<void(std::size_t bytes)> before_allocation;
};

// The current window becomes the new panel's interior. A rectangle that does
// not fit the screen is refused by the console, and the panel then uses the
// window that was current. Throws std::bad_alloc when the panel's memory
// cannot be had; the console state is then as before the call.
void OpenPanel(TextConsole& console, PanelStack& stack, const ScreenRect& rect,
               std::string_view title, std::uint8_t title_attribute, std::uint8_t frame_attribute);
// Closes the top panel, if any.
void ClosePanel(TextConsole& console, PanelStack& stack);
// Redraws the top panel's frame: double-line when active, else single-line
// with the title in the frame's attribute.
void RedrawTopPanel(TextConsole& console, PanelStack& stack, bool active);

}  // namespace quillmark
