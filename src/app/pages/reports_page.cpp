/*
 * Shows the protocols of a folder as a grid of tiles inside a scroll box, with a label in its
 * place when there are none. refresh lists the catalog and rebuilds the tiles only when the
 * listing differs from the one shown, then layoutTiles places them by the scroll box's width; the
 * event filter relays them out on every resize. A folder watcher, debounced by a single-shot
 * timer, refreshes the page while it is visible. Tiles of runs that can still be taken back get an
 * Undo button, which hands the work to UndoReport and forces a rebuild once it settles.
 */
#include "app/pages/reports_page.h"

#include "app/main_window.h"
#include "app/pages/run_undo.h"
#include "app/theme.h"
#include "app/widgets/html_label.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "base/app_paths.h"
#include "i18n/message_ids.h"
#include "run/recovery.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace zarnex {

namespace {

// Painted behind the tiles through the scroll box's palette; the viewport fills its background so
// the area below the last row shows it too.
const QColor kGridBackground{0x3B, 0x3B, 0x3B};

// What the template tile shows in the form: a header of the usual shape.
const char* const kTemplateCaption =
    "<font size=\"3\"><b>Individuelle Umbenennung</b></font><br><br><b>Beendet:</b> 28. November "
    "2015 um 01:20 Uhr<br><b>Ergebnis:</b> 10000 Dateien erfolgreich umbenannt, 126 "
    "Umbenennungen fehlgeschlagen<br><br>";

} // namespace

ReportsPage::ReportsPage(MainWindow& window, const QString& folder, QWidget* parent)
    : PageFrame(QStringLiteral("Reports"), parent)
    , m_window(window)
    , m_folder(folder)
    , m_catalog(folder)
    , m_scroll(new QScrollArea(content()))
    , m_grid(new QWidget)
    , m_template(new Tile(QStringLiteral("AdvMetroTileLog"), theme::kBlueTile, m_grid))
    , m_none(new HtmlLabel(
          QStringLiteral("HTMLabelReportsNone"),
          QStringLiteral("<p align=\"center\"><span style=\"font-size:10pt; color:#8DFF42\">Es "
                         "wurden keine Protokolldateien gefunden.</span></p>"),
          content()))
    , m_watcher(new QFileSystemWatcher(this))
    , m_refreshSoon(new QTimer(this)) {
    setTitle(QStringLiteral("Protokolle"), QStringLiteral(":/pictures/reports.svg"));
    stepLabel()->setText(QStringLiteral("<span style=\"font-size:11pt\">Öffnen und verwalten Sie "
                                        "hier Protokolle durchgeführter Umbenennungen.</span>"));

    // The look every protocol tile copies; never shown itself.
    QFont tileFont = font();
    tileFont.setPixelSize(12);
    m_template->setFont(tileFont);
    m_template->setTextMargins(QMargins(10, 5, 10, 5));
    m_template->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_template->setCaption(QString::fromUtf8(kTemplateCaption));
    // Hidden from the start: rebuildTiles copies its colour, font, margins and alignment into each
    // protocol tile.
    m_template->hide();

    m_scroll->setObjectName(QStringLiteral("AdvScrollBoxReports"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid keeps the size layoutTiles gives it, so its height decides how far the box scrolls.
    m_scroll->setWidgetResizable(false);
    QPalette gridPalette = m_scroll->palette();
    gridPalette.setColor(QPalette::Window, kGridBackground);
    m_scroll->setPalette(gridPalette);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_grid->setObjectName(QStringLiteral("AdvScrollBoxReportsGrid"));
    m_grid->setAutoFillBackground(true);
    m_scroll->setWidget(m_grid);
    // One wheel step moves by about half a row of tiles.
    m_scroll->verticalScrollBar()->setSingleStep(kStepY / 2);
    // Both the box and its viewport are watched, because the viewport narrows when the vertical
    // scroll bar appears without the box itself changing size.
    m_scroll->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);

    m_none->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_none->hide();

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    // Both take the same stretch; refresh shows exactly one of them.
    layout->addWidget(m_none, 1);
    layout->addWidget(m_scroll, 1);

    connect(addCancelTile(QStringLiteral("Zum Hauptmenü")), &Tile::clicked, this,
            &ReportsPage::backClicked);
    Tile* remove = addForwardTile(QStringLiteral("Protokolle löschen"), QStringLiteral("Delete"));
    // Deleting is no step forward: the tile keeps the neutral colour.
    remove->setColor(theme::kBlueTile);
    // Stays disabled until refresh finds at least one protocol.
    remove->setEnabled(false);
    connect(remove, &Tile::clicked, this, &ReportsPage::deleteAll);

    // A run writes its protocol in one go; one listing after the burst of
    // change signals is enough.
    m_refreshSoon->setSingleShot(true);
    // Each directoryChanged restarts the timer, so a burst of changes leads to a single refresh
    // 200 ms after the last one.
    m_refreshSoon->setInterval(200);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_refreshSoon,
            qOverload<>(&QTimer::start));
    connect(m_refreshSoon, &QTimer::timeout, this, [this] {
        // A hidden page skips the listing; entering it through InstallReportsPage refreshes it
        // anyway.
        if (isVisible())
            refresh();
    });
}

void ReportsPage::watchFolder() {
    const QString folder = m_folder.isEmpty() ? ProtocolFolder() : m_folder;
    // Checked on every refresh, so a folder that did not exist yet is watched from the first
    // refresh after it appears, and is never added twice.
    if (!m_watcher->directories().contains(folder) && QDir(folder).exists())
        m_watcher->addPath(folder);
}

