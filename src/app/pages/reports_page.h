#pragma once

#include "app/widgets/page_frame.h"
#include "run/reports.h"

#include <QList>
#include <QVector>

class QFileSystemWatcher;
class QScrollArea;
class QTimer;

namespace zarnex {

class HtmlLabel;
class MainWindow;

// The Reports page: the stored protocols as a grid of tiles, newest first,
// each showing the protocol's header line. A click opens the protocol in the
// desktop's default program; Delete removes every protocol after asking.
//
// The tiles flow into as many columns as the width holds. A change of size
// only moves them: the folder is listed when the page is entered, after
// deleting and, while the page is shown, when the folder changes (a run of
// the command line or of another window); each listing reads only the
// protocols that are new or changed since the last one.
class ReportsPage : public PageFrame {
    Q_OBJECT

public:
    // folder: where the protocols lie; ProtocolFolder() when empty.
    ReportsPage(MainWindow& window, const QString& folder = QString(), QWidget* parent = nullptr);

    // Lists the folder again and shows what it holds.
    void refresh();
    // The number of protocol tiles now.
    int reportsCount() const { return int(m_tiles.size()); }
    QList<Tile*> reportTiles() const { return m_tiles; }
    const ReportCatalog& catalog() const { return m_catalog; }
    // Where the protocols are looked for; empty for ProtocolFolder().
    const QString& folder() const { return m_folder; }
    QScrollArea* scrollBox() const { return m_scroll; }
    HtmlLabel* noneLabel() const { return m_none; }
    Tile* deleteTile() const { return forwardTile(); }

    // Design lengths of the grid (at 96 dots per inch).
    static constexpr int kTileWidth = 260;
    static constexpr int kTileHeight = 130;
    static constexpr int kStepX = 275;
    static constexpr int kStepY = 145;

signals:
    void backClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildTiles(const QVector<ReportEntry>& reports);
    void layoutTiles();
    void openReport(const Tile* tile);
    void deleteAll();
    void watchFolder();

    MainWindow& m_window;
    QString m_folder;
    ReportCatalog m_catalog;
    QVector<ReportEntry> m_shown;
    QScrollArea* m_scroll;
    QWidget* m_grid;
    Tile* m_template;
    HtmlLabel* m_none;
    QList<Tile*> m_tiles;
    QFileSystemWatcher* m_watcher;
    QTimer* m_refreshSoon;
};

// Adds the Reports page to the window and lets the main-menu tile open it.
ReportsPage* InstallReportsPage(MainWindow& window, const QString& folder = QString());

} // namespace zarnex
