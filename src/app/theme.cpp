/*
 * Sets the application's look: a Fusion-based style with its own check and radio marks, a dark
 * palette and a 13-pixel font. Two colour sets exist, the default look and the higher-contrast
 * look, each built once on first use. A file-level flag set by ApplyLook decides which one
 * CurrentLook returns. The style, TileFill and InPresentLook all read that flag at the time they
 * paint or convert, so switching looks takes effect on the next repaint. ApplyTheme installs the
 * style once, and ApplyLook can run again later to switch, after which every widget repaints.
 */
#include "app/theme.h"

#include <QAbstractSpinBox>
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

// Declared ahead because the style below calls it before its definition.
const Look& CurrentLook();

namespace {

// Fusion, with check boxes and radio marks drawn so that they stand out on
// the dark panels: a light edge whether ticked or not, a filled blue face
// with a white mark when ticked. Fusion's own edge is a shade of the panel.
class WindowStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the Fusion base style made here.
    WindowStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Check boxes in widgets and in item views share one drawing. The focus rectangle is
        // replaced only in the higher-contrast look; otherwise Fusion's own is drawn.
        switch (element) {
        case PE_IndicatorCheckBox:
        case PE_IndicatorItemViewItemCheck:
            drawCheck(option, painter);
            return;
        case PE_IndicatorRadioButton:
            drawRadio(option, painter);
            return;
        case PE_FrameFocusRect:
            if (CurrentLook().higherContrast) {
                drawFocus(option->rect, painter);
                return;
            }
            break;
        case PE_PanelLineEdit:
            // Fusion draws the field first, and the edge goes on top of it.
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            // The field inside a number box: the box draws the edge.
            if (widget == nullptr ||
                qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()) == nullptr)
                drawEdge(option, painter);
            return;
        default:
            break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // The edge is drawn after the button face, so the face does not cover it.
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButtonBevel)
            drawEdge(option, painter);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Combo and spin boxes draw their edge here around the whole control, which is why their
        // inner line edit skips its own.
        if (control == CC_ComboBox || control == CC_SpinBox)
            drawEdge(option, painter);
    }

private:
    // The higher-contrast look draws the edge of every field, box and button
    // in a light colour, and the one in focus twice as wide in the focus
    // colour, so that it is the most visible edge, not the least.
    static void drawEdge(const QStyleOption* option, QPainter* p) {
        const Look& look = CurrentLook();
        if (!look.higherContrast)
            return;
        // With antialiasing off, the 1-pixel pen is moved half a pixel inward so it covers exactly
        // the outermost pixel ring. The 2-pixel focus pen is moved one pixel inward, so both of
        // its pixels fall inside the rect.
        const bool focused = option->state & State_HasFocus;
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(focused ? look.focusFrame : look.controlEdge, focused ? 2 : 1));
        p->drawRect(QRectF(option->rect)
                        .adjusted(focused ? 1 : 0.5, focused ? 1 : 0.5, focused ? -1 : -0.5,
                                  focused ? -1 : -0.5));
        p->restore();
    }

    static void drawFocus(const QRect& rect, QPainter* p) {
        p->save();
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(CurrentLook().focusFrame, 1));
        // The rect is shrunk by one pixel, because a 1-pixel outline of a QRect extends one pixel
        // past its right and bottom edges.
        p->drawRect(rect.adjusted(0, 0, -1, -1));
        p->restore();
    }

    static QRectF squareIn(const QRect& rect) {
        // Takes the largest square centred in the rect and shrinks it by one pixel on each side so
        // the 1.5-pixel pen is not clipped. For example, a 16 by 20 rect at 0,0 gives a 14 by 14
        // square at 1,3.
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF square(rect.x() + (rect.width() - side) / 2.0,
                            rect.y() + (rect.height() - side) / 2.0, side, side);
        return square.adjusted(1, 1, -1, -1);
    }

    static QColor edgeColor(const QStyleOption* option) {
        // A disabled control gets the disabled edge in either look.
        if (!(option->state & State_Enabled))
            return theme::kMarkEdgeDisabled;
        return CurrentLook().higherContrast ? CurrentLook().controlEdge : theme::kMarkEdge;
    }

    static void drawCheck(const QStyleOption* option, QPainter* p) {
        const QRectF box = squareIn(option->rect);
        const bool on = option->state & State_On;
        // A partly ticked box also gets the filled face, and its dash takes precedence over the
        // tick.
        const bool partly = option->state & State_NoChange;
        const bool enabled = option->state & State_Enabled;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(edgeColor(option), 1.5));
        p->setBrush(on || partly ? (enabled ? theme::kMarkFace : theme::kMarkFaceDisabled)
                                 : theme::kMarkBackground);
        p->drawRoundedRect(box, 2, 2);
        // The mark is a seventh of the box's width but never thinner than 1.6, so a 14-pixel box
        // gets a 2-pixel mark.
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
            // The tick's y positions are also scaled by the width, which works because the box is
            // square.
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
            // The white dot is inset 30% on every side, so its diameter is 40% of the ring's.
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

