#pragma once

namespace zarnex {

class PropertyAdapters;

// Teaches the form translator the standard Qt widgets: which Qt property or
// accessor stands for each name the language files use (a button's
// "Caption" is its text, "Hint" is a tool tip, a combo box's "Items" are its
// item texts, a tree or table view's column captions are its header).
void AddStandardWidgetAdapters(PropertyAdapters& adapters);

} // namespace zarnex
