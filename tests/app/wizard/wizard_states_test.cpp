// The rename wizard where work is still running or the disk refuses: leaving
// or closing while a preview builds, folders the listing cannot read, and the
// order a listing gives files that were made in another order.
#include "../window_fixture.h"

#include "app/filetree/checkable_file_model.h"
#include "app/filetree/file_tree.h"
#include "app/filetree/file_tree_view.h"
#include "app/jobs/job_runner.h"
#include "app/lists/preview_model.h"
#include "app/pages/main_menu_page.h"
#include "app/widgets/html_label.h"
#include "app/widgets/progress_indicator.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "app/wizard/count_label.h"
#include "app/wizard/filename_block.h"
#include "app/wizard/individual_options_panel.h"
#include "app/wizard/number_options_panel.h"
#include "app/wizard/rename_wizard.h"
#include "app/wizard/wizard_pages.h"
#include "base/app_paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex::test {
namespace {

// Root reads every folder: the shim refuses folders that grant nobody read
// access, as the system does for everyone else. It must be loaded before the
// program starts, so the program starts again with it.
__attribute__((constructor)) void PreloadShim(int argc, char** argv) {
    const char* preload = std::getenv("LD_PRELOAD");
    if ((preload && std::strstr(preload, ZARNEX_UNREADABLE_SHIM)) ||
        ::access(ZARNEX_UNREADABLE_SHIM, R_OK) != 0)
        return;
    ::setenv("LD_PRELOAD", ZARNEX_UNREADABLE_SHIM, 1);
    (void)argc;
    ::execv("/proc/self/exe", argv);
}

bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 20000);
}

class WizardStatesTest : public WindowFixture {
protected:
    void SetUp() override { window = startWindowWithWizards(); }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void step(QAbstractButton* button) {
        click(button);
        ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
    }
    void enter(RenameMode mode, const char* word) {
        wizard = window->findChild<RenameWizard*>(QStringLiteral("Wizard") + QLatin1String(word));
        ASSERT_NE(wizard, nullptr);
        click(window->mainMenu()->renameTile(mode));
        ASSERT_EQ(window->currentPage(), wizard->selectionPage());
    }
    FileTree* tree() const { return wizard->selectionPage()->tree(); }
    PreviewPage* preview() const { return wizard->previewPage(); }
    QStringList oldNames() const {
        QStringList names;
        for (const PreviewRow& row : preview()->model()->rows())
            names.append(row.oldName);
        return names;
    }

    // Ticks or unticks an item with the Space key, as a user does in the tree.
    void pressSpaceOn(const QString& path) {
        ASSERT_TRUE(tree()->setSelectedFolder(QFileInfo(path).path()));
        ASSERT_TRUE(WaitFor([&] { return tree()->model()->indexOf(path).isValid(); }));
        tree()->view()->setCurrentIndex(tree()->model()->indexOf(path));
        QTest::keyClick(tree()->view(), Qt::Key_Space);
    }

