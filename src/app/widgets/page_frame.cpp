/*
 * Builds the frame shared by wizard pages: a header row with picture and title, a step label, the
 * content widget taking all spare height, and a bottom row of tiles. The tiles are created lazily
 * by the add functions and kept in Cancel, Back, forward order, both in the row and in the Tab
 * chain. Escape and Alt+Left reach them through shortcuts that read the tile member when they
 * fire, and Return reaches the forward tile through keyPressEvent. The window calls focusInitial
 * when it shows the page.
 */
#include "app/widgets/page_frame.h"

#include "app/theme.h"
#include "app/widgets/focus_steps.h"
#include "app/widgets/html_label.h"
#include "app/widgets/svg_picture.h"
#include "app/widgets/tile.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zarnex {

namespace {

// Controls that give Return a meaning of their own: choosing an entry,
// ending an input. Return there must not also turn the page.
bool UsesReturnItself(const QWidget* w) {
    // qobject_cast also matches subclasses of these controls.
    return qobject_cast<const QComboBox*>(w) != nullptr ||
           qobject_cast<const QLineEdit*>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<const QTextEdit*>(w) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}

bool IsPlainReturn(const QKeyEvent* key) {
    // The keypad flag is masked off so keypad Enter counts as plain; Shift, Ctrl or Alt make the
    // key not plain.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

PageFrame::PageFrame(const QString& key, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
    , m_title(new QLabel(this))
    , m_image(new SvgPicture(this))
    , m_step(new HtmlLabel(this))
    , m_content(new QWidget(this))
    , m_bottomRow(new QHBoxLayout) {
    // Names are plain concatenations: key "Settings" gives "AdvPanelSettings" and
    // "LabelSettingsTitle".
    setObjectName(QStringLiteral("AdvPanel") + key);
    m_title->setObjectName(QStringLiteral("Label") + key + QStringLiteral("Title"));
    m_image->setObjectName(QStringLiteral("Image") + key + QStringLiteral("Title"));
    m_step->setObjectName(QStringLiteral("HTMLabel") + key + QStringLiteral("Step"));
    m_content->setObjectName(QStringLiteral("Content") + key);

    QFont titleFont = m_title->font();
    titleFont.setPixelSize(26);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, theme::kHeading);
    m_title->setPalette(titlePalette);
    m_image->setFixedSize(36, 36);
    m_step->setWordWrap(false);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(m_image);
    header->addWidget(m_title, 1);

    // The stretch comes first and takes up any spare width: Cancel is inserted at index 0, before
    // it, and Back and the forward tile go after it, at the right.
    m_bottomRow->setSpacing(10);
    m_bottomRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(31, 16, 29, 18);
    layout->setSpacing(6);
    layout->addLayout(header);
    layout->addWidget(m_step);
    layout->addSpacing(10);
    layout->addWidget(m_content, 1);
    layout->addSpacing(14);
    layout->addLayout(m_bottomRow);

    // A pointer to the member is passed, not the tile, because no tile exists yet; the lambda
    // reads the member each time the key is pressed.
    addShortcut(QKeySequence(Qt::Key_Escape), &PageFrame::m_cancel);
    addShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), &PageFrame::m_back);
}

void PageFrame::addShortcut(const QKeySequence& keys, Tile* const PageFrame::*tile) {
    auto* shortcut = new QShortcut(keys, this);
    // The shortcut fires only while the focus is in this frame or its children, so several frames
    // in one window do not compete for the same keys.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, tile] {
        Tile* t = this->*tile;
        if (t != nullptr && t->isVisible() && t->isEnabled())
            t->click();
    });
}

