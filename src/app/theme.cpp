#include "app/theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

#include <cmath>

namespace zarnex {

void ApplyTheme(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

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