    // Individual over a folder of big sparse files with <SHA1> names: the
    // preview is still being built, far from its end, when this returns.
    void startLongPreview() {
        const QString big = dir.mkdir(QStringLiteral("big"));
        for (int i = 0; i < kBigFiles; ++i) {
            QFile file(big + QStringLiteral("/f%1.bin").arg(i, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(qint64(256) << 20));
        }
        bigNames = QDir(big).entryList(QDir::Files);
        enter(RenameMode::Individual, "Individual");
        tree()->tickPaths({big});
        step(wizard->selectionPage()->forwardTile());
        ASSERT_EQ(window->currentPage(), wizard->optionsPage());
        auto* panel = static_cast<IndividualOptionsPanel*>(wizard->optionsPage()->panel());
        panel->newFilenameField()->setText(QStringLiteral("<SHA1>"));
        click(wizard->optionsPage()->forwardTile());
        ASSERT_EQ(window->currentPage(), preview());
        ASSERT_TRUE(WaitFor([&] { return !preview()->progress()->isBusy(); }));
        ASSERT_TRUE(preview()->isBuilding());
        // A build that takes its time shows the wait page in place of the list.
        ASSERT_TRUE(WaitFor([&] { return preview()->listPanel()->isHidden(); }));
        ASSERT_FALSE(wizard->isIdle());
    }
    static constexpr int kBigFiles = 60;

    std::unique_ptr<MainWindow> window;
    RenameWizard* wizard = nullptr;
    QStringList bigNames;
};

// Paths as a message reads them.
std::string Shown(const QStringList& paths) {
    return paths.join(u'\n').toStdString();
}

int ProtocolCount() {
    return int(QDir(ProtocolFolder()).entryList({QStringLiteral("*.html")}, QDir::Files).size());
}

// Closing the window stops the build at its next check and waits for it:
// nothing is renamed, nothing is left running, the window goes away cleanly.
TEST_F(WizardStatesTest, ClosingWhileAPreviewBuildsStopsItAndRenamesNothing) {
    const int protocols = ProtocolCount();
    startLongPreview();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(wizard->runner()->isBusy());
    // The build's own stop request ended it long before the last file: the
    // rows built so far, no more.
    EXPECT_LT(preview()->model()->rowCount(), kBigFiles);
    EXPECT_EQ(QDir(dir.path(QStringLiteral("big"))).entryList(QDir::Files), bigNames);
    EXPECT_EQ(ProtocolCount(), protocols);
    window.reset();
}

// Cancel on page 3 returns to the main menu at once; the build's rows never
// land, and the next entry starts clean and works on its own selection.
TEST_F(WizardStatesTest, LeavingWhileAPreviewBuildsStartsTheNextEntryClean) {
    startLongPreview();
    click(preview()->cancelTile());
    EXPECT_EQ(window->currentPage(), window->mainMenu());
    ASSERT_TRUE(WaitFor([&] { return !wizard->runner()->isBusy() && wizard->isIdle(); }));
    QTest::qWait(50); // a late delivery would come now
    EXPECT_EQ(preview()->model()->rowCount(), 0);

    enter(RenameMode::Individual, "Individual");
    EXPECT_TRUE(tree()->tickedEntries().isEmpty());
    EXPECT_TRUE(wizard->files().isEmpty());
    EXPECT_EQ(preview()->model()->rowCount(), 0);
    EXPECT_FALSE(preview()->isBuilding());

    const QString small = dir.mkdir(QStringLiteral("small"));
    dir.write(QStringLiteral("small/one.txt"), "1");
    tree()->tickPaths({small});
    step(wizard->selectionPage()->forwardTile());
    auto* panel = static_cast<IndividualOptionsPanel*>(wizard->optionsPage()->panel());
    panel->newFilenameField()->setText(QStringLiteral("x<FILENAME>"));
    step(wizard->optionsPage()->forwardTile());
    EXPECT_EQ(oldNames(), QStringList{QStringLiteral("one.txt")});
    EXPECT_EQ(QDir(dir.path(QStringLiteral("big"))).entryList(QDir::Files), bigNames);
}

// Files made in any order are listed by name in each folder, files before
// subfolders, whether the folder was ticked or a file in it unticked; the
// sample is the first of them.
TEST_F(WizardStatesTest, ListingGoesByNameWhateverOrderFilesWereMadeIn) {
    const QString folder = dir.mkdir(QStringLiteral("shuffled"));
    for (const char* name :
         {"d.txt", "Äb.txt", "B.txt", "sub/z.txt", "_e.txt", "c.txt", "ãb.txt", "a.txt"})
        dir.write(QStringLiteral("shuffled/") + QString::fromUtf8(name), name);
    const auto inFolder = [&](const char* name) { return folder + u'/' + QString::fromUtf8(name); };
    enter(RenameMode::Numbering, "Number");

    pressSpaceOn(folder);
    ASSERT_EQ(tree()->tickedEntries(), QStringList{folder});
    step(wizard->selectionPage()->forwardTile());
    ASSERT_EQ(window->currentPage(), wizard->optionsPage());
    const QStringList byName{inFolder("a.txt"),  inFolder("B.txt"),    inFolder("c.txt"),
                             inFolder("d.txt"),  inFolder("_e.txt"),   inFolder("Äb.txt"),
                             inFolder("ãb.txt"), inFolder("sub/z.txt")};
    EXPECT_EQ(Shown(wizard->files()), Shown(byName));
    EXPECT_TRUE(wizard->optionsPage()->sampleLabel()->text().contains(QStringLiteral("a_(1).txt")));
    step(wizard->optionsPage()->forwardTile());
    EXPECT_EQ(oldNames().first(), QStringLiteral("a.txt"));

    // c.txt unticked: the folder splits into its other items, still by name.
    click(preview()->backTile());
    click(wizard->optionsPage()->backTile());
    pressSpaceOn(inFolder("c.txt"));
    step(wizard->selectionPage()->forwardTile());
    QStringList withoutC = byName;
    withoutC.removeOne(inFolder("c.txt"));
    EXPECT_EQ(Shown(wizard->files()), Shown(withoutC));
    EXPECT_TRUE(wizard->optionsPage()->sampleLabel()->text().contains(QStringLiteral("a_(1).txt")));
}

// Folders that cannot be read and ticked items gone since are named on the
// preview; their files are left out. With nothing else, the message says why.
TEST_F(WizardStatesTest, UnreadableFoldersAndVanishedItemsAreTold) {
    const QString photos = dir.mkdir(QStringLiteral("photos"));
    dir.write(QStringLiteral("photos/a.txt"), "a");
    dir.write(QStringLiteral("photos/b.txt"), "b");
    dir.write(QStringLiteral("photos/locked/inside.txt"), "inside");
    const QString locked = dir.path(QStringLiteral("photos/locked"));
    const QString gone = dir.write(QStringLiteral("gone.txt"), "gone");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    struct Unlock {
        QString path;
        ~Unlock() { ::chmod(QFile::encodeName(path).constData(), 0700); }
    } unlock{locked};
    if (DIR* probe = ::opendir(QFile::encodeName(locked).constData())) {
        ::closedir(probe);
        GTEST_SKIP() << "running as root without the shim that refuses unreadable folders";
    }

    enter(RenameMode::Numbering, "Number");
    QStringList contents;
    auto* timer = new QTimer(window.get());
    QObject::connect(timer, &QTimer::timeout, window.get(), [&] {
        TaskDialog* dialog = window->messageDialog();
        if (dialog->isVisible()) {
            contents.append(dialog->content());
            dialog->button(TaskDialog::kYes)->click();
        }
    });
    timer->start(5);
    tree()->tickPaths({locked});
    step(wizard->selectionPage()->forwardTile());
    ASSERT_TRUE(WaitFor([&] { return !contents.isEmpty(); }));
    EXPECT_TRUE(contents.first().startsWith(window->messages().text(Msg::NothingSelectedText)));
    EXPECT_TRUE(contents.first().contains(locked));
    EXPECT_EQ(window->currentPage(), wizard->selectionPage());

    tree()->tickPaths({photos, gone});
    QFile::remove(gone);
    step(wizard->selectionPage()->forwardTile());
    ASSERT_EQ(window->currentPage(), wizard->optionsPage());
    EXPECT_EQ(wizard->files(), (QStringList{dir.path(QStringLiteral("photos/a.txt")),
                                            dir.path(QStringLiteral("photos/b.txt"))}));
    step(wizard->optionsPage()->forwardTile());
    CountLabel* unread = preview()->unreadLabel();
    EXPECT_TRUE(unread->isVisible());
    EXPECT_EQ(unread->count(), 2);
    EXPECT_TRUE(unread->text().contains(u'2'));
    EXPECT_TRUE(unread->toolTip().contains(locked));
    EXPECT_TRUE(unread->toolTip().contains(gone));

    // English texts for the note as well.
    ASSERT_TRUE(window->applyLanguage(QStringLiteral("en")));
    EXPECT_TRUE(unread->text().startsWith(QStringLiteral("2 folders")));
    EXPECT_TRUE(unread->toolTip().contains(unread->item(0)));

    // What could be read is renamed; the unread folder stays as it was.
    step(preview()->forwardTile());
    EXPECT_TRUE(QFile::exists(dir.path(QStringLiteral("photos/a_(1).txt"))));
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    EXPECT_EQ(QDir(locked).entryList(QDir::Files), QStringList{QStringLiteral("inside.txt")});

    click(wizard->resultPage()->forwardTile());
    enter(RenameMode::Numbering, "Number");
    EXPECT_EQ(unread->count(), 0);
    EXPECT_FALSE(unread->isVisibleTo(preview()));
}

// At the least window size the file-name conversion box shows each of its
// entries whole, in either language.
TEST_F(WizardStatesTest, TheConversionBoxShowsItsEntriesWholeAtTheLeastSize) {
    window->resize(MainWindow::kDesignSize);
    const QString folder = dir.mkdir(QStringLiteral("photos"));
    dir.write(QStringLiteral("photos/a.txt"), "a");
    enter(RenameMode::Numbering, "Number");
    tree()->tickPaths({folder});
    step(wizard->selectionPage()->forwardTile());
    auto* panel = static_cast<NumberOptionsPanel*>(wizard->optionsPage()->panel());
    QComboBox* box = panel->filenameBlock()->conversionBox();
    for (const char* code : {"de", "en"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(window->applyLanguage(QLatin1String(code)));
        QApplication::processEvents();
        // The width a box needs to show its longest entry.
        QComboBox whole;
        whole.setFont(box->font());
        whole.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (int i = 0; i < box->count(); ++i)
            whole.addItem(box->itemText(i));
        EXPECT_GE(box->width(), whole.sizeHint().width());
        EXPECT_TRUE(box->isVisible());
    }
}

} // namespace
} // namespace zarnex::test
