/*
 * Draws a flat button: a fill chosen by state and look, an optional SVG picture, and an HTML
 * caption laid out in a QTextDocument at the tile's text width. setCaption and setMnemonicEnabled
 * rebuild the shown caption, the shortcut and the accessible name together. paintEvent picks the
 * caption's font through fittedFont, which applies the group cap and the optional shrinking. The
 * key, focus and mouse handlers decide when the dotted focus frame shows and let Enter click the
 * tile. UniformCaptionSize watches a list of tiles and, once per batch of resize, font or show
 * events, caps them all at the smallest fitting size.
 */
#include "app/widgets/tile.h"

#include "app/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace zarnex {

namespace {

// Builds a document for a single paint, with no margin and word wrapping at the given width; the
// caller owns the returned object and deletes it.
QTextDocument* captionDocument(const QString& html, const QFont& font, qreal width,
                               Qt::Alignment alignment, QObject* parent) {
    auto* doc = new QTextDocument(parent);
    doc->setDefaultFont(font);
    doc->setDocumentMargin(0);
    QTextOption option = doc->defaultTextOption();
    // Vertical alignment is done by paintEvent moving the document, so only the horizontal bits go
    // into the text option.
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    doc->setDefaultTextOption(option);
    doc->setHtml(html);
    doc->setTextWidth(width);
    return doc;
}

// Keypad Enter carries KeypadModifier, so that flag is masked out; Shift+Enter or Ctrl+Enter does
// not count as plain Enter.
bool isPlainEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Strips the markup for the accessible name; simplified() trims the ends and collapses each run of
// whitespace to one space.
QString plainText(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().simplified();
}

} // namespace

