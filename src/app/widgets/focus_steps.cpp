#include "app/widgets/focus_steps.h"

#include <QWidget>

namespace zarnex {

namespace {

bool TakesTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled();
}

} // namespace

QWidget* FirstTabStop(QWidget* root) {
    if (root == nullptr)
        return nullptr;
    if (QWidget* proxy = root->focusProxy())
        root = proxy;
    if (TakesTabFocus(root))
        return root;
    // The focus chain runs through the whole window: the first widget of it
    // that lies inside root is where Tab would enter root.
    for (QWidget* w = root->nextInFocusChain(); w != root; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && w->focusProxy() == nullptr && TakesTabFocus(w))
            return w;
    }
    return nullptr;
}

void FocusIfShown(QWidget* w) {
    if (w != nullptr && w->isVisible() && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

} // namespace zarnex