void PageFrame::keyPressEvent(QKeyEvent* event) {
    // Reached only when the control in focus left Return alone.
    if (IsPlainReturn(event) && m_returnForward && m_forward != nullptr && m_forward->isVisible() &&
        m_forward->isEnabled() && !UsesReturnItself(QApplication::focusWidget())) {
        m_forward->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PageFrame::setTitle(const QString& text, const QString& svgPicture) {
    m_title->setText(text);
    m_image->setPicture(svgPicture);
    // Without a picture the image is hidden and takes no room, so the title starts at the left
    // edge.
    m_image->setVisible(!svgPicture.isEmpty());
}

QString PageFrame::stepHtml(const QString& prefix, const QString& highlighted) {
    // Both parts are escaped, so '&' or '<' show literally. The prefix "Step 2:" and the word
    // "Target" give a normal span "Step 2:&nbsp;" and then a coloured span "Target".
    return QStringLiteral("<span style=\"font-size:11pt\">") + prefix.toHtmlEscaped() +
           QStringLiteral("&nbsp;</span><span style=\"font-size:11pt; color:") +
           theme::kStepHighlight.name() + QStringLiteral("\">") + highlighted.toHtmlEscaped() +
           QStringLiteral("</span>");
}

void PageFrame::setStep(const QString& prefix, const QString& highlighted) {
    m_step->setText(stepHtml(prefix, highlighted));
}

Tile* PageFrame::makeTile(const QString& role, const QString& caption) {
    // Key "Settings" and role "Next" give the name "AdvMetroTileSettingsNext".
    auto* tile = new Tile(QStringLiteral("AdvMetroTile") + m_key + role, theme::kBlueTile, this);
    tile->setFixedSize(kTileWidth, kTileHeight);
    tile->setAlignment(Qt::AlignCenter);
    tile->setTextMargins(QMargins(8, 4, 8, 4));
    tile->setCaption(caption);
    return tile;
}

void PageFrame::orderTiles() {
    // Tab walks the row from left to right, whatever order the tiles came in.
    QWidget* previous = nullptr;
    // The list fixes the Tab order; missing tiles are skipped, so with only Cancel and forward,
    // Tab goes from Cancel to forward.
    for (QWidget* t : {static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_back),
                       static_cast<QWidget*>(m_forward)}) {
        if (t == nullptr)
            continue;
        if (previous != nullptr)
            setTabOrder(previous, t);
        previous = t;
    }
}

Tile* PageFrame::addCancelTile(const QString& caption, const QString& role) {
    if (m_cancel == nullptr) {
        m_cancel = makeTile(role, caption);
        // Index 0 lies before the stretch.
        m_bottomRow->insertWidget(0, m_cancel);
        orderTiles();
    }
    return m_cancel;
}

Tile* PageFrame::addBackTile(const QString& caption, const QString& role) {
    if (m_back == nullptr) {
        m_back = makeTile(role, caption);
        // Back stands left of the forward tile.
        const int at =
            m_forward != nullptr ? m_bottomRow->indexOf(m_forward) : m_bottomRow->count();
        // Without a forward tile Back goes at the end, and a forward tile added later is appended
        // after it.
        m_bottomRow->insertWidget(at, m_back);
        orderTiles();
    }
    return m_back;
}

Tile* PageFrame::addForwardTile(const QString& caption, const QString& role) {
    if (m_forward == nullptr) {
        m_forward = makeTile(role, caption);
        // darker(125) divides the green's brightness by 1.25; the other tiles keep makeTile's
        // blue.
        m_forward->setColor(theme::kGreenTile.darker(125));
        m_bottomRow->addWidget(m_forward);
        orderTiles();
    }
    return m_forward;
}

void PageFrame::focusInitial() {
    // The first control of the page's own area (a container stands for its
    // first control), else the forward tile, else Cancel.
    for (QWidget* w :
         {m_initialFocus, static_cast<QWidget*>(m_forward), static_cast<QWidget*>(m_cancel)}) {
        // FirstTabStop returns nullptr for an unset initial widget, a missing tile or one that
        // takes no focus now, so the loop moves on to the next candidate.
        if (QWidget* stop = FirstTabStop(w)) {
            stop->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // As a last resort the frame itself gets the focus.
    setFocus(Qt::OtherFocusReason);
}

} // namespace zarnex
