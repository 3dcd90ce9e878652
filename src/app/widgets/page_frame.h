#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace zarnex {

class HtmlLabel;
class SvgPicture;
class Tile;

// The frame every wizard-like page shares: a title with its picture and a
// step label at the top, a content area, and a row of 200 by 42 tiles along
// the bottom (Cancel at the left; Back and the forward tile at the right).
//
// Object names follow one pattern built from the page's key ("Number1",
// "DateResult", "Settings"): the page "AdvPanel<key>", "Label<key>Title",
// "Image<key>Title", "HTMLabel<key>Step", tiles "AdvMetroTile<key><role>".
//
// Keys while the focus is inside the page: Escape presses the Cancel tile,
// Alt+Left the Back tile (each only while it is visible and enabled). Enter
// presses the forward tile only when the control in focus has no use of its
// own for it (not in a combo box, a text field or on a button), and never on
// a page whose forward tile starts work that cannot be taken back
// (setReturnForward(false)). A focused tile takes Enter for itself.
class PageFrame : public QWidget {
    Q_OBJECT

public:
    explicit PageFrame(const QString& key, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    QLabel* titleLabel() const { return m_title; }
    SvgPicture* titleImage() const { return m_image; }
    HtmlLabel* stepLabel() const { return m_step; }
    // Put the page's controls here (give it a layout).
    QWidget* content() const { return m_content; }

    void setTitle(const QString& text, const QString& svgPicture = QString());
    // The design form of a step text: "<prefix> " then the highlighted word.
    void setStep(const QString& prefix, const QString& highlighted);
    static QString stepHtml(const QString& prefix, const QString& highlighted);

    // The tiles, made on first call with their design caption. Role is the
    // last part of the object name ("Cancel", "Back", "Next", "Start", ...).
    Tile* addCancelTile(const QString& caption, const QString& role = QStringLiteral("Cancel"));
    Tile* addBackTile(const QString& caption, const QString& role = QStringLiteral("Back"));
    Tile* addForwardTile(const QString& caption, const QString& role = QStringLiteral("Next"));
    Tile* cancelTile() const { return m_cancel; }
    Tile* backTile() const { return m_back; }
    Tile* forwardTile() const { return m_forward; }

    // Gives the focus to the widget set by setInitialFocus (a container: its
    // first control), else the forward tile, else the first tile. The window
    // calls it when it shows the page.
    void focusInitial();
    void setInitialFocus(QWidget* w) { m_initialFocus = w; }

    // Whether Enter may press the forward tile (on by default).
    void setReturnForward(bool on) { m_returnForward = on; }
    bool returnForward() const { return m_returnForward; }

    static constexpr int kTileWidth = 200;
    static constexpr int kTileHeight = 42;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Tile* makeTile(const QString& role, const QString& caption);
    void orderTiles();
    void addShortcut(const QKeySequence& keys, Tile* const PageFrame::*tile);

    QString m_key;
    QLabel* m_title;
    SvgPicture* m_image;
    HtmlLabel* m_step;
    QWidget* m_content;
    QHBoxLayout* m_bottomRow;
    Tile* m_cancel = nullptr;
    Tile* m_back = nullptr;
    Tile* m_forward = nullptr;
    QWidget* m_initialFocus = nullptr;
    bool m_returnForward = true;
};

} // namespace zarnex
