#pragma once

#include <QWidget>

namespace zarnex {

// A place for one label whose text changes many times a second (progress):
// the label fills the slot, and a new text only repaints it. A label inside a
// layout asks the window to lay out again on every new text, and with a stack
// of pages full of rich-text labels that costs tens of milliseconds each time.
// The slot answers the label's size hint when the page is laid out for other
// reasons (a resize, a language switch).
class TextSlot : public QWidget {
    Q_OBJECT
public:
    // Takes the label as its child.
    explicit TextSlot(QWidget* label, QWidget* parent = nullptr);

    QWidget* label() const { return m_label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_label;
};

} // namespace zarnex
