// The Reports page on real protocol files, through the real window.
#include "app/pages/main_menu_page.h"
#include "app/pages/reports_page.h"
#include "app/widgets/html_label.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "i18n/message_ids.h"
#include "run/protocol.h"
#include "window_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace zarnex::test {
namespace {

// Runs the Reports page inside the real window on protocol files written to the Logs folder of the
// temporary dir.
class ReportsPageTest : public WindowFixture {
protected:
    QString logs() const { return dir.path(QStringLiteral("Logs")); }

    std::unique_ptr<MainWindow> startWithReports() {
        auto w = makeWindow();
        // The page has to be installed before startUp, and the window shown and exposed before
        // geometry can be checked.
        page = InstallReportsPage(*w, logs());
        EXPECT_TRUE(w->startUp());
        w->showPlaced();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    // A protocol of a run with `renamed` renamed files, finished on 3 December
    // 2026 at 10:minute, written by the program's writer.
    QString writeProtocol(const MainWindow& w, RenameMode mode, int renamed, int minute) {
        // The protocol holds one row, while successCount, the mode and the finish time decide its
        // header. The minute also orders the tiles: protocols written at minutes 1, 3 and 2 are
        // listed as 3, 2, 1.
        RunResult run;
        run.rows.push_back({RowStatus::Renamed, dir.path() + u'/', QStringLiteral("a.jpg"),
                            QStringLiteral("b.jpg"), QString()});
        run.successCount = renamed;
        const MessageTable& m = w.messages();
        const ProtocolOutcome out = WriteProtocol(
            run, mode, m, {m.text(74), m.text(75), m.text(76), m.text(77)},
            QDateTime(QDate(2026, 12, 3), QTime(10, minute)), logs(), QLocale(QLocale::German));
        EXPECT_FALSE(out.path.isEmpty()) << out.error.toStdString();
        return out.path;
    }

    // The header line: the first one after the head that declares the encoding.
    static QString firstLine(const QString& path) {
        // Protocol lines end in CR LF, so splitting on LF leaves a CR that chopped(1) drops.
        const QList<QByteArray> lines = TempDir::read(path).split('\n');
        EXPECT_EQ(lines.value(0), "<head><meta charset=\"utf-8\"></head>\r");
        return QString::fromUtf8(lines.value(1).chopped(1));
    }

    void enter(MainWindow& w) {
        QTest::mouseClick(w.mainMenu()->reportsTile(), Qt::LeftButton);
        ASSERT_EQ(w.currentPage(), page);
        // Lets the page finish its work on entering before the test reads it.
        QApplication::processEvents();
    }

    // Answers the next question with the given button and returns what it asked.
    QStringList answerNextQuestion(MainWindow& w, int answer) {
        // The shared list outlives the timer's copy of the lambda.
        auto asked = std::make_shared<QStringList>();
        TaskDialog* question = w.questionDialog();
        // The zero timer fires inside the modal question's event loop, which the delete tile click
        // starts. It records the title and content, then clicks the answer, so the click returns.
        // If no question is shown, the list comes back empty.
        QTimer::singleShot(0, question, [question, answer, asked] {
            *asked << question->title() << question->content();
            QTest::mouseClick(question->button(answer), Qt::LeftButton);
        });
        QTest::mouseClick(page->deleteTile(), Qt::LeftButton);
        return *asked;
    }

    ReportsPage* page = nullptr;
};

TEST_F(ReportsPageTest, ListsProtocolsNewestFirstAndOpensThem) {
    auto w = startWithReports();
    const QString numbering = writeProtocol(*w, RenameMode::Numbering, 12, 1);
    const QString individual = writeProtocol(*w, RenameMode::Individual, 7, 3);
    const QString dating = writeProtocol(*w, RenameMode::Dating, 30, 2);
    // Not protocols: another first line, another extension, a hidden file.
    dir.write(QStringLiteral("Logs/20991231235959.html"), "<html><body>notes</body></html>\r\n");
    dir.write(QStringLiteral("Logs/20991231235958.txt"), "<font size=\"5\"><b>text</b>\r\n");
    dir.write(QStringLiteral("Logs/.20991231235957.html"), "<font size=\"5\"><b>hidden</b>\r\n");

    enter(*w);
    ASSERT_EQ(page->reportsCount(), 3);
    const QStringList newestFirst = {individual, dating, numbering};
    for (int i = 0; i < 3; ++i) {
        Tile* tile = page->reportTiles()[i];
        // Tile object names are numbered from 1 in display order.
        EXPECT_EQ(tile->objectName(), QStringLiteral("AdvMetroTileLog%1").arg(i + 1));
        EXPECT_EQ(tile->toolTip(), newestFirst[i]);
        QString header = firstLine(newestFirst[i]);
        ASSERT_TRUE(header.startsWith(QStringLiteral("<font size=\"5\">")));
        // The caption is the header with its 15-character opening tag changed from size 5 to size
        // 3.
        EXPECT_EQ(tile->caption(), header.replace(0, 15, QStringLiteral("<font size=\"3\">")));
        EXPECT_TRUE(tile->isVisible());
    }
    EXPECT_FALSE(page->noneLabel()->isVisible());
    EXPECT_TRUE(page->deleteTile()->isEnabled());

    // A click hands the protocol to the desktop's program for HTML.
    QTest::mouseClick(page->reportTiles()[1], Qt::LeftButton);
    // Tile 1 is the dating protocol, the second newest.
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(dating)}));

    QTest::mouseClick(page->cancelTile(), Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), w->mainMenu());
    EXPECT_EQ(page->cancelTile()->objectName(), QStringLiteral("AdvMetroTileReportsCancel"));
}

