// Direct operations on the cells of the current window, on which the panels
// rest. None of them moves the cursor except where stated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/text_console.h"

namespace quillmark {

// Top-left corner, top edge, top-right corner, left edge, right edge,
// bottom-left corner, bottom edge, bottom-right corner.
using FrameChars = std::array<char, 8>;
inline constexpr FrameChars kSingleFrame = {'\xDA', '\xC4', '\xBF', '\xB3',
                                            '\xB3', '\xC0', '\xC4', '\xD9'};
inline constexpr FrameChars kDoubleFrame = {'\xC9', '\xCD', '\xBB', '\xBA',
                                            '\xBA', '\xC8', '\xCD', '\xBC'};

// Write into consecutive cells of one row of the window, from the given
// window position; nothing when the position lies outside the window or
// there is nothing to write; cut at the window's right edge.
void WriteTextAt(TextConsole& console, int column, int row, std::string_view text,
                 std::uint8_t attribute);
void WriteRepeatAt(TextConsole& console, int column, int row, int count, char character,
                   std::uint8_t attribute);

// 2 x width x height of the current window.
std::size_t WindowCellBytes(const TextConsole& console);
// Every cell of the window, row by row from the top, character then
// attribute. `buffer` holds WindowCellBytes bytes.
void SaveWindowCells(const TextConsole& console, std::span<std::uint8_t> buffer);
void RestoreWindowCells(TextConsole& console, std::span<const std::uint8_t> buffer);

// Grows the window by one cell on each side (refused like any window that
// does not fit the screen).
void ExpandWindow(TextConsole& console);

// Frames the current window with `frame`, the title centred in its top edge,
// then shrinks the window to the frame's interior.
void DrawFrame(TextConsole& console, std::string_view title, const FrameChars& frame,
               std::uint8_t title_attribute, std::uint8_t frame_attribute);

WindowState SaveWindowState(const TextConsole& console);
// Window, then the cursor within it, then the attribute.
void RestoreWindowState(TextConsole& console, const WindowState& state);

}  // namespace quillmark
