/*
 * Lays out the main menu page at fixed pixel places. It holds two headings, and seven coloured
 * tiles: a left column of the four rename modes and a right column for settings, reports and help.
 * A version label and a language switch sit in the top-right corner. Tile clicks become the page's
 * own signals, with the rename tiles carrying their RenameMode. Only the two corner labels move
 * with the page width.
 */
#include "app/pages/main_menu_page.h"

#include "app/theme.h"
#include "app/widgets/html_label.h"
#include "app/widgets/tile.h"

#include <QLabel>
#include <QResizeEvent>

namespace zarnex {

namespace {

// Side of the square language switch; resizeEvent pins it to the top-right corner.
constexpr int kLanguageSize = 29;
// The version label's fixed width; resizeEvent sets it so its right edge ends kVersionGap left of
// the language switch.
constexpr int kVersionWidth = 313;
// Gap between the version label's right edge and the language label.
constexpr int kVersionGap = 6;

// Headings share 22 pixel bold text in the theme's heading colour and a fixed 300 by 32 box at the
// given place.
QLabel* heading(const char* name, const QString& text, QPoint place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont f = label->font();
    f.setPixelSize(22);
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, theme::kHeading);
    label->setPalette(p);
    label->move(place);
    label->resize(300, 32);
    return label;
}

} // namespace

// Builds a tile caption: the title at 16pt bold, then the description at 11pt. A third line,
// idealFor followed by uses in bold, is added only when idealFor is not empty, as on the rename
// tiles.
QString MainMenuTileHtml(const QString& title, const QString& text, const QString& idealFor,
                         const QString& uses) {
    QString html = QStringLiteral("<div style=\"font-size:16pt; font-weight:bold\">") + title +
                   QStringLiteral("</div><div style=\"font-size:11pt; margin-top:4px\">") + text +
                   QStringLiteral("</div>");
    if (!idealFor.isEmpty())
        html += QStringLiteral("<div style=\"font-size:11pt; margin-top:8px\">") + idealFor +
                QStringLiteral(" <b>") + uses + QStringLiteral("</b></div>");
    return html;
}

