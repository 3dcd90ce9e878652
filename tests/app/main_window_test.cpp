/*
 * Drives MainWindow through WindowFixture. The tests cover where and how large the window starts,
 * the stored-geometry density rule, and saving the geometry on close only when the option is on.
 * They also cover Apply and Cancel on the settings page, switching language, failing start-up
 * without language files, the help manual fallback, the version label's update click, keyboard
 * focus order and the rename and reports tiles. The fixture's store, temporary dir, startWindow
 * and makeWindow are used throughout. Its records of opened URLs and shown dialog titles and
 * contents, with the openWorks switch, stand in for the desktop.
 */
#include "window_fixture.h"

#include "app/pages/main_menu_page.h"
#include "app/pages/settings_page.h"
#include "app/widgets/captioned_panel.h"
#include "app/widgets/html_label.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "base/app_paths.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

namespace zarnex::test {
namespace {

using MainWindowTest = WindowFixture;

// A 900 by 600 window centred on a 1920 by 1080 screen: (1020 / 2, 480 / 2) = (510, 240).
const QPoint kCentred{(1920 - 900) / 2, (1080 - 600) / 2};

TEST_F(MainWindowTest, FirstStartIsCentredAtDesignSizeInTheSystemLanguage) {
    struct Case {
        QLocale system;
        const char* code;
    };
    // German (Austria) selects de; French has no language file of its own here, so the window
    // falls back to en.
    for (const Case& c : {Case{QLocale(QLocale::German, QLocale::Austria), "de"},
                          Case{QLocale(QLocale::French), "en"}}) {
        SCOPED_TRACE(c.code);
        // A new settings file per case makes each start a first start, with no stored language or
        // geometry.
        store = std::make_unique<SettingsStore>(
            dir.path(QString::fromLatin1(c.code) + QStringLiteral(".conf")));
        auto w = startWindow(c.system);
        EXPECT_EQ(w->size(), QSize(900, 600));
        EXPECT_EQ(w->pos(), kCentred);
        EXPECT_EQ(w->currentPage(), w->mainMenu());
        EXPECT_EQ(w->mainMenu()->languageLabel()->text(), QString::fromLatin1(c.code).toUpper());
        EXPECT_EQ(store->language(), QString::fromLatin1(c.code));
        // Start-up creates the data folder.
        EXPECT_TRUE(QFileInfo(DataFolder()).isDir());
        EXPECT_TRUE(w->isUserChange());
        EXPECT_EQ(w->mainMenu()->tiles().first()->textMargins().left(), 20);

        w->mainMenu()->optionsTile()->click();
        EXPECT_EQ(w->currentPage(), w->settingsPage());
        // On a first start, update checking and protocols are on and saving the window position is
        // off.
        EXPECT_TRUE(w->settingsPage()->updateBox()->isChecked());
        EXPECT_FALSE(w->settingsPage()->windowBox()->isChecked());
        EXPECT_TRUE(w->settingsPage()->logsBox()->isChecked());
    }
}

TEST_F(MainWindowTest, StoredSizeAndPlaceFollowTheDensityRule) {
    struct Case {
        const char* what;
        WindowValues stored;
        QSize size;
        QPoint place;
        bool maximized;
    };
    // With 96 dpi now, 1200 by 800 stored at 120 dpi scales to 1200 * 96 / 120 = 960 by 640.
    // Without a stored density the size is used as stored. A missing height falls back to the
    // design height 600. A place on no screen gives way to centring: (1920 - 1000) / 2 = 460 and
    // (1080 - 700) / 2 = 190.
    const Case cases[] = {
        {"closed at 120 dpi", {100, 50, 1200, 800, 120, false}, {960, 640}, {100, 50}, false},
        {"no stored density",
         {300, 200, 1000, 700, std::nullopt, false},
         {1000, 700},
         {300, 200},
         false},
        {"only a width", {300, 200, 1000, std::nullopt, 96, false}, {1000, 600}, {300, 200}, false},
        {"place on no screen", {5000, -3000, 1000, 700, 96, false}, {1000, 700}, {460, 190}, false},
        {"maximized", {100, 50, 1200, 800, 96, true}, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->setWindowValues(c.stored);
        auto w = startWindow();
        EXPECT_EQ(w->isMaximized(), c.maximized);
        // A maximized window's size and place are not compared.
        if (!c.maximized) {
            EXPECT_EQ(w->size(), c.size);
            EXPECT_EQ(w->pos(), c.place);
        }
        w->mainMenu()->optionsTile()->click();
        // When window values are stored, the settings page shows the save-position box ticked.
        EXPECT_TRUE(w->settingsPage()->windowBox()->isChecked());
    }
}

TEST_F(MainWindowTest, CloseStoresSizeAndPlaceOnlyWhenAsked) {
    {
        // With saveWindowPos off by default, close stores no geometry at all.
        auto w = startWindow();
        w->resize(1000, 700);
        w->close();
        EXPECT_FALSE(store->windowValues().width.has_value());
        EXPECT_FALSE(store->programSettings().saveWindowPos);
    }
    ProgramSettings on;
    on.saveWindowPos = true;
    store->setProgramSettings(on);
    {
        auto w = startWindow();
        w->resize(1000, 700);
        w->move(120, 80);
        // Now the option is on, so close writes size, place and the screen's 96 dpi, and the next
        // window comes back at exactly those values.
        w->close();
    }
    const WindowValues v = store->windowValues();
    EXPECT_EQ(v.width, 1000);
    EXPECT_EQ(v.height, 700);
    EXPECT_EQ(v.left, 120);
    EXPECT_EQ(v.top, 80);
    EXPECT_EQ(v.savedPpi, 96);
    EXPECT_FALSE(v.maximized);
    auto again = startWindow();
    EXPECT_EQ(again->size(), QSize(1000, 700));
    EXPECT_EQ(again->pos(), QPoint(120, 80));
}

TEST_F(MainWindowTest, SettingsPageAppliesOrCancels) {
    auto w = startWindow();
    SettingsPage* page = w->settingsPage();

    w->mainMenu()->optionsTile()->click();
    page->updateBox()->setChecked(false);
    page->windowBox()->setChecked(true);
    // Cancel returns to the main menu and leaves both the window's settings and the store
    // unchanged.
    QTest::mouseClick(page->cancelTile(), Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), w->mainMenu());
    EXPECT_TRUE(w->programSettings().updateCheck);
    EXPECT_FALSE(store->programSettings().saveWindowPos);

    // The boxes show the fields again, not what was left on the page.
    w->mainMenu()->optionsTile()->click();
    EXPECT_TRUE(page->updateBox()->isChecked());
    EXPECT_FALSE(page->windowBox()->isChecked());

    page->updateBox()->setChecked(false);
    page->windowBox()->setChecked(true);
    page->logsBox()->setChecked(false);
    // Apply writes the boxes to the store and to the window's own copy of the settings.
    QTest::mouseClick(page->forwardTile(), Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), w->mainMenu());
    const ProgramSettings stored = store->programSettings();
    EXPECT_FALSE(stored.updateCheck);
    EXPECT_TRUE(stored.saveWindowPos);
    EXPECT_FALSE(stored.createProtocols);
    EXPECT_FALSE(w->programSettings().createProtocols);
}

TEST_F(MainWindowTest, LanguageSwitchRetranslatesTheWindow) {
    auto w = startWindow();
    MainMenuPage* menu = w->mainMenu();
    SettingsPage* settings = w->settingsPage();
    // The window starts in German, as the Nummerieren caption shows.
    EXPECT_TRUE(
        menu->renameTile(RenameMode::Numbering)->caption().contains(QStringLiteral("Nummerieren")));

    // The language menu holds one action per language file, captioned with the upper-case code;
    // the list is sorted because the action order is not relied on.
    w->rebuildLanguageMenu();
    QStringList items;
    QAction* english = nullptr;
    for (QAction* a : w->languageMenu()->actions()) {
        items.append(a->text());
        if (a->text() == QStringLiteral("EN"))
            english = a;
    }
    items.sort();
    EXPECT_EQ(items, QStringList({QStringLiteral("DE"), QStringLiteral("EN")}));
    ASSERT_NE(english, nullptr);
    // Triggering EN stores en and retranslates the main menu, the settings page, the panel caption
    // and both dialogs.
    english->trigger();

    EXPECT_EQ(menu->languageLabel()->text(), QStringLiteral("EN"));
    EXPECT_EQ(store->language(), QStringLiteral("en"));
    EXPECT_TRUE(
        menu->renameTile(RenameMode::Numbering)->caption().contains(QStringLiteral("Numbering")));
    EXPECT_EQ(menu->languageLabel()->toolTip(), QStringLiteral("Change language"));
    EXPECT_EQ(settings->updateBox()->text(), QStringLiteral("Check for updates at start-up"));
    EXPECT_EQ(settings->forwardTile()->caption(), QStringLiteral("Apply"));
    EXPECT_EQ(settings->panel()->caption(), w->messages().text(71));
    EXPECT_EQ(w->overwriteDialog()->title(), QStringLiteral("File already exists"));
    EXPECT_EQ(w->overwriteDialog()->button(TaskDialog::kFirstCustom + 4)->text(),
              QStringLiteral("Stop renaming"));
    EXPECT_EQ(w->questionDialog()->button(TaskDialog::kYes)->text(), QStringLiteral("Yes"));
    // The version label is the program's, not the file's.
    EXPECT_TRUE(menu->versionLabel()->text().contains(QStringLiteral("Zarnex v")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Zarnex"));

    // applyLanguage takes the code in upper case too.
    w->applyLanguage(QStringLiteral("DE"));
    EXPECT_EQ(settings->updateBox()->text(),
              QStringLiteral("Beim Programmstart auf Updates prüfen"));
    EXPECT_EQ(settings->panel()->caption(), QStringLiteral("Optionen"));
    // No lookup of a language file failed during any of the switches.
    EXPECT_EQ(missingLanguageFiles, 0);
}

TEST_F(MainWindowTest, MissingLanguageFilesStopStartUp) {
    // With neither language file present, startUp reports failure.
    QFile::remove(programFolder() + QStringLiteral("/de.ini"));
    QFile::remove(programFolder() + QStringLiteral("/en.ini"));
    auto w = makeWindow();
    EXPECT_FALSE(w->startUp());
}

TEST_F(MainWindowTest, HelpOpensTheManualOfTheLanguageElseEnglishElseGerman) {
    // Copying the English file as fr gives a language that has no manual of its own in some cases.
    copyLanguage(QStringLiteral("en"), QStringLiteral("fr"));
    struct Case {
        const char* language;
        QStringList manuals;
        const char* expected; // nullptr: nothing opens
    };
    // The manual is searched as <language>.pdf, then en.pdf, then de.pdf in the program folder;
    // with none found nothing opens.
    const Case cases[] = {
        {"fr", {"fr.pdf", "en.pdf", "de.pdf"}, "fr.pdf"},
        {"fr", {"en.pdf", "de.pdf"}, "en.pdf"},
        {"fr", {"de.pdf"}, "de.pdf"},
        {"en", {"de.pdf"}, "de.pdf"},
        {"de", {}, nullptr},
    };
    auto w = startWindow();
    const QString folder = programFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.manuals.join(u',').toStdString());
        // Every case starts from no manuals and writes only the listed ones.
        for (const char* name : {"fr.pdf", "en.pdf", "de.pdf"})
            QFile::remove(folder + u'/' + QString::fromLatin1(name));
        for (const QString& name : c.manuals)
            dir.write(QStringLiteral("program/") + name, "%PDF-1.4\n");
        // A folder named like a manual is no manual.
        if (c.expected == nullptr)
            dir.mkdir(QStringLiteral("program/de.pdf"));
        w->applyLanguage(QString::fromLatin1(c.language));
        opened.clear();
        shownTitles.clear();
        if (c.expected == nullptr)
            answerWhenShown(w->messageDialog(), {TaskDialog::kYes});
        QTest::mouseClick(w->mainMenu()->helpTile(), Qt::LeftButton);
        if (c.expected == nullptr) {
            // No manual: the user is told where it was looked for.
            EXPECT_TRUE(opened.isEmpty());
            ASSERT_EQ(shownTitles.size(), 1);
            EXPECT_EQ(shownTitles.first(), w->messages().text(Msg::ManualMissingTitle));
            // The note ends with the program folder in native separators.
            EXPECT_TRUE(shownContents.first().endsWith(QDir::toNativeSeparators(folder)));
        } else {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.first(),
                      QUrl::fromLocalFile(folder + u'/' + QString::fromLatin1(c.expected)));
        }
    }

