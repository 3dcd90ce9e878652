/*
 * Shows a count through a translatable pattern as plain text and hides itself at zero. Pattern and
 * count changes re-render through refresh(), while the item list is only stored and signalled.
 */
#include "app/wizard/count_label.h"

namespace zarnex {

CountLabel::CountLabel(const QString& objectName, const QString& pattern, QWidget* parent)
    : QLabel(parent)
    , m_pattern(pattern) {
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    refresh();
}

void CountLabel::setPattern(const QString& pattern) {
    m_pattern = pattern;
    refresh();
}

void CountLabel::setPatternOne(const QString& pattern) {
    m_patternOne = pattern;
    refresh();
}

void CountLabel::setItems(const QStringList& items) {
    m_items = items;
    emit itemsChanged();
}

void CountLabel::setCount(qint64 count) {
    m_count = count;
    refresh();
}

void CountLabel::refresh() {
    // Example: pattern "%1 conflicts" and TextOne "One conflict" show "One conflict" for 1 and "3
    // conflicts" for 3. A pattern without "%1" is shown as it is.
    const QString& pattern = m_count == 1 && !m_patternOne.isEmpty() ? m_patternOne : m_pattern;
    setText(pattern.contains(QStringLiteral("%1")) ? pattern.arg(m_count) : pattern);
    // A count of 0 or below hides the label.
    setVisible(m_count > 0);
}

} // namespace zarnex
