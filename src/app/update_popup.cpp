/*
 * Lays out and draws the update popup: a fixed-size, frameless tool window whose top kArrowHeight
 * pixels hold only an upward arrow, above a blue header strip, a light panel with the rich-text
 * info and a hidden marquee, and two buttons. paintEvent fills the body and arrow, and resizeEvent
 * masks the window to that same shape, so the strip beside the arrow is not part of the window.
 * Clicks on either button leave as buttonClicked with its index, and showAt places the popup
 * within a screen's free area before showing it.
 */
#include "app/update_popup.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QProgressBar>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

namespace zarnex {

namespace {

const QColor kBlue(0x00, 0x7C, 0xB6);
const QColor kPanel(0xF4, 0xF4, 0xF4);
constexpr int kHeaderHeight = 36;
constexpr int kInfoHeight = 100;
constexpr int kArrowHalfWidth = 10;

// The tip sits at the top centre (y 0) and the base spans 20 pixels at y kArrowHeight; for width
// 317 the centre is 158, giving (148,10), (158,0), (168,10).
QPolygon ArrowPolygon(int width) {
    const int centre = width / 2;
    return QPolygon({QPoint(centre - kArrowHalfWidth, UpdatePopup::kArrowHeight), QPoint(centre, 0),
                     QPoint(centre + kArrowHalfWidth, UpdatePopup::kArrowHeight)});
}

} // namespace

UpdatePopup::UpdatePopup(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("AdvSmoothPopupUpdate"));
    setFixedSize(kWidth, kHeight);

    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("AdvSmoothPopupUpdateHeader"));
    // Plain text, so a header holding server-supplied text is shown as written and never read as
    // markup.
    m_header->setTextFormat(Qt::PlainText);
    m_header->setFixedHeight(kHeaderHeight);
    m_header->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 11pt;"));

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("AdvPanelUpdate"));
    m_info = new QLabel(panel);
    m_info->setObjectName(QStringLiteral("LabelUpdateInfo"));
    m_info->setTextFormat(Qt::RichText);
    m_info->setWordWrap(true);
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_info->setFixedHeight(kInfoHeight);
    m_info->setStyleSheet(QStringLiteral("color: #323232;"));
    m_marquee = new QProgressBar(panel);
    m_marquee->setObjectName(QStringLiteral("AdvSmoothWin8MarqueeUpdate"));
    m_marquee->setRange(0, 0); // no end: a running marquee
    m_marquee->setTextVisible(false);
    m_marquee->setFixedHeight(8);
    m_marquee->hide();
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_info);
    panelLayout->addWidget(m_marquee);
    panelLayout->addStretch();

    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_buttons[i] = new QPushButton(this);
        m_buttons[i]->setObjectName(QStringLiteral("AdvSmoothPopupUpdateButton%1").arg(i));
        // Each lambda captures its own index, so buttonClicked reports 0 or 1 whatever the caption
        // says.
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { emit buttonClicked(i); });
    }
    buttons->addWidget(m_buttons[0]);
    buttons->addStretch();
    buttons->addWidget(m_buttons[1]);
    m_buttons[1]->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    // The top margin keeps the header below the arrow strip, where paintEvent starts the body.
    layout->setContentsMargins(0, kArrowHeight, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 12, 14, 12);
    body->addWidget(panel, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    m_header->setContentsMargins(14, 0, 14, 0);
}

void UpdatePopup::setHeader(const QString& text) {
    m_header->setText(text);
}

void UpdatePopup::setInfoHtml(const QString& html) {
    m_info->setText(html);
}

void UpdatePopup::setButtonCaptions(const QString& button0, const QString& button1) {
    m_buttons[0]->setText(button0);
    m_buttons[1]->setText(button1);
}

void UpdatePopup::setButton1Visible(bool visible) {
    m_buttons[1]->setVisible(visible);
}

void UpdatePopup::setBusy(bool busy) {
    m_marquee->setVisible(busy);
    // Only button 1 is disabled while busy; button 0 stays enabled.
    m_buttons[1]->setEnabled(!busy);
}

void UpdatePopup::showAt(const QPoint& globalTopLeft) {
    // A point on no screen falls back to the parent's screen; with neither, the point is used
    // unclamped.
    QScreen* screen = QGuiApplication::screenAt(globalTopLeft);
    if (screen == nullptr && parentWidget() != nullptr)
        screen = parentWidget()->screen();
    QPoint at = globalTopLeft;
    if (screen != nullptr) {
        const QRect free = screen->availableGeometry();
        // Keeps the whole popup inside the free area: with free x from 0 to 1919, x 1800 becomes
        // 1919 - 317 + 1 = 1603; qMax keeps the upper bound from dropping below the lower one on a
        // too-small area, so the left or top edge then wins.
        at.setX(qBound(free.left(), at.x(), qMax(free.left(), free.right() - kWidth + 1)));
        at.setY(qBound(free.top(), at.y(), qMax(free.top(), free.bottom() - kHeight + 1)));
    }
    move(at);
    show();
}

void UpdatePopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Body first, then the header strip over its top, then the arrow in the header's blue so the
    // two join.
    p.fillRect(QRect(0, kArrowHeight, width(), height() - kArrowHeight), kPanel);
    p.fillRect(QRect(0, kArrowHeight, width(), kHeaderHeight), kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(ArrowPolygon(width()));
}

void UpdatePopup::resizeEvent(QResizeEvent* event) {
    // Only the body and the arrow belong to the window.
    setMask(QRegion(0, kArrowHeight, width(), height() - kArrowHeight) +
            QRegion(ArrowPolygon(width())));
    QWidget::resizeEvent(event);
}

} // namespace zarnex
