// The power tools in the window: regular expressions in the replace fields,
// natural order, unique names and transliteration, through the real wizards
// over real files.
#include "../window_fixture.h"

#include "app/filetree/file_tree.h"
#include "app/lists/preview_model.h"
#include "app/pages/main_menu_page.h"
#include "app/pages/presets_panel.h"
#include "app/pages/settings_page.h"
#include "app/widgets/check_pager.h"
#include "app/widgets/html_label.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "app/wizard/filename_block.h"
#include "app/wizard/individual_options_panel.h"
#include "app/wizard/number_options_panel.h"
#include "app/wizard/placement_box.h"
#include "app/wizard/preset_bar.h"
#include "app/wizard/rename_wizard.h"
#include "app/wizard/wizard_pages.h"
#include "run/presets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zarnex::test {
namespace {

bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 20000);
}

class PowerToolsWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        window = startWindowWithWizards();
        files = dir.mkdir(QStringLiteral("files"));
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void tick(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    void step(QAbstractButton* button) {
        click(button);
        ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
    }
    void enterWithFiles(RenameMode mode, const char* word) {
        wizard = window->findChild<RenameWizard*>(QStringLiteral("Wizard") + QLatin1String(word));
        ASSERT_NE(wizard, nullptr);
        click(window->mainMenu()->renameTile(mode));
        wizard->selectionPage()->tree()->tickPaths({files});
        step(wizard->selectionPage()->forwardTile());
        ASSERT_EQ(window->currentPage(), wizard->optionsPage());
    }
    template <class Panel> Panel* panel() const {
        return static_cast<Panel*>(wizard->optionsPage()->panel());
    }
    QString sample() const {
        EXPECT_TRUE(WaitFor([this] { return wizard->isIdle(); }));
        return wizard->optionsPage()->sampleLabel()->text();
    }
    QStringList newNames() const {
        QStringList names;
        for (const PreviewRow& row : wizard->previewPage()->model()->rows())
            names << row.newName;
        return names;
    }
    QStringList names() const { return QDir(files).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<MainWindow> window;
    RenameWizard* wizard = nullptr;
    QString files;
};

// The replace tab with a pattern typed key by key: the field takes what a
// pattern needs, the sample follows, a broken pattern is refused at Next with
// its place, and the run gives the names the preview showed.
TEST_F(PowerToolsWindowTest, IndividualReplacesByPatternAndRefusesABrokenOne) {
    for (const char* name : {"IMG_7.jpg", "IMG_10.jpg", "IMG_9.jpg"})
        dir.write(QStringLiteral("files/") + QLatin1String(name), name);
    enterWithFiles(RenameMode::Individual, "Individual");
    auto* p = panel<IndividualOptionsPanel>();
    p->pager()->tabCheckBox(IndividualOptionsPanel::Replace)->click();
    p->pager()->setCurrentIndex(IndividualOptionsPanel::Replace);

    // As a plain text the field refuses the star; as a pattern it takes it.
    QTest::keyClicks(p->replaceOldField(), QStringLiteral("G_*"));
    EXPECT_EQ(p->replaceOldField()->text(), QStringLiteral("G_"));
    p->replaceOldField()->clear();
    tick(p->replaceRegexBox());
    ASSERT_TRUE(p->replaceRegexBox()->isChecked());
    QTest::keyClicks(p->replaceOldField(), QStringLiteral("^img_(\\d+)$"));
    QTest::keyClicks(p->replaceNewField(), QStringLiteral("<FILENUMBER>-p\\1"));
    EXPECT_EQ(p->replaceOldField()->text(), QStringLiteral("^img_(\\d+)$"));
    EXPECT_EQ(p->replaceNewField()->text(), QStringLiteral("<FILENUMBER>-p\\1"));
    // The sample file is the first of the list, IMG_10.jpg.
    EXPECT_TRUE(sample().contains(QStringLiteral("1-p10.jpg"))) << sample().toStdString();
    tick(p->replaceCaseBox());
    EXPECT_FALSE(sample().contains(QStringLiteral("-p10"))) << sample().toStdString();
    tick(p->replaceCaseBox());

    // Broken: refused with the mode's message and the pattern's place.
    p->replaceOldField()->setText(QStringLiteral("(img"));
    answerWhenShown(window->messageDialog(), {TaskDialog::kYes});
    click(wizard->optionsPage()->forwardTile());
    ASSERT_TRUE(WaitFor([&] { return !shownTitles.isEmpty(); }));
    EXPECT_EQ(shownTitles.first(), window->messages().text(Msg::PatternTitle));
    EXPECT_TRUE(shownContents.first().startsWith(window->messages().text(Msg::PatternText)));
    EXPECT_TRUE(shownContents.first().endsWith(QStringLiteral("(bei Zeichen 5)")))
        << shownContents.first().toStdString();
    EXPECT_EQ(window->currentPage(), wizard->optionsPage());

    // Fixed: natural order counts IMG_9 before IMG_10.
    p->replaceOldField()->setText(QStringLiteral("^img_(\\d+)$"));
    ASSERT_TRUE(p->naturalOrderBox()->isChecked());
    step(wizard->optionsPage()->forwardTile());
    ASSERT_EQ(window->currentPage(), wizard->previewPage());
    EXPECT_EQ(newNames(), (QStringList{QStringLiteral("1-p7.jpg"), QStringLiteral("2-p9.jpg"),
                                       QStringLiteral("3-p10.jpg")}));
    step(wizard->previewPage()->forwardTile());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("1-p7.jpg"), QStringLiteral("2-p9.jpg"),
                                    QStringLiteral("3-p10.jpg")}));
    // Stored with the mode's options.
    click(wizard->resultPage()->forwardTile());
    EXPECT_TRUE(store->individualOptions().replaceRegex);
    EXPECT_TRUE(store->individualOptions().naturalOrder);
}

