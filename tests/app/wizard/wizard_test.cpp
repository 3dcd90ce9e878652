// The Numbering wizard driven through its real pages, tiles and dialogs over
// real files in a temporary folder.
#include "../window_fixture.h"

#include "app/filetree/file_tree.h"
#include "app/jobs/job_runner.h"
#include "app/lists/preview_model.h"
#include "app/lists/result_model.h"
#include "app/pages/main_menu_page.h"
#include "app/start_request.h"
#include "app/widgets/html_label.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "app/wizard/count_label.h"
#include "app/wizard/filename_block.h"
#include "app/wizard/number_options_panel.h"
#include "app/wizard/placement_box.h"
#include "app/wizard/rename_wizard.h"
#include "app/wizard/wizard_pages.h"
#include "base/app_paths.h"
#include "i18n/plain_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

namespace zarnex::test {
namespace {

bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 20000);
}

int ProtocolCount() {
    return int(QDir(ProtocolFolder()).entryList({QStringLiteral("*.html")}, QDir::Files).size());
}

class WizardTest : public WindowFixture {
protected:
    void SetUp() override {
        window = startWindowWithWizards();
        wizard = window->findChild<RenameWizard*>(QStringLiteral("WizardNumber"));
        ASSERT_NE(wizard, nullptr);
        photos = dir.mkdir(QStringLiteral("photos"));
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            dir.write(QStringLiteral("photos/") + QLatin1String(name), QByteArray(name));
    }

