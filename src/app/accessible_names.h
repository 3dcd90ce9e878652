#pragma once

class QWidget;

namespace zarnex {

class MessageTable;

// Gives the window's fields, lists and boxes that have no caption of their
// own the accessible name of the texts that label them on screen (the choice
// in front of a field, the label beside a list box, a panel's caption), and
// joins QLabel buddies. Run after every language switch, so the names speak
// the window's language.
void NameControls(QWidget* root, const MessageTable& messages);

} // namespace zarnex