MainMenuPage::MainMenuPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AdvPanelMain"));

    m_renameHeading = heading("LabelRename", QStringLiteral("Umbenennen"), {31, 66}, this);
    m_appHeading = heading("LabelApp", QStringLiteral("Anwendung"), {571, 66}, this);

    const QString ideal = QStringLiteral("Ideal für:");
    // Rows are 150 high with 10 pixel gaps, at y 104, 264 and 424. The left column is 500 wide at
    // x 31, and its last row splits into two 245 wide tiles spanning 31 to 276 and 286 to 531.
    m_rename[0] =
        addTile("AdvMetroTileRename1", theme::kGreenTile, {31, 104, 500, 150},
                MainMenuTileHtml(QStringLiteral("Nummerieren"),
                                 QStringLiteral("Nummerieren Sie Dateien gemäß einer von Ihnen "
                                                "festgelegten Reihenfolge."),
                                 ideal, QStringLiteral("Bilder")),
                QStringLiteral(":/pictures/numbering.svg"));
    m_rename[1] = addTile("AdvMetroTileRename2", theme::kGreenTile, {31, 264, 500, 150},
                          MainMenuTileHtml(QStringLiteral("Datieren"),
                                           QStringLiteral("Benennen Sie Dateien gemäß Datei- oder "
                                                          "Aufnahmedatum um."),
                                           ideal, QStringLiteral("Bilder und Videos")),
                          QStringLiteral(":/pictures/dating.svg"));
    m_rename[2] = addTile(
        "AdvMetroTileRename3", theme::kBlueTile, {31, 424, 245, 150},
        MainMenuTileHtml(QStringLiteral("Taggen"),
                         QStringLiteral("Weisen Sie MP3s neue Namen anhand von ID3-Tags zu."),
                         ideal, QStringLiteral("Musik")),
        QStringLiteral(":/pictures/tagging.svg"));
    m_rename[3] =
        addTile("AdvMetroTileRename4", theme::kBlueTile, {286, 424, 245, 150},
                MainMenuTileHtml(QStringLiteral("Individuell"),
                                 QStringLiteral("Benennen Sie Dateien gemäß individueller "
                                                "Einstellungen um."),
                                 ideal, QStringLiteral("Alle Dateien")),
                QStringLiteral(":/pictures/individual.svg"));
    // The right column is 300 wide at x 571, in the same three rows.
    m_options =
        addTile("AdvMetroTileOptions", theme::kBlueTile, {571, 104, 300, 150},
                MainMenuTileHtml(QStringLiteral("Einstellungen"),
                                 QStringLiteral("Legen Sie Einstellungen von Zarnex fest.")),
                QStringLiteral(":/pictures/settings.svg"));
    m_reports = addTile(
        "AdvMetroTileReports", theme::kBlueTile, {571, 264, 300, 150},
        MainMenuTileHtml(QStringLiteral("Protokolle"),
                         QStringLiteral("Laden Sie Protokolle durchgeführter Umbenennungen.")),
        QStringLiteral(":/pictures/reports.svg"));
    m_help = addTile(
        "AdvMetroTileHelp", theme::kBlueTile, {571, 424, 300, 150},
        MainMenuTileHtml(QStringLiteral("Hilfe"),
                         QStringLiteral("Erfahren Sie, wie Sie Zarnex am produktivsten nutzen.")),
        QStringLiteral(":/pictures/help.svg"));

    // The two large tiles leave room for their picture at the left.
    for (Tile* t : {m_rename[0], m_rename[1]}) {
        t->setTextIndent(100);
        t->setPicturePlace(Tile::PicturePlace::Left, 72);
    }

    // RenameMode(i) must follow the m_rename order, so each tile emits the mode of its own index.
    for (int i = 0; i < 4; ++i) {
        const auto mode = RenameMode(i);
        connect(m_rename[i], &Tile::clicked, this, [this, mode] { emit renameClicked(mode); });
    }
    connect(m_options, &Tile::clicked, this, &MainMenuPage::optionsClicked);
    connect(m_reports, &Tile::clicked, this, &MainMenuPage::reportsClicked);
    connect(m_help, &Tile::clicked, this, &MainMenuPage::helpClicked);

    // Right-aligned without wrapping, so a longer version text grows leftward from the label's
    // fixed right edge.
    m_version = new HtmlLabel(QStringLiteral("HTMLabelVersion"), QString(), this);
    m_version->setWordWrap(false);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_version->resize(kVersionWidth, 40);

    m_language = new HtmlLabel(QStringLiteral("LabelLanguage"), QStringLiteral("DE"), this);
    m_language->setTextFormat(Qt::PlainText);
    m_language->setWordWrap(false);
    m_language->setAlignment(Qt::AlignCenter);
    m_language->setFixedSize(kLanguageSize, kLanguageSize);
    m_language->setCursor(Qt::PointingHandCursor);
    m_language->setActivatable(true);
    m_language->setToolTip(QStringLiteral("Sprache wechseln"));
    m_language->setAutoFillBackground(true);
    QPalette lp = m_language->palette();
    lp.setColor(QPalette::Window, theme::kLanguageBlue);
    lp.setColor(QPalette::WindowText, Qt::white);
    m_language->setPalette(lp);
    QFont lf = m_language->font();
    lf.setBold(true);
    m_language->setFont(lf);

    // Tab follows the columns: the left one top to bottom, then the right
    // one, then the language switch in the corner.
    for (int i = 1; i < m_tiles.size(); ++i)
        setTabOrder(m_tiles.at(i - 1), m_tiles.at(i));
    // m_tiles holds the tiles in addTile order, Rename1 to Rename4, then options, reports and
    // help, so the chain runs through them in that order and ends on the language switch.
    setTabOrder(m_tiles.last(), m_language);
}

// Every tile passes through here into m_tiles, which setTileMargin and the tab order walk.
Tile* MainMenuPage::addTile(const char* name, const QColor& color, const QRect& place,
                            const QString& html, const QString& picture) {
    auto* tile = new Tile(QString::fromLatin1(name), color, this);
    tile->setGeometry(place);
    tile->setCaption(html);
    tile->setPicture(picture);
    m_tiles.append(tile);
    return tile;
}

Tile* MainMenuPage::renameTile(RenameMode mode) const {
    return m_rename[int(mode)];
}

// The same margin goes to all seven tiles; MainWindow passes a value scaled for the present
// density.
void MainMenuPage::setTileMargin(int margin) {
    for (Tile* t : std::as_const(m_tiles))
        t->setHorizontalTextMargin(margin);
}

void MainMenuPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the two labels of the top right corner follow the right edge.
    const int cw = event->size().width();
    // For a page 900 wide, the language switch goes to x 871, and the version label to x 900 − 29
    // − 6 − 313 = 552, ending at 865, 6 pixels short of the switch.
    m_language->move(cw - m_language->width(), 0);
    m_version->move(cw - m_language->width() - kVersionGap - kVersionWidth, 3);
}

} // namespace zarnex