    SelectionPage* page1() const { return wizard->selectionPage(); }
    OptionsPage* page2() const { return wizard->optionsPage(); }
    PreviewPage* page3() const { return wizard->previewPage(); }
    ResultPage* result() const { return wizard->resultPage(); }
    NumberOptionsPanel* panel() const { return static_cast<NumberOptionsPanel*>(page2()->panel()); }
    QCheckBox* separatorBox() const { return panel()->placement()->separatorBox(); }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A check box takes clicks on its box and caption only, at its left end.
    void tickBox(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // The sample's old and new name for the first file of the list.
    QString firstFile() const { return QFileInfo(wizard->files().value(0)).completeBaseName(); }
    // Clicks and waits until the wizard's work for it is done.
    void step(QAbstractButton* button) {
        click(button);
        ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
    }
    void enter() { click(window->mainMenu()->renameTile(RenameMode::Numbering)); }
    void enterAndTick(const QStringList& paths) {
        enter();
        ASSERT_EQ(window->currentPage(), page1());
        page1()->tree()->tickPaths(paths);
    }
    // Page 1 with the photos folder ticked, then on to page 3.
    void walkToPreview() {
        enterAndTick({photos});
        step(page1()->forwardTile());
        ASSERT_EQ(window->currentPage(), page2());
        step(page2()->forwardTile());
        ASSERT_EQ(window->currentPage(), page3());
    }
    QStringList newNames() const {
        QStringList names;
        for (const PreviewRow& row : page3()->model()->rows())
            names.append(row.newName);
        return names;
    }
    QString read(const QString& name) const {
        return QString::fromLatin1(TempDir::read(dir.path(QStringLiteral("photos/") + name)));
    }
    bool exists(const QString& name) const {
        return QFile::exists(dir.path(QStringLiteral("photos/") + name));
    }

    std::unique_ptr<MainWindow> window;
    RenameWizard* wizard = nullptr;
    QString photos;
};

// Every step of the state table between the main menu and page 3, with what
// each keeps and what each clears.
TEST_F(WizardTest, StepsKeepAndClearWhatTheyShould) {
    // Nothing ticked: the message, and page 1 stays.
    enter();
    answerWhenShown(window->messageDialog(), {TaskDialog::kYes});
    click(page1()->forwardTile());
    ASSERT_TRUE(WaitFor([&] { return !shownTitles.isEmpty(); }));
    EXPECT_EQ(shownTitles.first(), window->messages().text(Msg::NothingSelectedTitle));
    EXPECT_EQ(shownContents.first(), window->messages().text(Msg::NothingSelectedText));
    EXPECT_EQ(window->currentPage(), page1());

    // Forward: the file list and the sample of its first file.
    page1()->tree()->tickPaths({photos});
    step(page1()->forwardTile());
    ASSERT_EQ(window->currentPage(), page2());
    EXPECT_EQ(wizard->files().size(), 3);
    EXPECT_TRUE(page2()->sampleLabel()->text().contains(firstFile() + QStringLiteral("_(1).txt")));

    // Back keeps the ticks; a further tick gives a new list and sample.
    click(page2()->backTile());
    EXPECT_EQ(window->currentPage(), page1());
    EXPECT_EQ(page1()->tree()->tickedEntries(), QStringList{photos});
    const QString first = dir.write(QStringLiteral("first.txt"), "1");
    page1()->tree()->tickPaths({first});
    step(page1()->forwardTile());
    EXPECT_EQ(wizard->files().size(), 4);
    EXPECT_TRUE(page2()->sampleLabel()->text().contains(QStringLiteral("first_(1).txt")));

    // Options changed and abandoned by Cancel are lost, ticks and lists too.
    tickBox(separatorBox());
    ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); })); // the sample is made on the worker
    EXPECT_TRUE(page2()->sampleLabel()->text().contains(QStringLiteral("first(1).txt")));
    click(page2()->cancelTile());
    EXPECT_EQ(window->currentPage(), window->mainMenu());
    enter();
    EXPECT_TRUE(separatorBox()->isChecked());
    EXPECT_TRUE(page1()->tree()->tickedEntries().isEmpty());
    EXPECT_TRUE(wizard->files().isEmpty());

    // A forward step with the default box on stores them, even when the user
    // cancels later; the order chosen on page 3 is not kept.
    page1()->tree()->tickPaths({photos});
    step(page1()->forwardTile());
    tickBox(separatorBox());
    ASSERT_TRUE(page2()->defaultBox()->isChecked());
    step(page2()->forwardTile());
    EXPECT_EQ(newNames(), (QStringList{QStringLiteral("a(1).txt"), QStringLiteral("b(2).txt"),
                                       QStringLiteral("c(3).txt")}));
    page3()->sortBox()->setCurrentIndex(1);
    emit page3()->sortBox()->activated(1);
    ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
    EXPECT_EQ(page3()->model()->rows().front().oldName, QStringLiteral("c.txt"));
    // Back keeps the rows.
    click(page3()->backTile());
    EXPECT_EQ(window->currentPage(), page2());
    EXPECT_EQ(page3()->model()->rowCount(), 3);
    step(page2()->forwardTile());
    click(page3()->cancelTile());
    EXPECT_EQ(window->currentPage(), window->mainMenu());
    EXPECT_FALSE(store->numberOptions().filename.useSeparator);
    enter();
    EXPECT_FALSE(separatorBox()->isChecked());
    EXPECT_EQ(page3()->sortBox()->currentIndex(), 0);
    EXPECT_EQ(page3()->model()->rowCount(), 0);

    // Without the default box nothing is stored.
    page1()->tree()->tickPaths({photos});
    step(page1()->forwardTile());
    tickBox(page2()->defaultBox());
    tickBox(separatorBox());
    step(page2()->forwardTile());
    EXPECT_FALSE(store->numberOptions().filename.useSeparator);
}

TEST_F(WizardTest, ARunRenamesTheFilesAndWritesItsProtocol) {
    const int protocols = ProtocolCount();
    walkToPreview();
    step(page3()->forwardTile());
    ASSERT_EQ(window->currentPage(), result());
    for (const char* name : {"a_(1).txt", "b_(2).txt", "c_(3).txt"})
        EXPECT_TRUE(exists(QLatin1String(name))) << name;
    EXPECT_EQ(read(QStringLiteral("a_(1).txt")), QStringLiteral("a.txt"));
    EXPECT_FALSE(exists(QStringLiteral("a.txt")));
    ASSERT_EQ(result()->model()->rowCount(), 3);
    EXPECT_EQ(result()->model()->rows().front().status, RowStatus::Renamed);
    EXPECT_TRUE(result()->waitLabel()->text().contains(QStringLiteral("3")));
    EXPECT_EQ(ProtocolCount(), protocols + 1);
    EXPECT_FALSE(result()->cancelTile()->isEnabled());
    click(result()->forwardTile());
    EXPECT_EQ(window->currentPage(), window->mainMenu());
}

