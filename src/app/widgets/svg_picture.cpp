/*
 * Keeps one QSvgRenderer for the current path and paints it stretched over the whole widget.
 */
#include "app/widgets/svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zarnex {

SvgPicture::SvgPicture(QWidget* parent)
    : QWidget(parent) {}

void SvgPicture::setPicture(const QString& svgPath) {
    m_path = svgPath;
    delete m_renderer;
    // An empty path leaves no renderer, so nothing is painted.
    m_renderer = svgPath.isEmpty() ? nullptr : new QSvgRenderer(svgPath, this);
    update();
}

void SvgPicture::paintEvent(QPaintEvent*) {
    if (m_renderer == nullptr || !m_renderer->isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&p, QRectF(rect()));
}

} // namespace zarnex