TEST_F(ReportsPageTest, DeleteAllAsksFirst) {
    auto w = startWithReports();
    writeProtocol(*w, RenameMode::Numbering, 1, 1);
    writeProtocol(*w, RenameMode::Tagging, 2, 2);
    dir.write(QStringLiteral("Logs/20991231235959.html"), "no protocol, deleted all the same\r\n");
    dir.write(QStringLiteral("Logs/keep.txt"), "stays");
    dir.write(QStringLiteral("Logs/.hidden.html"), "stays");
    enter(*w);
    ASSERT_EQ(page->reportsCount(), 2);
    const QStringList before = QDir(logs()).entryList(QDir::Files | QDir::Hidden);

    const MessageTable& m = w->messages();
    EXPECT_EQ(answerNextQuestion(*w, TaskDialog::kNo),
              QStringList({m.text(Msg::DeleteReportsTitle), m.text(Msg::DeleteReportsText)}));
    // Answering No deletes nothing and leaves the page's count unchanged.
    EXPECT_EQ(QDir(logs()).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_EQ(page->reportsCount(), 2);

    // Yes removes every visible .html file, protocol or not, while the .txt and hidden files
    // remain. The page stays current and shows the note with Delete disabled.
    answerNextQuestion(*w, TaskDialog::kYes);
    QStringList left = QDir(logs()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral(".hidden.html"), QStringLiteral("keep.txt")}));
    EXPECT_EQ(page->reportsCount(), 0);
    EXPECT_TRUE(page->noneLabel()->isVisible());
    EXPECT_FALSE(page->scrollBox()->isVisible());
    EXPECT_FALSE(page->deleteTile()->isEnabled());
    EXPECT_EQ(w->currentPage(), page);
}