Tile::Tile(QWidget* parent)
    : QAbstractButton(parent)
    , m_color(theme::kBlueTile) {
    // StrongFocus lets both Tab and a click give focus; WA_Hover repaints on mouse enter and
    // leave, so fillColor's underMouse branch shows.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

// Delegates to the other constructor for focus, cursor and hover, then replaces its default
// colour.
Tile::Tile(const QString& objectName, const QColor& color, QWidget* parent)
    : Tile(parent) {
    setObjectName(objectName);
    m_color = color;
}

Tile::~Tile() = default;

void Tile::setCaption(const QString& html) {
    m_caption = html;
    updateShownCaption();
}

void Tile::setMnemonicEnabled(bool on) {
    m_mnemonic = on;
    updateShownCaption();
}

void Tile::updateShownCaption() {
    // The button's own text stays empty, so only a tile that asks for it gets
    // a shortcut from a '&' in its caption.
    const bool marked = m_mnemonic && !m_caption.contains(u'<');
    if (!marked) {
        m_shownCaption = m_caption;
        // Clearing the shortcut removes any Alt+letter left over from an earlier marked caption.
        setShortcut(QKeySequence());
        // Screen readers and tests see the words without markup.
        setAccessibleName(plainText(m_caption));
        update();
        return;
    }
    QString shown, plain;
    // Example: "Sa&ve && go" gives shown "Sa<u>v</u>e &amp; go" and plain "Save & go". A lone '&'
    // at the very end takes the normal branch and is escaped to "&amp;".
    for (qsizetype i = 0; i < m_caption.size(); ++i) {
        const QChar c = m_caption.at(i);
        if (c == u'&' && i + 1 < m_caption.size()) {
            const QChar next = m_caption.at(++i);
            plain += next;
            shown += next == u'&' ? QStringLiteral("&amp;")
                                  : QStringLiteral("<u>") + QString(next).toHtmlEscaped() +
                                        QStringLiteral("</u>");
            continue;
        }
        plain += c;
        // Each plain character is HTML-escaped because the shown caption is parsed as HTML when it
        // is painted.
        shown += QString(c).toHtmlEscaped();
    }
    m_shownCaption = shown;
    // The shortcut is read from the raw caption, where the '&' letter is still marked, giving Alt
    // with that letter.
    setShortcut(QKeySequence::mnemonic(m_caption));
    setAccessibleName(plain.simplified());
    update();
}

void Tile::setCaptionPixelSizeCap(int pixelSize) {
    // Skipping an unchanged cap avoids a repaint, since UniformCaptionSize sets the cap on every
    // tile in each pass.
    if (pixelSize == m_sizeCap)
        return;
    m_sizeCap = pixelSize;
    update();
}

int Tile::fittingPixelSize() const {
    // Cap 0 keeps the group's shared cap out of the tile's own answer. The result is the widget
    // font's size, lowered by the shrink loop only when setShrinkToFit is on.
    return QFontInfo(fittedFont(textWidth(), 0)).pixelSize();
}

void Tile::setColor(const QColor& c) {
    m_color = c;
    update();
}

void Tile::setPicture(const QString& svgPath) {
    // The old renderer is deleted before a new one is tried. An unreadable or invalid SVG leaves
    // no renderer, so nothing is drawn, although m_picture still holds the path.
    m_picture = svgPath;
    delete m_renderer;
    m_renderer = nullptr;
    if (!svgPath.isEmpty()) {
        m_renderer = new QSvgRenderer(svgPath, this);
        if (!m_renderer->isValid()) {
            delete m_renderer;
            m_renderer = nullptr;
        }
    }
    update();
}

void Tile::setPicturePlace(PicturePlace place, int size) {
    m_place = place;
    m_pictureSize = size;
    update();
}

void Tile::setTextMargins(const QMargins& m) {
    m_margins = m;
    update();
}

void Tile::setHorizontalTextMargin(int margin) {
    m_margins.setLeft(margin);
    m_margins.setRight(margin);
    update();
}

void Tile::setTextIndent(int indent) {
    m_indent = indent;
    update();
}

void Tile::setAlignment(Qt::Alignment a) {
    m_alignment = a;
    update();
}

void Tile::setShrinkToFit(int minimumPixelSize) {
    m_shrinkTo = minimumPixelSize;
    update();
}

qreal Tile::textWidth() const {
    // Kept at least 1, e.g. a 30-pixel-wide tile with 20+20 margins gives 1 instead of -10.
    return std::max(1, width() - m_margins.left() - m_indent - m_margins.right());
}

QFont Tile::captionFont() const {
    return captionFont(textWidth());
}

QFont Tile::captionFont(qreal textWidth) const {
    return fittedFont(textWidth, m_sizeCap);
}

// Starts from the widget font and clamps it to cap when larger. With shrinking on, it lowers the
// size one pixel at a time until the unwrapped caption fits or the size reaches m_shrinkTo.
// Example: a 20 px font, m_shrinkTo 14 and a caption fitting at 18 gives tries at 20, 19 and 18,
// stopping at 18; if nothing fits, the loop ends at 14.
QFont Tile::fittedFont(qreal textWidth, int cap) const {
    QFont f = font();
    if (cap > 0 && QFontInfo(f).pixelSize() > cap)
        f.setPixelSize(cap);
    if (m_shrinkTo <= 0)
        return f;
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setHtml(m_shownCaption);
    for (int size = QFontInfo(f).pixelSize(); size > m_shrinkTo; --size) {
        doc.setDefaultFont(f);
        if (doc.idealWidth() <= textWidth)
            break;
        f.setPixelSize(size - 1);
    }
    return f;
}

QSize Tile::sizeHint() const {
    return {200, 42};
}

// Disabled wins over pressed, and pressed over hover. Pressed uses darker(115); hover lightens by
// the look's factor.
QColor Tile::fillColor() const {
    const Look& look = CurrentLook();
    if (!isEnabled())
        return look.disabledTile;
    const QColor fill = TileFill(m_color);
    if (isDown())
        return fill.darker(115);
    if (underMouse())
        return fill.lighter(look.hoverFactor);
    return fill;
}

QColor Tile::textColor() const {
    return isEnabled() ? CurrentLook().tileText : CurrentLook().disabledTileText;
}

// Left: centred in the gap between the left margin and the indent, never left of the margin, and
// centred vertically; e.g. margin 20, indent 84, size 32 gives x = 20 + (84-20-32)/2 = 36.
// TopRight: flush with the right margin, at the top margin.
QRectF Tile::pictureRect() const {
    const qreal s = m_pictureSize;
    if (m_place == PicturePlace::Left) {
        const qreal left = m_margins.left() + (m_indent - m_margins.left() - s) / 2.0;
        return {std::max<qreal>(m_margins.left(), left), (height() - s) / 2.0, s, s};
    }
    return {width() - m_margins.right() - s, qreal(m_margins.top()), s, s};
}

void Tile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), fillColor());

    if (m_renderer != nullptr) {
        p.save();
        // A disabled tile's picture is drawn at 35% opacity; save and restore keep that opacity
        // off the caption.
        p.setOpacity(isEnabled() ? 1.0 : 0.35);
        m_renderer->render(&p, pictureRect());
        p.restore();
    }

    const int left = m_margins.left() + m_indent;
    const qreal textWidth = this->textWidth();
    // The font is chosen at the current width, so every paint re-evaluates both the shrink and the
    // cap.
    QTextDocument* doc =
        captionDocument(m_shownCaption, captionFont(textWidth), textWidth, m_alignment, nullptr);
    qreal top = m_margins.top();
    // Centring uses the laid-out document height; text taller than the tile gives a negative top.
    if (m_alignment & Qt::AlignVCenter)
        top = (height() - doc->size().height()) / 2.0;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, textColor());
    p.save();
    p.translate(left, top);
    // In the translated coordinates this clips to the text column horizontally and to the tile's
    // own height vertically.
    p.setClipRect(QRectF(0, -top, textWidth, height()));
    // The context's Text colour sets the caption colour wherever the HTML gives none.
    doc->documentLayout()->draw(&p, context);
    p.restore();
    delete doc;

    // The higher-contrast look draws the tile's edge, so it stands out from
    // the window whatever its fill.
    if (CurrentLook().controlEdge.isValid()) {
        p.setPen(QPen(CurrentLook().controlEdge, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (hasFocus() && m_showFocus) {
        QPen pen(CurrentLook().focusFrame, 2, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(3, 3, -3, -3));
    }
}

bool Tile::event(QEvent* event) {
    // A focused tile answers Enter itself instead of the page's forward tile.
    if (event->type() == QEvent::ShortcutOverride && m_enterActivates) {
        if (isPlainEnter(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return QAbstractButton::event(event);
}

void Tile::focusInEvent(QFocusEvent* event) {
    // Focus that came by keys or with a page change is shown; a click on the
    // tile itself shows none (mousePressEvent).
    m_showFocus = event->reason() != Qt::MouseFocusReason;
    QAbstractButton::focusInEvent(event);
}

void Tile::mousePressEvent(QMouseEvent* event) {
    // A click clears the frame even when the tile already had the focus.
    m_showFocus = false;
    QAbstractButton::mousePressEvent(event);
}

void Tile::keyPressEvent(QKeyEvent* event) {
    // Any key pressed on the focused tile turns the frame on, so a tile focused by a click shows
    // it once the keyboard is used.
    if (!m_showFocus) {
        m_showFocus = true;
        update();
    }
    if (isPlainEnter(event) && m_enterActivates) {
        // Enter is handled here by click(); Space is left to the base class.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// The tile list is fixed here; each tile gets this object as an event filter.
UniformCaptionSize::UniformCaptionSize(const QList<Tile*>& tiles, QObject* parent)
    : QObject(parent)
    , m_tiles(tiles) {
    for (Tile* tile : m_tiles)
        tile->installEventFilter(this);
}

// The first Resize, FontChange or Show sets m_pending and schedules one zero-delay call to
// apply(); further events before it runs add nothing. Returning false lets the tiles handle their
// events as usual.
bool UniformCaptionSize::eventFilter(QObject*, QEvent* event) {
    // Every tile of a row is resized at once: one pass after the last of them.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
         event->type() == QEvent::Show) &&
        !m_pending) {
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            apply();
        });
    }
    return false;
}

void UniformCaptionSize::apply() {
    // Takes the smallest fitting size among visible tiles; e.g. 18, 16 and 20 give 16 for all.
    // Hidden tiles are capped too. If every tile is hidden, size stays 0, which means no cap.
    int size = 0;
    for (const Tile* tile : m_tiles) {
        if (tile->isHidden())
            continue;
        const int fits = tile->fittingPixelSize();
        size = size == 0 ? fits : std::min(size, fits);
    }
    for (Tile* tile : m_tiles)
        tile->setCaptionPixelSizeCap(size);
}

} // namespace zarnex
