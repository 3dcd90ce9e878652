/*
 * Paints a rounded panel with a caption strip across its top and keeps the caption as its
 * accessible name. The contents margins reserve the strip, so a child layout starts below it.
 */
#include "app/widgets/captioned_panel.h"

#include "app/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zarnex {

CaptionedPanel::CaptionedPanel(QWidget* parent)
    : QWidget(parent) {
    // A layout on the panel adds its own margins to these.
    setContentsMargins(2, kCaptionHeight + 2, 2, 2);
}

CaptionedPanel::CaptionedPanel(const QString& objectName, const QString& caption, QWidget* parent)
    : CaptionedPanel(parent) {
    setObjectName(objectName);
    setCaption(caption);
}

void CaptionedPanel::setCaption(const QString& caption) {
    m_caption = caption;
    // Screen readers meet the panel as a group of this name.
    setAccessibleName(caption);
    update();
}

void CaptionedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it is drawn sharp and
    // fully inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath body;
    body.addRoundedRect(r, 6, 6);
    p.fillPath(body, theme::kPanel);

    p.save();
    // Clipping to the rounded body gives the caption strip the panel's rounded top corners.
    p.setClipPath(body);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), kCaptionHeight), theme::kPanelCaption);
    p.restore();
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.drawPath(body);

    QFont f = font();
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(theme::kHeading);
    // 12 pixels of padding on each side; a caption longer than the rest is cut with an ellipsis.
    const QRect captionRect(12, 0, width() - 24, kCaptionHeight);
    p.drawText(captionRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(m_caption, Qt::ElideRight, captionRect.width()));
}

} // namespace zarnex