// a_(1).txt and b_(2).txt are taken by files outside the run, so both rows
// ask; the answers decide what happens to each.
TEST_F(WizardTest, EachOverwriteAnswerActs) {
    struct Case {
        const char* name;
        std::vector<OverwriteAnswer> answers;
        bool aRenamed, bRenamed;
        int rows;
    };
    const Case cases[] = {
        {"this, then skip",
         {OverwriteAnswer::OverwriteThis, OverwriteAnswer::SkipThis},
         true,
         false,
         3},
        {"all", {OverwriteAnswer::OverwriteAll}, true, true, 3},
        {"skip, then this",
         {OverwriteAnswer::SkipThis, OverwriteAnswer::OverwriteThis},
         false,
         true,
         3},
        {"none", {OverwriteAnswer::SkipAll}, false, false, 3},
        {"cancel", {OverwriteAnswer::CancelRun}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            dir.write(QStringLiteral("photos/") + QLatin1String(name), QByteArray(name));
        for (const char* name : {"c_(3).txt"})
            QFile::remove(dir.path(QStringLiteral("photos/") + QLatin1String(name)));
        dir.write(QStringLiteral("photos/a_(1).txt"), "old a");
        dir.write(QStringLiteral("photos/b_(2).txt"), "old b");
        enterAndTick({dir.path(QStringLiteral("photos/a.txt")),
                      dir.path(QStringLiteral("photos/b.txt")),
                      dir.path(QStringLiteral("photos/c.txt"))});
        step(page1()->forwardTile());
        step(page2()->forwardTile());
        shownContents.clear();
        OverwriteDialog* dialog = window->overwriteDialog();
        whenShown(dialog, int(c.answers.size()), [dialog, answers = c.answers]() mutable {
            dialog->button(answers.front())->click();
            answers.erase(answers.begin());
        });
        step(page3()->forwardTile());

        EXPECT_EQ(shownContents.size(), qsizetype(c.answers.size()));
        EXPECT_TRUE(shownContents.value(0).contains(dir.path(QStringLiteral("photos/a_(1).txt"))));
        EXPECT_EQ(read(QStringLiteral("a_(1).txt")),
                  c.aRenamed ? QStringLiteral("a.txt") : QStringLiteral("old a"));
        EXPECT_EQ(read(QStringLiteral("b_(2).txt")),
                  c.bRenamed ? QStringLiteral("b.txt") : QStringLiteral("old b"));
        EXPECT_EQ(result()->model()->rowCount(), c.rows);
        // Refused rows stand on top with the reason.
        if (!c.aRenamed && c.rows > 0) {
            EXPECT_EQ(result()->model()->rows().front().errorText,
                      window->messages().text(Msg::TargetExists));
        }
        click(result()->forwardTile());
        for (const QString& f : QDir(photos).entryList(QDir::Files))
            QFile::remove(QDir(photos).filePath(f));
    }
}

// A run stopped while it waits for the overwrite answer keeps what it did,
// and its protocol, both by the Result page's Cancel and by closing the window.
TEST_F(WizardTest, AStoppedRunKeepsWhatItDid) {
    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "closing the window" : "the Cancel tile");
        // The name b.txt wants is held by an entry outside the run (the
        // listing leaves FIFOs out), so the run has to ask about it.
        ::mkfifo(QFile::encodeName(dir.path(QStringLiteral("photos/b_(2).txt"))).constData(), 0600);
        const int protocols = ProtocolCount();
        walkToPreview();
        shownContents.clear();
        // The run waits for the answer: a stop now lands between two files.
        // (The open dialog blocks the mouse, so the tile is pressed directly.)
        whenShown(window->overwriteDialog(), 1, [&] {
            if (byClosing)
                window->close();
            else
                result()->cancelTile()->click();
        });
        const int planned = page3()->model()->rowCount();
        step(page3()->forwardTile());
        EXPECT_EQ(shownContents.size(), 1);
        if (!byClosing) {
            EXPECT_EQ(window->currentPage(), result());
            EXPECT_TRUE(result()->forwardTile()->isEnabled());
            EXPECT_EQ(result()->model()->rowCount(), 1);
            // The totals say the run was stopped and what it left alone, in
            // the singular where a count is one.
            const MessageTable& m = window->messages();
            const QString summary = result()->waitLabel()->text();
            EXPECT_TRUE(summary.startsWith(m.text(Msg::SummaryBefore) + QStringLiteral("1") +
                                           m.text(Msg::SummaryBetweenOne) + QStringLiteral("0") +
                                           m.text(Msg::SummaryAfter)))
                << summary.toStdString();
            ASSERT_GE(planned, 3);
            EXPECT_TRUE(summary.endsWith(m.text(Msg::SummaryUntouched).arg(planned - 1)))
                << summary.toStdString();
            EXPECT_TRUE(PlainText(summary).contains(
                QStringLiteral("%1 Dateien blieben unberührt").arg(planned - 1)))
                << summary.toStdString();
        }
        EXPECT_TRUE(exists(QStringLiteral("a_(1).txt")));
        EXPECT_TRUE(exists(QStringLiteral("b.txt")));
        EXPECT_TRUE(exists(QStringLiteral("c.txt")));
        EXPECT_EQ(ProtocolCount(), protocols + 1);
        EXPECT_FALSE(window->overwriteDialog()->isVisible());
        if (!byClosing)
            click(result()->forwardTile());
        QFile::rename(dir.path(QStringLiteral("photos/a_(1).txt")),
                      dir.path(QStringLiteral("photos/a.txt")));
    }
}