namespace {

Look MakeDefaultLook() {
    Look l;
    l.greenTile = theme::kGreenTile;
    // TileFill recognises this colour by exact equality, so it must stay derived the same way.
    l.forwardTile = theme::kGreenTile.darker(125);
    l.blueTile = theme::kBlueTile;
    l.hoverFactor = 112;
    l.disabledTile = theme::kDisabledTile;
    l.tileText = Qt::white;
    l.disabledTileText = QColor(0xB4, 0xB4, 0xB4);
    l.focusFrame = Qt::white;
    l.windowText = QColor(0xF0, 0xF0, 0xF0);
    l.panelText = l.windowText;
    l.disabledText = QColor(0x8A, 0x8A, 0x8A);
    l.placeholderText = QColor(0x9A, 0x9A, 0x9A);
    l.warningText = theme::kListOrange;
    l.listBase = Qt::white;
    l.listPlain = theme::kBackground;
    l.listOld = theme::kListOrange;
    l.listNew = theme::kListGreen;
    l.listNoValue = QColor(0xFF, 0x00, 0x00);
    l.listSelection = theme::kBlueTile;
    l.fieldBase = QColor(0x26, 0x26, 0x26);
    return l;
}

Look MakeHigherContrastLook() {
    // Starts from the default look, so anything not set here, such as the text colours, list base,
    // field base and focus frame, stays the same. controlEdge is set only here, and it is read
    // only while the higher-contrast look is active.
    Look l = MakeDefaultLook();
    l.higherContrast = true;
    l.greenTile = QColor(0x3A, 0x73, 0x00);
    l.forwardTile = QColor(0x2E, 0x6B, 0x00);
    l.blueTile = QColor(0x00, 0x5A, 0x8C);
    l.hoverFactor = 88;
    l.disabledTile = QColor(0x3A, 0x3A, 0x3A);
    l.disabledTileText = QColor(0xC8, 0xC8, 0xC8);
    l.controlEdge = QColor(0xB4, 0xB4, 0xB4);
    l.disabledText = QColor(0xAB, 0xAB, 0xAB);
    l.warningText = QColor(0xFF, 0xA3, 0x66);
    l.listOld = QColor(0xA3, 0x3A, 0x00);
    l.listNew = QColor(0x3B, 0x64, 0x00);
    l.listNoValue = QColor(0xC0, 0x00, 0x00);
    l.listSelection = QColor(0x00, 0x5A, 0x8C);
    return l;
}

// Written only by ApplyLook and read by CurrentLook.
bool g_higherContrast = false;

} // namespace

const Look& DefaultLook() {
    // Built on the first call and then kept.
    static const Look look = MakeDefaultLook();
    return look;
}

const Look& HigherContrastLook() {
    static const Look look = MakeHigherContrastLook();
    return look;
}

const Look& CurrentLook() {
    return g_higherContrast ? HigherContrastLook() : DefaultLook();
}

QColor TileFill(const QColor& designColor) {
    const Look& look = CurrentLook();
    // Maps the default look's tile colours to the higher-contrast ones by exact equality. Any
    // other colour, including a hovered or darkened variant, comes back unchanged.
    if (!look.higherContrast)
        return designColor;
    if (designColor == theme::kGreenTile)
        return look.greenTile;
    // The forward colour is computed, not a theme constant, so it is compared against the default
    // look's value.
    if (designColor == DefaultLook().forwardTile)
        return look.forwardTile;
    if (designColor == theme::kBlueTile)
        return look.blueTile;
    return designColor;
}

QString InPresentLook(QString html) {
    if (!CurrentLook().higherContrast)
        return html;
    // The orange of the sample's "Before" reads too faintly on a panel.
    html.replace(QStringLiteral("#E87400"), CurrentLook().warningText.name(), Qt::CaseInsensitive);
    return html;
}

bool DesktopWantsHigherContrast() {
    return false;
}

void ApplyTheme(QApplication& app, bool higherContrast) {
    // QApplication takes ownership of the style.
    app.setStyle(MakeWindowStyle());
    ApplyLook(app, higherContrast);

    // The layout is drawn for a 13 pixel font; the family is the desktop's own.
    QFont font = QApplication::font();
    font.setPixelSize(13);
    app.setFont(font);
}

void ApplyLook(QApplication& app, bool higherContrast) {
    // The flag is set before the palette is built, so CurrentLook already returns the new look.
    g_higherContrast = higherContrast;
    const Look& look = CurrentLook();

    // Starts from a default palette, so roles not set below keep Qt's own colours.
    QPalette p;
    const QColor& text = look.windowText;
    p.setColor(QPalette::Window, theme::kBackground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, look.fieldBase);
    p.setColor(QPalette::AlternateBase, theme::kPanel);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, theme::kPanel);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, look.listSelection);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Link, QColor(0x6C, 0xC4, 0xFF));
    p.setColor(QPalette::PlaceholderText, look.placeholderText);
    // Disabled text in all three roles uses the look's disabled colour; the disabled groups of
    // other roles are left as they are.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, look.disabledText);
    app.setPalette(p);
    // Widgets that paint in the look's colours themselves.
    for (QWidget* w : QApplication::allWidgets())
        w->update();
}

double ScaleFactor(const QWidget* w) {
    // 96 logical DPI gives a factor of 1, and so does a null widget.
    return w != nullptr ? w->logicalDpiX() / 96.0 : 1.0;
}

int Scaled(int v, double scaleFactor) {
    // The factor is rounded to hundredths first, so 1.3333 becomes 1.33 and Scaled(12) gives
    // 15.96, which rounds to 16. At 1.5, Scaled(13) gives 19.5, which lround rounds to 20.
    const double hundredths = std::round(scaleFactor * 100.0) / 100.0;
    return int(std::lround(v * hundredths));
}

int Scaled(int v, const QWidget* w) {
    return Scaled(v, ScaleFactor(w));
}

} // namespace zarnex
