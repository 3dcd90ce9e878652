/*
 * Keeps one label filling this fixed-height widget: the label is made a child, resized to the slot
 * on every resize, and its size hint is reported as the slot's.
 */
#include "app/widgets/text_slot.h"

namespace zarnex {

TextSlot::TextSlot(QWidget* label, QWidget* parent)
    : QWidget(parent)
    , m_label(label) {
    label->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TextSlot::sizeHint() const {
    return m_label->sizeHint();
}

QSize TextSlot::minimumSizeHint() const {
    // A width of 1 lets a layout squeeze the slot as narrow as it likes, while the height still
    // follows the label's preferred height.
    return {1, m_label->sizeHint().height()};
}

void TextSlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
}

} // namespace zarnex