// The lists cut long texts at the window's smallest size: a tool tip holds
// every cell's whole text, and the new name has the most room.
TEST_F(WizardTest, ListsShowWholeTextsInToolTips) {
    const QString longName = QStringLiteral(
        "Die Band - Live in Hamburg am Hafen bei Nacht - 01 - Intro und Begrüßung.txt");
    dir.write(QStringLiteral("photos/") + longName, "x");
    walkToPreview();
    QTableView* list = page3()->list();
    QTest::qWait(50);
    EXPECT_GT(list->columnWidth(PreviewModel::NewName), list->columnWidth(PreviewModel::Folder));
    QAbstractItemModel* model = list->model();
    bool found = false;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex old = model->index(r, PreviewModel::OldName);
        if (old.data().toString() != longName)
            continue;
        found = true;
        EXPECT_EQ(old.data(Qt::ToolTipRole).toString(), longName);
        const QModelIndex fresh = model->index(r, PreviewModel::NewName);
        EXPECT_EQ(fresh.data(Qt::ToolTipRole).toString(), fresh.data().toString());
        EXPECT_TRUE(fresh.data().toString().endsWith(QStringLiteral(".txt")));
        EXPECT_EQ(model->index(r, PreviewModel::Folder).data(Qt::ToolTipRole).toString(),
                  photos + u'/');
        // Cut in the middle, the end (the extension) stays in view.
        EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
    }
    EXPECT_TRUE(found);
}

// A new name that an entry outside the run holds is asked about at the run,
// not refused: the preview counts it apart from the names it cannot give.
TEST_F(WizardTest, ATakenNameIsCountedAsAQuestionNotARefusal) {
    dir.mkdir(QStringLiteral("photos/a_(1).txt"));
    walkToPreview();
    EXPECT_EQ(page3()->askLabel()->count(), 1);
    EXPECT_FALSE(page3()->askLabel()->isHidden());
    EXPECT_EQ(page3()->conflictLabel()->count(), 0);
    EXPECT_TRUE(page3()->conflictLabel()->isHidden());
    EXPECT_EQ(page3()->askLabel()->text(),
              QStringLiteral("1 neuer Name ist schon vergeben: Vor dem Ersetzen der Datei wird "
                             "gefragt."));
}

