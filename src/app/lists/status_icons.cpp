#include "app/lists/status_icons.h"

#include "app/lists/list_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace zarnex {
namespace {

// Draws in a 16 by 16 box, at each size the icon offers.
QIcon Drawn(const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPen Stroke(const QColor& color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

const QIcon& RenamedIcon() {
    static const QIcon icon = Drawn([](QPainter& p) {
        p.setPen(Stroke(list_colors::kNewName, 2.6));
        QPainterPath tick;
        tick.moveTo(3, 8.5);
        tick.lineTo(6.5, 12);
        tick.lineTo(13, 4);
        p.drawPath(tick);
    });
    return icon;
}

const QIcon& FailedIcon() {
    static const QIcon icon = Drawn([](QPainter& p) {
        p.setPen(Stroke(list_colors::kOldName, 2.6));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    });
    return icon;
}

const QIcon& ConflictIcon() {
    static const QIcon icon = Drawn([](QPainter& p) {
        QPainterPath triangle;
        triangle.moveTo(8, 1.5);
        triangle.lineTo(15, 14.5);
        triangle.lineTo(1, 14.5);
        triangle.closeSubpath();
        p.setPen(Stroke(list_colors::kOldName.darker(120), 1));
        p.setBrush(list_colors::kOldName);
        p.drawPath(triangle);
        p.setPen(Stroke(Qt::white, 1.8));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
        p.drawPoint(QPointF(8, 12.3));
    });
    return icon;
}

} // namespace zarnex
