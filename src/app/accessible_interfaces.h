#pragma once

namespace zarnex {

// Makes the window's own widgets readable by screen readers: captioned
// panels are named groups, a label that acts as a button is a button, list
// boxes are named by their labels, and the tabs of a check pager hold their
// step boxes. Safe to call again.
void InstallAccessibleInterfaces();

} // namespace zarnex
