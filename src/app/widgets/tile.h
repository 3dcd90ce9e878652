#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>

class QSvgRenderer;

namespace zarnex {

// A flat coloured button with an HTML caption and an optional SVG picture,
// the building block of the main menu and of every page's navigation row.
// Enter and Space activate it when it has the focus.
class Tile : public QAbstractButton {
    Q_OBJECT
    // The language files set the caption as rich text under "Caption".
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
    Q_PROPERTY(QMargins textMargins READ textMargins WRITE setTextMargins)
    Q_PROPERTY(int textIndent READ textIndent WRITE setTextIndent)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)

public:
    // Where the picture sits: inside the text indent at the left, or small in
    // the upper right corner beside the title.
    enum class PicturePlace { Left, TopRight };

    explicit Tile(QWidget* parent = nullptr);
    Tile(const QString& objectName, const QColor& color, QWidget* parent = nullptr);
    ~Tile() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString& html);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    QString picture() const { return m_picture; }
    // An SVG file or resource (":/pictures/x.svg"); empty for none.
    void setPicture(const QString& svgPath);
    void setPicturePlace(PicturePlace place, int size);
    QMargins textMargins() const { return m_margins; }
    void setTextMargins(const QMargins& m);
    // Horizontal text margin on both sides, keeping the vertical ones.
    void setHorizontalTextMargin(int margin);
    int textIndent() const { return m_indent; }
    void setTextIndent(int indent);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a);
    // A one-line caption that is too wide for the tile is drawn in a smaller
    // font, down to minimumPixelSize, before it wraps; 0 switches this off.
    void setShrinkToFit(int minimumPixelSize);
    // The font the caption is drawn in at the tile's present width.
    QFont captionFont() const;

    // Enter presses a focused tile unless this is off (Space always does).
    void setEnterActivates(bool on) { m_enterActivates = on; }
    // A plain caption (no markup) may then mark one letter with '&' ("&&" is
    // a plain '&'): the letter is underlined and Alt with it presses the tile.
    void setMnemonicEnabled(bool on);

    // Caps the caption's font at this pixel size (0: no cap); tiles of one
    // group share the size that fits them all (see UniformCaptionSize).
    void setCaptionPixelSizeCap(int pixelSize);
    // The largest pixel size at which the caption fits the tile as it is now.
    int fittingPixelSize() const;

    QSize sizeHint() const override;

    // The fill and the caption's colour as the tile is drawn now (its state
    // and the window's look).
    QColor fillColor() const;
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF pictureRect() const;
    QFont captionFont(qreal textWidth) const;
    QFont fittedFont(qreal textWidth, int cap) const;
    void updateShownCaption();
    qreal textWidth() const;

    QString m_caption;
    QColor m_color;
    QString m_picture;
    QSvgRenderer* m_renderer = nullptr;
    PicturePlace m_place = PicturePlace::TopRight;
    int m_pictureSize = 32;
    QMargins m_margins{20, 10, 20, 10};
    int m_indent = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    int m_shrinkTo = 0;
    int m_sizeCap = 0;
    bool m_enterActivates = true;
    bool m_mnemonic = false;
    QString m_shownCaption; // m_caption with the mnemonic marked
    // The focus frame shows unless the focus came with a click on the tile.
    bool m_showFocus = false;
};

// Gives a group of tiles one caption size: the largest at which every caption
// fits, so that a row of tiles does not mix sizes. Follows their resizes.
class UniformCaptionSize : public QObject {
public:
    UniformCaptionSize(const QList<Tile*>& tiles, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QList<Tile*> m_tiles;
    bool m_pending = false;
};

} // namespace zarnex
