#include "app/filetree/file_tree_view.h"

namespace zarnex {

FileTreeView::FileTreeView(QWidget* parent)
    : QTreeView(parent) {
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // Every row is one line high; this keeps folders of many thousands of
    // files quick to lay out and scroll.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // Arrows move inside the tree; Tab leaves it for the next control.
    setTabKeyNavigation(false);
}

template <typename Handler> void FileTreeView::asUserInput(Handler handler) {
    if (m_userInput++ == 0)
        emit userInputStarted();
    handler();
    --m_userInput;
}

void FileTreeView::mousePressEvent(QMouseEvent* event) {
    asUserInput([&] { QTreeView::mousePressEvent(event); });
}

void FileTreeView::mouseReleaseEvent(QMouseEvent* event) {
    asUserInput([&] { QTreeView::mouseReleaseEvent(event); });
}

void FileTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    asUserInput([&] { QTreeView::mouseDoubleClickEvent(event); });
}

void FileTreeView::keyPressEvent(QKeyEvent* event) {
    asUserInput([&] { QTreeView::keyPressEvent(event); });
}

void FileTreeView::wheelEvent(QWheelEvent* event) {
    asUserInput([&] { QTreeView::wheelEvent(event); });
}

} // namespace zarnex
