#include "app/theme.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace zarnex {

namespace {

// Fusion, with check boxes and radio marks drawn so that they stand out on
// the dark panels: a light edge whether ticked or not, a filled blue face
// with a white mark when ticked. Fusion's own edge is a shade of the panel.
class WindowStyle : public QProxyStyle {
public:
    WindowStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
        case PE_IndicatorCheckBox:
        case PE_IndicatorItemViewItemCheck:
            drawCheck(option, painter);
            return;
        case PE_IndicatorRadioButton:
            drawRadio(option, painter);
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

private:
    static QRectF squareIn(const QRect& rect) {
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF square(rect.x() + (rect.width() - side) / 2.0,
                            rect.y() + (rect.height() - side) / 2.0, side, side);
        return square.adjusted(1, 1, -1, -1);
    }

    static QColor edgeColor(const QStyleOption* option) {
        return option->state & State_Enabled ? theme::kMarkEdge : theme::kMarkEdgeDisabled;
    }

    static void drawCheck(const QStyleOption* option, QPainter* p) {
        const QRectF box = squareIn(option->rect);
        const bool on = option->state & State_On;
        const bool partly = option->state & State_NoChange;
        const bool enabled = option->state & State_Enabled;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(edgeColor(option), 1.5));
        p->setBrush(on || partly ? (enabled ? theme::kMarkFace : theme::kMarkFaceDisabled)
                                 : theme::kMarkBackground);
        p->drawRoundedRect(box, 2, 2);
        QPen mark(Qt::white, std::max<qreal>(1.6, box.width() / 7.0));
        mark.setCapStyle(Qt::RoundCap);
        mark.setJoinStyle(Qt::RoundJoin);
        p->setPen(mark);
        p->setBrush(Qt::NoBrush);
        const qreal w = box.width();
        if (partly) {
            p->drawLine(QPointF(box.left() + w * 0.25, box.center().y()),
                        QPointF(box.right() - w * 0.25, box.center().y()));
        } else if (on) {
            QPainterPath tick;
            tick.moveTo(box.left() + w * 0.22, box.top() + w * 0.52);
            tick.lineTo(box.left() + w * 0.42, box.top() + w * 0.72);
            tick.lineTo(box.left() + w * 0.78, box.top() + w * 0.30);
            p->drawPath(tick);
        }
        p->restore();
    }

    static void drawRadio(const QStyleOption* option, QPainter* p) {
        const QRectF ring = squareIn(option->rect);
        const bool on = option->state & State_On;
        const bool enabled = option->state & State_Enabled;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(edgeColor(option), 1.5));
        p->setBrush(on ? (enabled ? theme::kMarkFace : theme::kMarkFaceDisabled)
                       : theme::kMarkBackground);
        p->drawEllipse(ring);
        if (on) {
            const qreal inset = ring.width() * 0.3;
            p->setPen(Qt::NoPen);
            p->setBrush(Qt::white);
            p->drawEllipse(ring.adjusted(inset, inset, -inset, -inset));
        }
        p->restore();
    }
};

} // namespace

QStyle* MakeWindowStyle() {
    return new WindowStyle;
}

void ApplyTheme(QApplication& app) {
    app.setStyle(MakeWindowStyle());

    QPalette p;
    const QColor text(0xF0, 0xF0, 0xF0);
    const QColor base(0x26, 0x26, 0x26);
    p.setColor(QPalette::Window, theme::kBackground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, theme::kPanel);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, theme::kPanel);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, theme::kBlueTile);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Link, QColor(0x6C, 0xC4, 0xFF));
    p.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    const QColor disabled(0x8A, 0x8A, 0x8A);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    app.setPalette(p);

    // The layout is drawn for a 13 pixel font; the family is the desktop's own.
    QFont font = QApplication::font();
    font.setPixelSize(13);
    app.setFont(font);
}

double ScaleFactor(const QWidget* w) {
    return w != nullptr ? w->logicalDpiX() / 96.0 : 1.0;
}

int Scaled(int v, double scaleFactor) {
    const double hundredths = std::round(scaleFactor * 100.0) / 100.0;
    return int(std::lround(v * hundredths));
}

int Scaled(int v, const QWidget* w) {
    return Scaled(v, ScaleFactor(w));
}

} // namespace zarnex