// zarnex [--mode M] [--no-subfolders] PATH...: what a file manager's "rename
// with Zarnex" hands over is ticked in the wizard, as if the user had ticked it.
TEST_F(WizardTest, TheCommandLineTicksItsPaths) {
    const QString a = dir.path(QStringLiteral("photos/a.txt"));
    const QString inner = dir.mkdir(QStringLiteral("photos/inner"));
    dir.write(QStringLiteral("photos/inner/d.txt"), "d");

    // The arguments as a file manager gives them: paths, file: addresses.
    const StartRequest parsed = ParseStartArguments(
        {QStringLiteral("--mode"), QStringLiteral("date"), a, QUrl::fromLocalFile(inner).toString(),
         dir.path(QStringLiteral("photos/gone.txt"))});
    EXPECT_TRUE(parsed.error.isEmpty());
    ASSERT_TRUE(parsed.mode.has_value());
    EXPECT_EQ(*parsed.mode, RenameMode::Dating);
    EXPECT_EQ(PathsToTick(parsed), QStringList({a, inner})); // what does not exist is left out
    for (const QStringList& bad : {QStringList{QStringLiteral("--mode"), QStringLiteral("x")},
                                   QStringList{QStringLiteral("--frobnicate")}})
        EXPECT_FALSE(ParseStartArguments(bad).error.isEmpty()) << bad.join(u' ').toStdString();

    // Without a mode: the main menu, and the next wizard entered ticks them.
    ApplyStartRequest(*window, ParseStartArguments({a, inner}));
    EXPECT_EQ(window->currentPage(), window->mainMenu());
    enter();
    EXPECT_EQ(page1()->tree()->tickedEntries(), QStringList({a, inner}));
    step(page1()->forwardTile());
    EXPECT_EQ(window->currentPage(), page2());
    EXPECT_EQ(wizard->files().size(), 2);
    click(page2()->cancelTile());
    // Once: the next entry starts clean.
    enter();
    EXPECT_TRUE(page1()->tree()->tickedEntries().isEmpty());
    click(page1()->cancelTile());

    // With a mode: that wizard at once. Without subfolders a folder stands
    // for the files directly in it.
    ApplyStartRequest(*window,
                      ParseStartArguments({QStringLiteral("--mode"), QStringLiteral("number"),
                                           QStringLiteral("--no-subfolders"), photos}));
    ASSERT_EQ(window->currentPage(), page1());
    QStringList direct;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        direct.append(dir.path(QStringLiteral("photos/") + QLatin1String(name)));
    EXPECT_EQ(page1()->tree()->tickedEntries(), direct);
}

// Leaving while the preview or the listing is built drops the work; the
// next entry starts clean.
TEST_F(WizardTest, LeavingWhileWorkRunsStartsTheNextEntryClean) {
    enterAndTick({photos});
    step(page1()->forwardTile());
    click(page2()->forwardTile());
    click(page3()->cancelTile()); // before the build's rows can arrive
    EXPECT_EQ(window->currentPage(), window->mainMenu());
    ASSERT_TRUE(WaitFor([&] { return !wizard->runner()->isBusy(); }));
    QTest::qWait(50);
    EXPECT_EQ(page3()->model()->rowCount(), 0);

    enter();
    EXPECT_TRUE(page1()->tree()->tickedEntries().isEmpty());
    EXPECT_TRUE(wizard->files().isEmpty());
    EXPECT_EQ(page3()->model()->rowCount(), 0);
    EXPECT_FALSE(page3()->isBuilding());

    // Cancel while the selection is listed stops the listing and keeps page 1.
    page1()->tree()->tickPaths({photos});
    click(page1()->forwardTile());
    click(page1()->cancelTile());
    ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
    EXPECT_EQ(window->currentPage(), page1());
    EXPECT_EQ(page1()->tree()->tickedEntries(), QStringList{photos});
    EXPECT_TRUE(page1()->forwardTile()->isEnabled());
}

