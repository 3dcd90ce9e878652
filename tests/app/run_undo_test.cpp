// Taking runs back in the window: the Undo button of a report tile, and the
// question at start-up after a run was cut short.
#include "app/pages/reports_page.h"
#include "app/pages/run_undo.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "i18n/message_ids.h"
#include "run/journal.h"
#include "run/pipeline.h"
#include "window_fixture.h"

#include <QApplication>
#include <QPushButton>

namespace zarnex::test {
namespace {

class RunUndoTest : public WindowFixture {
protected:
    QString logs() const { return dir.path(QStringLiteral("Logs")); }
    QString files() const { return dir.path(QStringLiteral("files")); }

    // A real numbering run of three files, recorded beside logs() with the
    // window's messages.
    void numberThreeFiles(const MessageTable& messages) {
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            dir.write(QStringLiteral("files/") + QLatin1String(name), name);
        RenamePipeline pipeline(RenameMode::Numbering);
        Job listing(messages), building(messages), running(messages);
        pipeline.listSelection({files()}, listing);
        NumberOptions options;
        std::vector<PreviewRow> rows = pipeline.buildPreview(options, building).rows;
        ScriptedAnswers asker;
        RunRequest request;
        request.protocolFolder = logs();
        const RunOutcome out = pipeline.run(rows, request, asker, running);
        ASSERT_EQ(out.result.successCount, 3);
        ASSERT_FALSE(out.protocol.path.isEmpty());
    }
    QStringList names() const { return QDir(files()).entryList(QDir::Files | QDir::Hidden); }

    struct ScriptedAnswers : OverwriteAsker {
        OverwriteAnswer ask(const QString&) override { return OverwriteAnswer::SkipThis; }
    };

    // Presses a button of the dialog as soon as it shows, and keeps what it said.
    void answerWhenShown(TaskDialog* dialog, int answer, QStringList* said) {
        QTimer::singleShot(0, dialog, [dialog, answer, said] {
            *said << dialog->title() << dialog->content();
            QTest::mouseClick(dialog->button(answer), Qt::LeftButton);
        });
    }
};

TEST_F(RunUndoTest, AReportTileUndoesItsRunAfterAskingFirst) {
    auto w = makeWindow(QLocale(QLocale::English));
    ReportsPage* page = InstallReportsPage(*w, logs());
    ASSERT_TRUE(w->startUp());
    w->showPlaced();
    numberThreeFiles(w->messages());
    const QStringList numbered = names();
    EXPECT_EQ(numbered, (QStringList{"a_(1).txt", "b_(2).txt", "c_(3).txt"}));
    page->refresh();
    ASSERT_EQ(page->reportsCount(), 1);
    auto* undo = page->reportTiles()[0]->findChild<QPushButton*>();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), w->messages().text(Msg::UndoAction));

    // No: nothing moves.
    QStringList said;
    answerWhenShown(w->questionDialog(), TaskDialog::kNo, &said);
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(said.value(0), w->messages().text(Msg::UndoRunTitle));
    EXPECT_EQ(names(), numbered);

    // Yes: every file gets its old name back, and the undo has a tile of its own.
    // The files move on a worker; the window goes on meanwhile.
    answerWhenShown(w->questionDialog(), TaskDialog::kYes, &said);
    QTest::mouseClick(undo, Qt::LeftButton);
    QTRY_COMPARE(page->reportsCount(), 2);
    EXPECT_EQ(names(), (QStringList{"a.txt", "b.txt", "c.txt"}));
    // The undone run has no Undo button any more; the undo has one.
    EXPECT_NE(page->reportTiles()[0]->findChild<QPushButton*>(), nullptr);
    EXPECT_EQ(page->reportTiles()[1]->findChild<QPushButton*>(), nullptr);
}

TEST_F(RunUndoTest, AnInterruptedRunIsAskedAboutAndUndone) {
    numberThreeFiles(MessageTable());
    // As a kill would have left it: no end mark, a.txt not renamed yet.
    const QString journals = JournalFolderFor(logs());
    const QStringList found = QDir(journals).entryList(QDir::Files);
    ASSERT_EQ(found.size(), 1);
    QByteArray journal = TempDir::read(journals + found[0]);
    journal.truncate(journal.indexOf("ended "));
    QFile f(journals + found[0]);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(journal);
    f.close();
    ASSERT_TRUE(
        QFile::rename(files() + QStringLiteral("/a_(1).txt"), files() + QStringLiteral("/a.txt")));

    auto w = makeWindow(QLocale(QLocale::English));
    ASSERT_TRUE(w->startUp());
    w->showPlaced();
    QStringList said;
    TaskDialog* asked = nullptr;
    QTimer::singleShot(0, w.get(), [&] {
        asked = w->findChild<TaskDialog*>(QStringLiteral("AdvTaskDialogRecovery"));
        ASSERT_NE(asked, nullptr);
        said << asked->title() << asked->content();
        QTest::mouseClick(asked->button(TaskDialog::kFirstCustom), Qt::LeftButton);
    });
    bool settled = false;
    AskAboutInterruptedRuns(*w, logs(), [&settled] { settled = true; });
    QTRY_VERIFY(settled);
    EXPECT_EQ(said.value(0), w->messages().text(Msg::RecoveryTitle));
    EXPECT_TRUE(said.value(1).contains(QStringLiteral("2 files have their new names, 1 still")))
        << said.value(1).toStdString();
    EXPECT_EQ(names(), (QStringList{"a.txt", "b.txt", "c.txt"}));

    // Settled: not asked again.
    bool askedAgain = false;
    QTimer::singleShot(0, w.get(), [&] {
        if (auto* d = w->findChild<TaskDialog*>(QStringLiteral("AdvTaskDialogRecovery"))) {
            askedAgain = true;
            d->done(TaskDialog::kFirstCustom + 2);
        }
    });
    settled = false;
    AskAboutInterruptedRuns(*w, logs(), [&settled] { settled = true; });
    QTRY_VERIFY(settled);
    QApplication::processEvents();
    EXPECT_FALSE(askedAgain);
}

} // namespace
} // namespace zarnex::test
