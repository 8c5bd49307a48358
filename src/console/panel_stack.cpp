/*
 * Opens and closes framed panels, with a node for each that holds the covered cells and the former
 * console state. Both calls count on the current window being the top panel's interior, since they
 * grow it by one cell to reach the frame. Panels close from the top down, because a node's saved
 * cells include what the panels below had drawn.
 */
#include "console/panel_stack.h"

#include "console/screen_operations.h"

namespace quillmark {
namespace {

void ReserveMemory(const PanelStack& stack, std::size_t bytes) {
  if (stack.before_allocation) {
    stack.before_allocation(bytes);
  }
}

}  // namespace

void OpenPanel(TextConsole& console, PanelStack& stack, const ScreenRect& rect,
               std::string_view title, std::uint8_t title_attribute, std::uint8_t frame_attribute) {
  const std::string_view cut = title.substr(0, kMaxPanelTitle);
  RedrawTopPanel(console, stack, false);

  ReserveMemory(stack, sizeof(PanelNode) + cut.size() + 1);
  auto node = std::make_unique<PanelNode>();
  node->before = SaveWindowState(console);
  node->title.assign(cut);
  node->title_attribute = title_attribute;
  node->frame_attribute = frame_attribute;

  console.SetWindow(rect);
  // The size is known only once the window is set: {6, 4, 75, 15} needs 2 x 70 x 12 = 1680 bytes.
  // A failure therefore has to undo the window; the node is not yet on the stack and frees itself.
  try {
    const std::size_t bytes = WindowCellBytes(console);
    ReserveMemory(stack, bytes);
    node->saved_cells.resize(bytes);
  } catch (...) {
    RestoreWindowState(console, node->before);
    throw;
  }
  SaveWindowCells(console, node->saved_cells);
  DrawFrame(console, node->title, kSingleFrame, title_attribute, frame_attribute);

  node->below = std::move(stack.top);
  stack.top = std::move(node);
}

void ClosePanel(TextConsole& console, PanelStack& stack) {
  if (!stack.top) {
    return;
  }
  // Back to the outer rectangle, so that the window matches saved_cells.
  ExpandWindow(console);
  RestoreWindowCells(console, stack.top->saved_cells);
  stack.top->saved_cells = {};
  stack.top->title = {};
  RestoreWindowState(console, stack.top->before);
  // The lower node is taken out before the closed one is destroyed, so the rest of the stack
  // survives.
  stack.top = std::move(stack.top->below);
  RedrawTopPanel(console, stack, true);
}

void RedrawTopPanel(TextConsole& console, PanelStack& stack, bool active) {
  if (!stack.top) {
    return;
  }
  const PanelNode& node = *stack.top;
  ExpandWindow(console);
  if (active) {
    DrawFrame(console, node.title, kDoubleFrame, node.title_attribute, node.frame_attribute);
  } else {
    DrawFrame(console, node.title, kSingleFrame, node.frame_attribute, node.frame_attribute);
  }
}

}  // namespace quillmark
