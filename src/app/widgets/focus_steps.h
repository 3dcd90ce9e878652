#pragma once

class QWidget;

namespace zarnex {

// The first control Tab reaches inside root (root itself when it takes the
// focus), or nullptr when nothing there takes it now.
QWidget* FirstTabStop(QWidget* root);

// Focuses w only while it is shown: a page behind the one in view never
// takes the focus away from it.
void FocusIfShown(QWidget* w);

} // namespace zarnex