// The shared file-name block: a pattern in the replace choice, the new
// conversion item, and equal names made unique, shown so in the preview.
TEST_F(PowerToolsWindowTest, FileNameBlockPatternConversionAndUniqueNames) {
    for (const char* name : {"Straße 1.txt", "Strasse 1.txt", "x10.txt", "x9.txt"})
        dir.write(QStringLiteral("files/") + QString::fromUtf8(name), "f");
    enterWithFiles(RenameMode::Numbering, "Number");
    auto* p = panel<NumberOptionsPanel>();
    FilenameBlock* block = p->findChild<FilenameBlock*>();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(p->naturalOrderBox()->isChecked());
    EXPECT_FALSE(block->makeUniqueBox()->isChecked());

    click(block->choiceButton(FilenameChoice::Replace));
    tick(block->replaceRegexBox());
    QTest::keyClicks(block->replaceOldField(), QStringLiteral("\\s*\\d+$"));
    EXPECT_EQ(block->replaceOldField()->text(), QStringLiteral("\\s*\\d+$"));
    EXPECT_TRUE(sample().contains(QStringLiteral("_(1).txt"))) << sample().toStdString();

    // Transliterated names: "Straße" and "Strasse" become equal...
    click(block->choiceButton(FilenameChoice::Convert));
    block->conversionBox()->setCurrentIndex(int(NameConversion::NameTransliterate));
    EXPECT_EQ(block->conversionBox()->currentText(),
              QStringLiteral("Umlaute und Akzente ersetzen"));
    p->placement()->clampBox()->setChecked(false);
    // ...which numbers keep apart; in natural order x9 before x10.
    step(wizard->optionsPage()->forwardTile());
    EXPECT_EQ(newNames(),
              (QStringList{QStringLiteral("Strasse 1_1.txt"), QStringLiteral("Strasse 1_2.txt"),
                           QStringLiteral("x9_3.txt"), QStringLiteral("x10_4.txt")}));
    step(wizard->previewPage()->backTile());

    // Character by character x10 comes before x9; the boxes are stored.
    tick(block->makeUniqueBox());
    tick(p->naturalOrderBox());
    step(wizard->optionsPage()->forwardTile());
    EXPECT_EQ(newNames(),
              (QStringList{QStringLiteral("Strasse 1_1.txt"), QStringLiteral("Strasse 1_2.txt"),
                           QStringLiteral("x10_3.txt"), QStringLiteral("x9_4.txt")}));
    EXPECT_TRUE(store->numberOptions().filename.makeUnique);
    EXPECT_FALSE(store->numberOptions().naturalOrder);
}

