#include "app/widgets/html_label.h"

#include <QMouseEvent>

namespace zarnex {

HtmlLabel::HtmlLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

HtmlLabel::HtmlLabel(const QString& objectName, const QString& html, QWidget* parent)
    : HtmlLabel(parent) {
    setObjectName(objectName);
    setText(html);
}

QStringList HtmlLabel::htmlLines() const {
    return text().split(u'\n');
}

void HtmlLabel::setHtmlLines(const QStringList& lines) {
    // Lines of an HTML text are joined like the lines of a source file: the
    // line break is white space, the markup decides where lines break.
    setText(lines.join(u'\n'));
}

void HtmlLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(event->position().toPoint());
}

} // namespace zarnex
