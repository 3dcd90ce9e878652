/*
 * A rich-text label with word wrap whose text can also be read and written as a list of lines
 * joined by '\n'. A left-button release over it emits clicked with the position. Once
 * setActivatable(true) makes it focusable, Space, Return or Enter emit clicked at its centre
 * through activate, and a dotted frame is painted while it has the focus.
 */
#include "app/widgets/html_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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
    // An empty text yields a list holding one empty string, not an empty list.
    return text().split(u'\n');
}

void HtmlLabel::setHtmlLines(const QStringList& lines) {
    // Lines of an HTML text are joined like the lines of a source file: the
    // line break is white space, the markup decides where lines break.
    setText(lines.join(u'\n'));
}

void HtmlLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press on the label that is released outside it reports no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(event->position().toPoint());
}

void HtmlLabel::setActivatable(bool on) {
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void HtmlLabel::activate() {
    emit clicked(rect().center());
}

void HtmlLabel::keyPressEvent(QKeyEvent* event) {
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                       event->key() == Qt::Key_Enter;
    // The keypad flag is masked off so keypad Enter counts as plain, while Shift or Ctrl pass the
    // key on to QLabel.
    if (press && focusPolicy() != Qt::NoFocus &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        activate();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void HtmlLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // With a 1-pixel pen the right and bottom edges fall one pixel outside the given rect, so -2
    // keeps the frame inside: a 100x20 label strokes x 1..98, y 1..18.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace zarnex