// Presets saved and loaded beside the default box, then renamed and deleted
// on the settings page, all as files of the preset folder.
TEST_F(PowerToolsWindowTest, PresetsAreSavedLoadedRenamedAndDeleted) {
    dir.write(QStringLiteral("files/a.txt"), "a");
    enterWithFiles(RenameMode::Individual, "Individual");
    auto* p = panel<IndividualOptionsPanel>();
    PresetBar* bar = wizard->optionsPage()->presetBar();
    const Presets presets(RenameMode::Individual);

    p->newFilenameField()->setText(QStringLiteral("kept_<FILENAME>"));
    tick(p->makeUniqueBox());
    bar->nameBox()->setEditText(QStringLiteral("holiday"));
    click(bar->saveButton());
    ASSERT_TRUE(QFile::exists(presets.fileOf(QStringLiteral("holiday"))));
    EXPECT_EQ(bar->nameBox()->count(), 1);

    // A name that would leave the folder is refused with the message.
    bar->nameBox()->setEditText(QStringLiteral("../up"));
    answerWhenShown(window->messageDialog(), {TaskDialog::kYes});
    click(bar->saveButton());
    ASSERT_TRUE(WaitFor([&] { return !shownContents.isEmpty(); }));
    EXPECT_EQ(shownContents.first(), window->messages().text(Msg::PresetBadName));
    EXPECT_EQ(presets.names(), QStringList{QStringLiteral("holiday")});

    // Other options, then the preset back: the controls and the sample follow.
    p->newFilenameField()->setText(QStringLiteral("other"));
    tick(p->makeUniqueBox());
    bar->nameBox()->setCurrentIndex(0);
    click(bar->loadButton());
    EXPECT_EQ(p->newFilenameField()->text(), QStringLiteral("kept_<FILENAME>"));
    EXPECT_TRUE(p->makeUniqueBox()->isChecked());
    EXPECT_TRUE(sample().contains(QStringLiteral("kept_a.txt"))) << sample().toStdString();
    click(wizard->optionsPage()->cancelTile());

    // The settings page lists the mode's presets; rename, then delete after a question.
    window->mainMenu()->optionsTile()->click();
    ASSERT_EQ(window->currentPage(), window->settingsPage());
    PresetsPanel* list = window->settingsPage()->presetsPanel();
    list->modeBox()->setCurrentIndex(int(RenameMode::Individual));
    ASSERT_EQ(list->list()->count(), 1);
    list->list()->setCurrentIndex(0);
    EXPECT_EQ(list->nameField()->text(), QStringLiteral("holiday"));
    list->nameField()->setText(QStringLiteral("summer"));
    click(list->renameButton());
    EXPECT_EQ(presets.names(), QStringList{QStringLiteral("summer")});
    ASSERT_EQ(list->list()->count(), 1);
    list->list()->setCurrentIndex(0);
    answerWhenShown(window->questionDialog(), {TaskDialog::kNo, TaskDialog::kYes});
    click(list->deleteButton());
    EXPECT_EQ(presets.names(), QStringList{QStringLiteral("summer")});
    list->list()->setCurrentIndex(0);
    click(list->deleteButton());
    EXPECT_TRUE(presets.names().isEmpty());
    EXPECT_EQ(list->list()->count(), 0);
}

} // namespace
} // namespace zarnex::test
