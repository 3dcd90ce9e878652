#pragma once

#include "run/rows.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace zarnex {

class HtmlLabel;
class Tile;

// The main menu: seven tiles at fixed design places (they keep their place
// when the window grows), two headings, the version label and the language
// label in the top right corner.
class MainMenuPage : public QWidget {
    Q_OBJECT

public:
    explicit MainMenuPage(QWidget* parent = nullptr);

    Tile* renameTile(RenameMode mode) const;
    Tile* optionsTile() const { return m_options; }
    Tile* reportsTile() const { return m_reports; }
    Tile* helpTile() const { return m_help; }
    // The seven tiles in Tab order: the left column, then the right one.
    const QList<Tile*>& tiles() const { return m_tiles; }
    HtmlLabel* versionLabel() const { return m_version; }
    HtmlLabel* languageLabel() const { return m_language; }

    // Horizontal text margin of the seven tiles.
    void setTileMargin(int margin);

signals:
    void renameClicked(RenameMode mode);
    void optionsClicked();
    void reportsClicked();
    void helpClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Tile* addTile(const char* name, const QColor& color, const QRect& place, const QString& html,
                  const QString& picture);

    QList<Tile*> m_tiles;
    Tile* m_rename[4] = {};
    Tile* m_options = nullptr;
    Tile* m_reports = nullptr;
    Tile* m_help = nullptr;
    QLabel* m_renameHeading = nullptr;
    QLabel* m_appHeading = nullptr;
    HtmlLabel* m_version = nullptr;
    HtmlLabel* m_language = nullptr;
};

// Design caption of a main-menu tile: bold title, description, and an
// optional "Ideal für:" line.
QString MainMenuTileHtml(const QString& title, const QString& text,
                         const QString& idealFor = QString(), const QString& uses = QString());

} // namespace zarnex
