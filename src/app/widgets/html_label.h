#pragma once

#include <QLabel>
#include <QStringList>

namespace zarnex {

// A rich-text label whose text the language files give line by line
// ("HTMLText[0]", "HTMLText[1]", ...). A click reports where it landed.
class HtmlLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QStringList HTMLText READ htmlLines WRITE setHtmlLines)

public:
    explicit HtmlLabel(QWidget* parent = nullptr);
    HtmlLabel(const QString& objectName, const QString& html, QWidget* parent = nullptr);

    QStringList htmlLines() const;
    void setHtmlLines(const QStringList& lines);

    // A label that acts as a button: it takes the focus, shows a frame then,
    // and Space or Enter report a click at its centre.
    void setActivatable(bool on);
    // What a click at the centre does.
    void activate();

signals:
    // Position in the label's own coordinates.
    void clicked(const QPoint& pos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zarnex
