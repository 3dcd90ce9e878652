#pragma once

namespace zarnex {

// The four kinds of rename; the numbers are the positions of the main menu's tiles.
enum class RenameMode { Numbering = 0, Dating = 1, Tagging = 2, Individual = 3 };

constexpr int kRenameModeCount = 4;

} // namespace zarnex