    // A manual that no program opens: the user is told which file it was.
    dir.write(QStringLiteral("program/en.pdf"), "%PDF-1.4\n");
    // The desktop opener now fails, so the window reports the file it tried.
    openWorks = false;
    shownTitles.clear();
    shownContents.clear();
    answerWhenShown(w->messageDialog(), {TaskDialog::kYes});
    QTest::mouseClick(w->mainMenu()->helpTile(), Qt::LeftButton);
    ASSERT_EQ(shownTitles.size(), 1);
    EXPECT_EQ(shownTitles.first(), w->messages().text(Msg::OpenFailedTitle));
    EXPECT_TRUE(shownContents.first().endsWith(folder + QStringLiteral("/en.pdf")));
}

TEST_F(MainWindowTest, OnlyTheVersionLabelsTopLineAsksForAnUpdateCheck) {
    auto w = startWindow();
    QSignalSpy asked(w.get(), &MainWindow::manualUpdateCheckRequested);
    HtmlLabel* label = w->mainMenu()->versionLabel();
    // top is the label's offset in the central widget, so y = 20 - top in label coordinates is y
    // 20 in the central widget.
    const int top = label->mapTo(w->centralWidget(), QPoint(0, 0)).y();
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(label->width() - 20, 20 - top));
    // A click on that top line, 20 pixels in from the right, emits the signal once; a click at y
    // 30 does not emit it again.
    EXPECT_EQ(asked.count(), 1);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(label->width() - 20, 30 - top));
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(MainWindowTest, KeyboardReachesEveryTile) {
    auto w = startWindow();
    MainMenuPage* menu = w->mainMenu();
    const QList<Tile*>& tiles = menu->tiles();
    // Focus starts on the first tile.
    EXPECT_EQ(QApplication::focusWidget(), tiles.first());
    QList<QWidget*> reached;
    // The focused widget is recorded before each Tab, so the list must match the tiles in their
    // own order.
    for (int i = 0; i < tiles.size(); ++i) {
        reached.append(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(reached, QList<QWidget*>(tiles.begin(), tiles.end()));

    // Enter on the settings tile opens the page; Escape is its Cancel tile,
    // Enter its Apply tile.
    menu->optionsTile()->setFocus();
    // Return opens the settings page and Escape acts as its Cancel tile.
    QTest::keyClick(menu->optionsTile(), Qt::Key_Return);
    ASSERT_EQ(w->currentPage(), w->settingsPage());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(w->currentPage(), menu);

    // Space opens the page as well, and Return on the page applies, storing the ticked window box.
    QTest::keyClick(menu->optionsTile(), Qt::Key_Space);
    ASSERT_EQ(w->currentPage(), w->settingsPage());
    w->settingsPage()->windowBox()->setChecked(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->currentPage(), menu);
    EXPECT_TRUE(store->programSettings().saveWindowPos);
}

TEST_F(MainWindowTest, RenameAndReportsTilesOpenTheirPagesUntilReplaced) {
    auto w = startWindow();
    // By default the Tagging tile opens the page named AdvPanelTag1.
    w->mainMenu()->renameTile(RenameMode::Tagging)->click();
    EXPECT_EQ(w->currentPage()->objectName(), QStringLiteral("AdvPanelTag1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(w->currentPage(), w->mainMenu());

    int entered = 0;
    // An entry set through setModeEntry replaces the page: the callback runs once and the main
    // menu stays current.
    w->setModeEntry(RenameMode::Tagging, [&] { ++entered; });
    w->mainMenu()->renameTile(RenameMode::Tagging)->click();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(w->currentPage(), w->mainMenu());

    w->mainMenu()->reportsTile()->click();
    EXPECT_EQ(w->currentPage()->objectName(), QStringLiteral("AdvPanelReports"));
}

} // namespace
} // namespace zarnex::test