TEST_F(WizardTest, DraggedRowsAreRenumberedAndRenamedInTheirNewOrder) {
    walkToPreview();
    PreviewModel* model = page3()->model();
    // The last row dropped onto the first, as the view's drop hands it over.
    std::unique_ptr<QMimeData> drag(model->mimeData({model->index(2, 0)}));
    ASSERT_TRUE(model->dropMimeData(drag.get(), Qt::MoveAction, -1, -1, model->index(0, 0)));
    ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
    EXPECT_EQ(newNames(), (QStringList{QStringLiteral("c_(1).txt"), QStringLiteral("a_(2).txt"),
                                       QStringLiteral("b_(3).txt")}));
    step(page3()->forwardTile());
    EXPECT_EQ(read(QStringLiteral("c_(1).txt")), QStringLiteral("c.txt"));
    EXPECT_EQ(read(QStringLiteral("a_(2).txt")), QStringLiteral("a.txt"));
}

TEST_F(WizardTest, TheDigitsFollowTheFileCount) {
    for (int i = 0; i < 10; ++i)
        dir.write(QStringLiteral("photos/more%1.txt").arg(i), "x");
    enterAndTick({photos});
    panel()->widthField()->setValue(1);
    step(page1()->forwardTile());
    EXPECT_EQ(panel()->widthField()->value(), 2);
    EXPECT_TRUE(page2()->sampleLabel()->text().contains(firstFile() + QStringLiteral("_(01).txt")));
}

// Every text a user reads on the wizard's pages, by object name.
QMap<QString, QString> PageTexts(const QList<QWidget*>& pages) {
    QMap<QString, QString> texts;
    for (QWidget* page : pages) {
        for (QObject* o : page->findChildren<QObject*>()) {
            const QString name = o->objectName();
            if (name.isEmpty())
                continue;
            if (auto* tile = qobject_cast<Tile*>(o))
                texts.insert(name, tile->caption());
            else if (auto* button = qobject_cast<QAbstractButton*>(o))
                texts.insert(name, button->text());
            else if (auto* count = qobject_cast<CountLabel*>(o))
                texts.insert(name, count->pattern() + count->items().join(u'|'));
            else if (auto* label = qobject_cast<QLabel*>(o))
                texts.insert(name, label->text());
            else if (auto* combo = qobject_cast<QComboBox*>(o)) {
                QStringList items;
                for (int i = 0; i < combo->count(); ++i)
                    items.append(combo->itemText(i));
                texts.insert(name, items.join(u'|'));
            }
        }
    }
    return texts;
}

// The language files reach every text of the pages: switching to English
// leaves no German design text behind, and switching back restores them.
TEST_F(WizardTest, EveryTextOfThePagesComesFromTheLanguageFile) {
    const QList<QWidget*> pages{page1(), page2(), page3(), result()};
    const QMap<QString, QString> german = PageTexts(pages);
    ASSERT_TRUE(window->applyLanguage(QStringLiteral("en")));
    const QMap<QString, QString> english = PageTexts(pages);
    // Signs and file names read the same in every language.
    const QRegularExpression word(QStringLiteral("[A-Za-zÄÖÜäöü]{3,}"));
    for (auto it = german.begin(); it != german.end(); ++it) {
        if (!it.value().contains(word) || it.key().contains(QStringLiteral("Sample")))
            continue;
        EXPECT_NE(english.value(it.key()), it.value()) << qPrintable(it.key());
    }
    EXPECT_EQ(page3()->model()->headerData(0, Qt::Horizontal).toString(),
              window->messages().text(Msg::ColumnFolder));
    ASSERT_TRUE(window->applyLanguage(QStringLiteral("de")));
    EXPECT_EQ(PageTexts(pages), german);
}

} // namespace
} // namespace zarnex::test