TEST_F(ReportsPageTest, TilesReflowWithTheWidthWithoutReadingAgain) {
    auto w = startWithReports();
    for (int minute = 1; minute <= 7; ++minute)
        writeProtocol(*w, RenameMode::Numbering, minute, minute);
    enter(*w);
    ASSERT_EQ(page->reportsCount(), 7);
    // Each protocol is read once on entering.
    const qint64 reads = page->catalog().filesRead();
    EXPECT_EQ(reads, 7);

    // The box is as wide as the window less the page's margins; from 1100 it
    // holds four tiles of 260 a row, 15 apart, below that three.
    const int margins = w->width() - page->scrollBox()->width();
    struct Case {
        int boxWidth;
        int columns;
    };
    // The columns follow floor(width / 275): 1099 gives 3, 1100 gives 4, 840 gives 3 and 1400
    // gives 5. Rows are 130 + 15 = 145 apart.
    for (const Case& c : {Case{1099, 3}, Case{1100, 4}, Case{840, 3}, Case{1400, 5}}) {
        SCOPED_TRACE(c.boxWidth);
        w->resize(c.boxWidth + margins, 700);
        QApplication::processEvents();
        ASSERT_EQ(page->scrollBox()->width(), c.boxWidth);
        const QList<Tile*> tiles = page->reportTiles();
        for (int i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i]->geometry(),
                      QRect((i % c.columns) * 275, (i / c.columns) * 145, 260, 130))
                << i;
        }
    }
    // Reflowing reuses what was read and opens no file.
    EXPECT_EQ(page->catalog().filesRead(), reads);

    // Entering again opens only the protocol written since.
    QTest::mouseClick(page->cancelTile(), Qt::LeftButton);
    const QString newest = writeProtocol(*w, RenameMode::Dating, 99, 30);
    enter(*w);
    EXPECT_EQ(page->catalog().filesRead(), reads + 1);
    ASSERT_EQ(page->reportsCount(), 8);
    EXPECT_EQ(page->reportTiles()[0]->toolTip(), newest);
}

TEST_F(ReportsPageTest, ProtocolsWrittenWhileShownAppear) {
    auto w = startWithReports();
    writeProtocol(*w, RenameMode::Numbering, 1, 1);
    enter(*w);
    ASSERT_EQ(page->reportsCount(), 1);

    // Another program's run writes a protocol while the page is open.
    const QString newest = writeProtocol(*w, RenameMode::Tagging, 2, 2);
    // QTRY_COMPARE waits until the page notices the new file, and only that file is read.
    QTRY_COMPARE(page->reportsCount(), 2);
    EXPECT_EQ(page->reportTiles()[0]->toolTip(), newest);
    EXPECT_EQ(page->catalog().filesRead(), 2);
}

TEST_F(ReportsPageTest, ManyProtocolsScroll) {
    // The ten-digit padded numbers give the 1000 files names that sort in order; they are written
    // before the window starts.
    for (int i = 0; i < 1000; ++i)
        dir.write(QStringLiteral("Logs/2026%1.html").arg(i, 10, 10, QLatin1Char('0')),
                  QStringLiteral("<font size=\"5\"><b>Run %1</b></font>\r\n").arg(i).toUtf8());
    auto w = startWithReports();
    enter(*w);
    ASSERT_EQ(page->reportsCount(), 1000);
    QScrollBar* bar = page->scrollBox()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    // 1000 tiles, three a row: 334 rows.
    EXPECT_EQ(page->scrollBox()->widget()->height(), 333 * 145 + 130);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    Tile* last = page->reportTiles().last();
    // The lowest-numbered file, Run 0, sorts oldest and so comes last.
    EXPECT_EQ(last->caption(), QStringLiteral("<font size=\"3\"><b>Run 0</b></font>"));
    // After scrolling to the end, the centre of the last tile lies inside the viewport.
    EXPECT_TRUE(page->scrollBox()->viewport()->rect().contains(
        last->mapTo(page->scrollBox()->viewport(), last->rect().center())));
}

TEST_F(ReportsPageTest, EmptyOrMissingFolderShowsTheNote) {
    auto w = startWithReports();
    enter(*w); // the folder does not exist yet
    EXPECT_EQ(page->reportsCount(), 0);
    EXPECT_TRUE(page->noneLabel()->isVisible());
    EXPECT_FALSE(page->scrollBox()->isVisible());
    EXPECT_FALSE(page->deleteTile()->isEnabled());
    EXPECT_EQ(page->noneLabel()->objectName(), QStringLiteral("HTMLabelReportsNone"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(w->currentPage(), w->mainMenu());
    // An existing but empty folder shows the same note as a missing one.
    QDir().mkpath(logs());
    enter(*w);
    EXPECT_TRUE(page->noneLabel()->isVisible());
    EXPECT_EQ(page->reportsCount(), 0);
}

} // namespace
} // namespace zarnex::test
