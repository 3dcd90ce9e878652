#pragma once

#include <QLabel>
#include <QStringList>

namespace zarnex {

// A label that shows a count through a pattern the language files give
// ("Text", %1 = the count; "TextOne" for a count of one), with further texts for its users
// ("Items": the tool tips of the preview's conflict marks). Hidden while the count is 0.
class CountLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Text READ pattern WRITE setPattern)
    Q_PROPERTY(QString TextOne READ patternOne WRITE setPatternOne)
    Q_PROPERTY(QStringList Items READ items WRITE setItems)

public:
    CountLabel(const QString& objectName, const QString& pattern, QWidget* parent = nullptr);

    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // The text for a count of exactly 1 ("TextOne"); the pattern when empty.
    QString patternOne() const { return m_patternOne; }
    void setPatternOne(const QString& pattern);
    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    QString item(int i) const { return m_items.value(i); }

    void setCount(qint64 count);
    qint64 count() const { return m_count; }

signals:
    void itemsChanged();

private:
    void refresh();

    QString m_pattern;
    QString m_patternOne;
    QStringList m_items;
    qint64 m_count = 0;
};

} // namespace zarnex
