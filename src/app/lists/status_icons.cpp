/*
 * Draws the list status icons with QPainter rather than loading image files. Each public function
 * hands a drawing lambda to InLook, which renders it through Drawn into 16 and 32 pixel pixmaps,
 * once with the default look and once with the higher-contrast look. It then returns whichever
 * matches the current look. The results live in function-local statics, so the drawing happens on
 * the first call only.
 */
#include "app/lists/status_icons.h"

#include "app/theme.h"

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
        // Drawing coordinates stay in a 16-unit box: at size 32 the scale is 2.0, so the tick's
        // end point (13, 4) lands on pixel (26, 8).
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

// Each icon in both looks, drawn once each.
template <typename Draw> const QIcon& InLook(Draw draw) {
    // Each call site passes a lambda of its own type, so each icon gets its own static pair, built
    // on its first call; a later change of look only picks the other entry and never redraws.
    static const QIcon icons[2] = {Drawn([&](QPainter& p) { draw(p, DefaultLook()); }),
                                   Drawn([&](QPainter& p) { draw(p, HigherContrastLook()); })};
    return icons[CurrentLook().higherContrast ? 1 : 0];
}

const QIcon& RenamedIcon() {
    return InLook([](QPainter& p, const Look& look) {
        p.setPen(Stroke(look.listNew, 2.6));
        QPainterPath tick;
        tick.moveTo(3, 8.5);
        tick.lineTo(6.5, 12);
        tick.lineTo(13, 4);
        p.drawPath(tick);
    });
}

const QIcon& FailedIcon() {
    return InLook([](QPainter& p, const Look& look) {
        p.setPen(Stroke(look.listOld, 2.6));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    });
}

const QIcon& ConflictIcon() {
    return InLook([](QPainter& p, const Look& look) {
        QPainterPath triangle;
        triangle.moveTo(8, 1.5);
        triangle.lineTo(15, 14.5);
        triangle.lineTo(1, 14.5);
        triangle.closeSubpath();
        p.setPen(Stroke(look.listOld.darker(120), 1));
        p.setBrush(look.listOld);
        p.drawPath(triangle);
        p.setPen(Stroke(Qt::white, 1.8));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
        p.drawPoint(QPointF(8, 12.3));
    });
}

} // namespace zarnex