void ReportsPage::refresh() {
    watchFolder();
    const QVector<ReportEntry> reports = m_catalog.list();
    // Unchanged listings keep the existing tiles and their Undo buttons; only the visibility,
    // focus and layout below are updated.
    if (reports != m_shown)
        rebuildTiles(reports);
    const bool any = !m_tiles.isEmpty();
    m_none->setVisible(!any);
    m_scroll->setVisible(any);
    deleteTile()->setEnabled(any);
    setInitialFocus(any ? m_tiles.first() : nullptr);
    layoutTiles();
}

void ReportsPage::rebuildTiles(const QVector<ReportEntry>& reports) {
    // Deleting a tile deletes its Undo button with it, since the button is the tile's child.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    m_shown = reports;
    m_tiles.reserve(reports.size());
    // The runs that can be taken back, by the name their protocol shares.
    QSet<QString> undoable;
    for (const RunEntry& run : ListRuns(m_folder))
        if (run.state == RunState::Done || run.state == RunState::Interrupted)
            undoable.insert(run.head.stem);
    for (const ReportEntry& report : reports) {
        auto* tile =
            new Tile(QStringLiteral("AdvMetroTileLog") + QString::number(m_tiles.size() + 1),
                     m_template->color(), m_grid);
        tile->setFont(m_template->font());
        tile->setTextMargins(m_template->textMargins());
        tile->setAlignment(m_template->alignment());
        tile->setCaption(report.caption);
        tile->setToolTip(report.path);
        // openReport reads the path back from this property.
        tile->setProperty("reportPath", report.path);
        connect(tile, &Tile::clicked, this, [this, tile] { openReport(tile); });
        // The protocol is matched to its run by file name without the last suffix: a report at
        // "x/run.2.html" matches a run whose stem is "run.2".
        if (undoable.contains(QFileInfo(report.path).completeBaseName())) {
            auto* undo = new QPushButton(m_window.messages().text(Msg::UndoAction), tile);
            undo->setObjectName(tile->objectName() + QStringLiteral("Undo"));
            undo->setCursor(Qt::PointingHandCursor);
            connect(undo, &QPushButton::clicked, this, [this, undo, path = report.path] {
                // One undo at a time per run: the button waits for its end.
                undo->setEnabled(false);
                // UndoReport may call the settled callback before it returns, and that refresh
                // rebuilds the tiles and deletes this button; the guard keeps the button from
                // being touched after that.
                QPointer<QPushButton> button(undo);
                const bool started = UndoReport(m_window, path, m_folder, [this] {
                    // Clearing the shown listing forces a rebuild even when the protocol files are
                    // unchanged, so the Undo buttons follow the new run states.
                    m_shown.clear(); // the states of the runs changed with it
                    refresh();
                });
                // When no undo was started, the button is enabled again so the user can retry.
                if (!started && button)
                    button->setEnabled(true);
            });
        }
        tile->show();
        m_tiles.append(tile);
    }
}

void ReportsPage::layoutTiles() {
    const int tileWidth = Scaled(kTileWidth, this);
    const int tileHeight = Scaled(kTileHeight, this);
    const int stepX = Scaled(kStepX, this);
    const int stepY = Scaled(kStepY, this);
    // As many columns as the box is wide, counting a gap after each tile;
    // the last gap leaves room for the scroll bar.
    const int columns = std::max(1, (m_scroll->width() - stepX) / stepX + 1);
    for (int i = 0; i < m_tiles.size(); ++i) {
        // Tiles fill row by row: with 3 columns, tile 4 (index 3) starts the second row at x 0, y
        // stepY.
        m_tiles[i]->setGeometry((i % columns) * stepX, (i / columns) * stepY, tileWidth,
                                tileHeight);
        // The tile's Undo button sits in its lower right corner.
        if (auto* undo = m_tiles[i]->findChild<QPushButton*>()) {
            const QSize size = undo->sizeHint();
            undo->setGeometry(tileWidth - size.width() - Scaled(6, this),
                              tileHeight - size.height() - Scaled(6, this), size.width(),
                              size.height());
        }
    }
    // Rounded-up division: 7 tiles in 3 columns make 3 rows.
    const int rows = (int(m_tiles.size()) + columns - 1) / columns;
    // The last row needs only a tile's height, not a full step: 3 rows give 2 × 145 + 130 = 420
    // design units; no tiles give 0.
    const int height = rows > 0 ? (rows - 1) * stepY + tileHeight : 0;
    // The grid is as wide as the viewport, so no horizontal scrolling is needed.
    m_grid->resize(m_scroll->viewport()->width(), height);
}

bool ReportsPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == m_scroll || watched == m_scroll->viewport()))
        layoutTiles();
    // The event still goes on to the base class; the relayout only adds to it.
    return PageFrame::eventFilter(watched, event);
}

void ReportsPage::openReport(const Tile* tile) {
    // Nothing to report when no program takes HTML files: the desktop says so itself.
    m_window.openUrl(QUrl::fromLocalFile(tile->property("reportPath").toString()));
}

void ReportsPage::deleteAll() {
    const MessageTable& messages = m_window.messages();
    if (m_window.questionDialog()->ask(messages.text(Msg::DeleteReportsTitle),
                                       messages.text(Msg::DeleteReportsText)) != TaskDialog::kYes)
        return;
    DeleteAllReports(m_folder);
    // The new listing differs from the shown one, so the tiles go and the empty label and disabled
    // Delete tile take their place.
    refresh();
}

ReportsPage* InstallReportsPage(MainWindow& window, const QString& folder) {
    auto* page = new ReportsPage(window, folder);
    window.addPage(page);
    QObject::connect(page, &ReportsPage::backClicked, &window, &MainWindow::showMainMenu);
    // The page is listed before it is shown, so entering it always shows the folder as it is now.
    window.setReportsEntry([&window, page] {
        page->refresh();
        window.showPage(page);
    });
    return page;
}

} // namespace zarnex
