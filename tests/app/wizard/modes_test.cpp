// The Dating, Tagging and Individual wizards driven through their real option
// pages over real files: JPEGs with EXIF written through exiv2, MP3s with
// ID3v1 tags, and plain files for the Individual steps.
#include "../window_fixture.h"

#include "app/filetree/file_tree.h"
#include "app/jobs/job_runner.h"
#include "app/lists/list_colors.h"
#include "app/lists/preview_model.h"
#include "app/lists/result_model.h"
#include "app/pages/main_menu_page.h"
#include "app/widgets/check_pager.h"
#include "app/widgets/html_label.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "app/wizard/date_options_panel.h"
#include "app/wizard/individual_options_panel.h"
#include "app/wizard/rename_wizard.h"
#include "app/wizard/tag_options_panel.h"
#include "app/wizard/template_panel.h"
#include "app/wizard/wizard_pages.h"
#include "base/app_paths.h"
#include "support/audio_files.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include <exiv2/exiv2.hpp>

namespace zarnex::test {
namespace {

bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 20000);
}

int ProtocolCount() {
    return int(QDir(ProtocolFolder()).entryList({QStringLiteral("*.html")}, QDir::Files).size());
}

QByteArray JpegBytes() {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

void WriteCaptureTime(const QString& path, const char* exifTime) {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    image->exifData()["Exif.Photo.DateTimeOriginal"] = exifTime;
    image->writeMetadata();
}

const char* ObjectWord(RenameMode mode) {
    switch (mode) {
    case RenameMode::Numbering:
        return "Number";
    case RenameMode::Dating:
        return "Date";
    case RenameMode::Tagging:
        return "Tag";
    case RenameMode::Individual:
        break;
    }
    return "Individual";
}

class ModesTest : public WindowFixture {
protected:
    void SetUp() override {
        window = startWindowWithWizards();
        files = dir.mkdir(QStringLiteral("files"));
    }

    RenameWizard* wizardOf(RenameMode mode) const {
        return window->findChild<RenameWizard*>(QStringLiteral("Wizard") +
                                                QLatin1String(ObjectWord(mode)));
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void step(QAbstractButton* button) {
        click(button);
        ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
    }
    // Main menu tile, tick the files folder, on to page 2.
    void enterWithFiles(RenameMode mode) {
        wizard = wizardOf(mode);
        ASSERT_NE(wizard, nullptr);
        click(window->mainMenu()->renameTile(mode));
        ASSERT_EQ(window->currentPage(), wizard->selectionPage());
        wizard->selectionPage()->tree()->tickPaths({files});
        step(wizard->selectionPage()->forwardTile());
        ASSERT_EQ(window->currentPage(), wizard->optionsPage());
    }
    template <class Panel> Panel* panel() const {
        return static_cast<Panel*>(wizard->optionsPage()->panel());
    }
    void toPreview() {
        step(wizard->optionsPage()->forwardTile());
        ASSERT_EQ(window->currentPage(), wizard->previewPage());
    }
    void run() {
        step(wizard->previewPage()->forwardTile());
        ASSERT_EQ(window->currentPage(), wizard->resultPage());
    }
    const PreviewRow* previewRow(const QString& oldName) const {
        for (const PreviewRow& row : wizard->previewPage()->model()->rows())
            if (row.oldName == oldName)
                return &row;
        return nullptr;
    }
    QColor newNameColour(const QString& oldName) const {
        const PreviewModel* model = wizard->previewPage()->model();
        const auto& rows = model->rows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i].oldName == oldName)
                return model->index(i, PreviewModel::NewName)
                    .data(Qt::ForegroundRole)
                    .value<QColor>();
        return {};
    }
    QStringList names() const { return QDir(files).entryList(QDir::Files, QDir::Name); }
    // The sample is made on the worker: read once the wizard is idle again.
    QString sample() const {
        EXPECT_TRUE(QTest::qWaitFor([this] { return wizard->isIdle(); }, 20000));
        return wizard->optionsPage()->sampleLabel()->text();
    }

    std::unique_ptr<MainWindow> window;
    RenameWizard* wizard = nullptr;
    QString files;
};

// Dating by capture time: the photo gets its date, the file without one is
// drawn red and stays, with its row in the result.
TEST_F(ModesTest, DatingByCaptureTimeRenamesPhotosAndSkipsFilesWithoutDate) {
    const QString photo = dir.write(QStringLiteral("files/photo.jpg"), JpegBytes());
    WriteCaptureTime(photo, "2015:12:31 12:00:00");
    dir.write(QStringLiteral("files/note.txt"), "no date");
    const int protocols = ProtocolCount();

    enterWithFiles(RenameMode::Dating);
    auto* p = panel<DateOptionsPanel>();
    EXPECT_EQ(p->datePanel()->templateField()->text(),
              QStringLiteral("<YEAR>-<MONTH>-<DAY> <HOUR>-<MINUTE>"));
    // The source box refreshes the sample (note.txt is the first file: no date).
    const QString before = sample();
    p->sourceBox()->setCurrentIndex(2);
    EXPECT_NE(sample(), before);
    toPreview();

    ASSERT_NE(previewRow(QStringLiteral("photo.jpg")), nullptr);
    EXPECT_EQ(previewRow(QStringLiteral("photo.jpg"))->newName,
              QStringLiteral("photo_(2015-12-31 12-00).jpg"));
    const PreviewRow* note = previewRow(QStringLiteral("note.txt"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->noValue());
    EXPECT_TRUE(note->newName.contains(window->messages().text(Msg::NoDateMarker)));
    EXPECT_EQ(newNameColour(QStringLiteral("note.txt")), list_colors::kNoValue);
    EXPECT_NE(newNameColour(QStringLiteral("photo.jpg")), list_colors::kNoValue);

    run();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("note.txt"),
                                    QStringLiteral("photo_(2015-12-31 12-00).jpg")}));
    const auto& rows = wizard->resultPage()->model()->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.front().status, RowStatus::Failed); // failures on top
    EXPECT_EQ(rows.front().oldName, QStringLiteral("note.txt"));
    EXPECT_EQ(rows.front().errorText, window->messages().text(Msg::NoDate));
    EXPECT_EQ(ProtocolCount(), protocols + 1);
    // The chosen source was stored as the default.
    EXPECT_EQ(store->dateOptions().source, DateSource::Capture);
}

TEST_F(ModesTest, TaggingNamesMp3sFromTheirId3v1Tags) {
    dir.write(QStringLiteral("files/track01.mp3"),
              MpegFrames() + Id3v1({"Intro", "Band", "Live", "1999", "", 1}));
    dir.write(QStringLiteral("files/untagged.mp3"), MpegFrames());

    enterWithFiles(RenameMode::Tagging);
    toPreview();
    EXPECT_EQ(newNameColour(QStringLiteral("untagged.mp3")), list_colors::kNoValue);
    run();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Band - Live - 01 - Intro.mp3"),
                                    QStringLiteral("untagged.mp3")}));
    EXPECT_EQ(wizard->resultPage()->model()->rows().front().errorText,
              window->messages().text(Msg::NoTags));
}

// The template, then replace, convert and remove, each switched on by its tab.
TEST_F(ModesTest, IndividualRunsTemplateReplaceConvertAndRemove) {
    dir.write(QStringLiteral("files/a-b.txt"), "1");

    enterWithFiles(RenameMode::Individual);
    auto* p = panel<IndividualOptionsPanel>();
    EXPECT_EQ(p->pager()->currentIndex(), int(IndividualOptionsPanel::New));
    p->newFilenameField()->setText(QStringLiteral("<FOLDERNAME> <FILENAME>_<FILENUMBER>"));
    EXPECT_TRUE(sample().contains(QStringLiteral("files a-b_1.txt")));

    // Each tab's box switches its step and refreshes the sample.
    p->pager()->tabCheckBox(IndividualOptionsPanel::Replace)->click();
    p->replaceOldField()->setText(QStringLiteral("files"));
    p->replaceNewField()->setText(QStringLiteral("<FILEEXT>"));
    EXPECT_TRUE(sample().contains(QStringLiteral("txt a-b_1.txt")));
    p->pager()->tabCheckBox(IndividualOptionsPanel::Convert)->click();
    click(p->conversionButton(CaseRule::AllUpper));
    p->convertApplyBox()->setCurrentIndex(int(ConvertTarget::NameAndExtension));
    p->pager()->tabCheckBox(IndividualOptionsPanel::Remove)->click();
    p->removeField()->setText(QStringLiteral("-"));
    EXPECT_TRUE(sample().contains(QStringLiteral("TXT AB_1.TXT")));
    p->pager()->tabCheckBox(IndividualOptionsPanel::Remove)->click();
    EXPECT_TRUE(sample().contains(QStringLiteral("TXT A-B_1.TXT")));
    p->pager()->tabCheckBox(IndividualOptionsPanel::Remove)->click();

    toPreview();
    run();
    EXPECT_EQ(names(), QStringList{QStringLiteral("TXT AB_1.TXT")});

    // Stored, and shown again on the first tab that is on.
    click(wizard->resultPage()->forwardTile());
    const IndividualOptions stored = store->individualOptions();
    EXPECT_TRUE(stored.replaceOn && stored.convertOn && stored.removeOn);
    IndividualOptions onlyConvert;
    onlyConvert.newOn = false;
    onlyConvert.convertOn = true;
    store->setIndividualOptions(onlyConvert);
    click(window->mainMenu()->renameTile(RenameMode::Individual));
    EXPECT_EQ(p->pager()->currentIndex(), int(IndividualOptionsPanel::Convert));
}

// A template the check refuses keeps the page, says why and puts the caret in
// the template field.
TEST_F(ModesTest, RefusedTemplatesKeepThePageWithTheModesMessage) {
    dir.write(QStringLiteral("files/a.txt"), "1");
    struct Case {
        RenameMode mode;
        const char* templ;
        Msg title, text, hint;
    };
    const Case cases[] = {
        {RenameMode::Dating, "<YEAR> <x>", Msg::DateTemplateTitle, Msg::DateTemplateText,
         Msg::DateTemplateHint},
        {RenameMode::Dating, "abc", Msg::DateTemplateTitle, Msg::DateTemplateText,
         Msg::DateTemplateHint},
        {RenameMode::Tagging, "<ID3_MOOD>", Msg::NameTemplateTitle, Msg::NameTemplateText,
         Msg::NameTemplateHint},
        {RenameMode::Individual, "<FILENAME>>", Msg::NameTemplateTitle, Msg::NameTemplateText,
         Msg::NameTemplateHint},
    };
    const MessageTable& m = window->messages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        shownTitles.clear();
        shownContents.clear();
        enterWithFiles(c.mode);
        auto* field = qobject_cast<QLineEdit*>(wizard->optionsPage()->panel()->templateField());
        ASSERT_NE(field, nullptr);
        field->setText(QLatin1String(c.templ));
        answerWhenShown(window->messageDialog(), {TaskDialog::kYes});
        click(wizard->optionsPage()->forwardTile());
        ASSERT_TRUE(WaitFor([&] { return !shownTitles.isEmpty(); }));
        EXPECT_EQ(shownTitles.first(), m.text(c.title));
        EXPECT_TRUE(shownContents.first().startsWith(m.text(c.text)));
        EXPECT_TRUE(shownContents.first().endsWith(m.text(c.hint)));
        EXPECT_EQ(window->currentPage(), wizard->optionsPage());
        EXPECT_TRUE(WaitFor([&] { return window->focusWidget() == field; }));
        click(wizard->optionsPage()->cancelTile());
    }
}

// Cancel on a running Individual Result page returns to the main menu at
// once; the run stops behind it and its protocol is written. Closing the
// window in the same state waits for that protocol.
TEST_F(ModesTest, IndividualCancelDuringTheRunReturnsToTheMainMenu) {
    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "closing the window" : "the Cancel tile");
        for (const QString& name : names())
            QFile::remove(QDir(files).filePath(name));
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            dir.write(QStringLiteral("files/") + QLatin1String(name), name);
        enterWithFiles(RenameMode::Individual);
        panel<IndividualOptionsPanel>()->newFilenameField()->setText(QStringLiteral("x<FILENAME>"));
        // xb.txt is taken, so the run waits for the overwrite answer there.
        dir.write(QStringLiteral("files/xb.txt"), "taken");
        toPreview();
        const int protocols = ProtocolCount();
        // The question's dialog runs an event loop of its own: the stop comes
        // from inside it (the open dialog blocks the mouse, so the tile is
        // pressed directly).
        bool stopped = false;
        bool leftOpen = false;
        auto* timer = new QTimer(window.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, window.get(), [&, timer] {
            if (!window->overwriteDialog()->isVisible())
                return;
            timer->deleteLater();
            timer->stop();
            stopped = true;
            if (byClosing)
                window->close();
            else
                wizard->resultPage()->cancelTile()->click();
            // A question left open would hold the test in the dialog's loop.
            if (window->overwriteDialog()->isVisible()) {
                leftOpen = true;
                static_cast<QDialog*>(window->overwriteDialog())->reject();
            }
        });
        timer->start();
        click(wizard->previewPage()->forwardTile());
        ASSERT_TRUE(WaitFor([&] { return stopped; }));
        EXPECT_FALSE(leftOpen);
        EXPECT_TRUE(wizard->isIdle());
        if (byClosing) {
            // The close waited for the run, so its protocol is there now.
            EXPECT_EQ(ProtocolCount(), protocols + 1);
        } else {
            EXPECT_EQ(window->currentPage(), window->mainMenu());
            EXPECT_TRUE(WaitFor([&] { return ProtocolCount() == protocols + 1; }));
        }
        EXPECT_EQ(names(), (QStringList{QStringLiteral("b.txt"), QStringLiteral("c.txt"),
                                        QStringLiteral("xa.txt"), QStringLiteral("xb.txt")}));
        if (!byClosing) {
            // A new entry starts clean.
            click(window->mainMenu()->renameTile(RenameMode::Individual));
            EXPECT_EQ(window->currentPage(), wizard->selectionPage());
            EXPECT_EQ(wizard->previewPage()->model()->rowCount(), 0);
            EXPECT_EQ(wizard->resultPage()->model()->rowCount(), 0);
            click(wizard->selectionPage()->cancelTile());
        }
    }
}

// The width a tab needs to show its caption whole (asked of the bar itself).
int WholeTabWidth(const QTabBar* bar, int index) {
    struct Bar : QTabBar {
        using QTabBar::tabSizeHint;
    };
    const auto hint = static_cast<QSize (QTabBar::*)(int) const>(&Bar::tabSizeHint);
    return (bar->*hint)(index).width();
}

// The width a combo box needs to show its longest item whole.
int WholeItemWidth(const QComboBox* box) {
    int text = 0;
    for (int i = 0; i < box->count(); ++i)
        text = std::max(text, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(box);
    return box->style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, {text, box->fontMetrics().height()}, box)
        .width();
}

// In the narrowest window, in either language, the Individual pager shows its
// four tabs whole, every placeholder caption fits its tile, and the
// conversion box of the file-name block shows its longest item.
TEST_F(ModesTest, TheNarrowestWindowCutsNoCaption) {
    dir.write(QStringLiteral("files/a.txt"), "1");
    window->resize(MainWindow::kDesignSize);
    for (const char* code : {"de", "en"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(window->applyLanguage(QLatin1String(code)));
        enterWithFiles(RenameMode::Individual);
        ASSERT_EQ(window->centralWidget()->size(), MainWindow::kDesignSize);
        const QTabBar* bar = panel<IndividualOptionsPanel>()->pager()->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
            EXPECT_GE(bar->tabRect(i).width(), WholeTabWidth(bar, i))
                << bar->tabText(i).toStdString();
        }
        const QList<Tile*> tiles = wizard->optionsPage()->findChildren<Tile*>(
            QRegularExpression(QStringLiteral("^AdvMetroTile(Individual2NewTags|Day$)")));
        ASSERT_EQ(tiles.size(), 32); // 27 of the first design and five tag fields
        for (const Tile* tile : tiles) {
            const QMargins m = tile->textMargins();
            EXPECT_LE(QFontMetrics(tile->captionFont()).horizontalAdvance(tile->accessibleName()),
                      tile->width() - m.left() - m.right())
                << tile->accessibleName().toStdString();
        }
        click(wizard->optionsPage()->cancelTile());

        for (const RenameMode mode :
             {RenameMode::Numbering, RenameMode::Dating, RenameMode::Tagging}) {
            enterWithFiles(mode);
            const auto* box = wizard->optionsPage()->findChild<QComboBox*>(
                QStringLiteral("ComboBox") + QLatin1String(ObjectWord(mode)) +
                QStringLiteral("2FilenameConvert"));
            ASSERT_NE(box, nullptr);
            EXPECT_GE(box->width(), WholeItemWidth(box)) << ObjectWord(mode);
            click(wizard->optionsPage()->cancelTile());
        }
    }
}

// The Individual wizard by keyboard alone: Tab reaches the tabs, their boxes,
// the fields and every tile; the arrows change the tab; Enter goes forward,
// Alt+Left back and Escape to the main menu.
TEST_F(ModesTest, IndividualPagesWorkByKeyboard) {
    dir.write(QStringLiteral("files/a.txt"), "1");
    enterWithFiles(RenameMode::Individual);
    auto* p = panel<IndividualOptionsPanel>();
    CheckPager* pager = p->pager();
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    };
    // One round of the Tab chain from where the page put the focus.
    const auto tabRound = [&] {
        QSet<QWidget*> reached;
        for (int i = 0; i < 100 && !reached.contains(QApplication::focusWidget()); ++i) {
            reached.insert(QApplication::focusWidget());
            key(Qt::Key_Tab);
        }
        return reached;
    };
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QSet<QWidget*> reached = tabRound();
    QList<QWidget*> wanted = {pager->tabBar(),
                              p->newFilenameField(),
                              p->dateBaseBox(),
                              wizard->optionsPage()->defaultBox(),
                              wizard->optionsPage()->cancelTile(),
                              wizard->optionsPage()->backTile(),
                              wizard->optionsPage()->forwardTile()};
    for (int i = 0; i < pager->count(); ++i)
        wanted.append(pager->tabCheckBox(i));
    for (Tile* tile : wizard->optionsPage()->findChildren<Tile*>(
             QRegularExpression(QStringLiteral("^AdvMetroTile(Individual2NewTags|Day$)"))))
        wanted.append(tile);
    for (QWidget* w : wanted)
        EXPECT_TRUE(reached.contains(w)) << w->objectName().toStdString();

    // In the order they stand: the tab bar, the boxes on the tabs, the template.
    pager->tabBar()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < pager->count(); ++i) {
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), pager->tabCheckBox(i)) << i;
    }
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p->newFilenameField());

    // A tile pressed by Enter types its placeholder; it does not go forward.
    auto* number =
        window->findChild<Tile*>(QStringLiteral("AdvMetroTileIndividual2NewTagsFilenumber"));
    p->newFilenameField()->setText(QStringLiteral("a_"));
    number->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(p->newFilenameField()->text(), QStringLiteral("a_<FILENUMBER>"));
    EXPECT_EQ(window->currentPage(), wizard->optionsPage());

    // The arrows on the tab bar change the tab; Space on a tab's box switches
    // its step; the fields of the new tab are in the chain.
    pager->tabBar()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Right);
    EXPECT_EQ(pager->currentIndex(), int(IndividualOptionsPanel::Replace));
    pager->tabCheckBox(IndividualOptionsPanel::Replace)->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_TRUE(pager->page(IndividualOptionsPanel::Replace)->isChecked());
    EXPECT_TRUE(tabRound().contains(p->replaceOldField()));

    // Enter in the template field or the date base box stays on the page
    // (it belongs to the control); from a box on the tabs it goes forward,
    // and on the preview it never starts the run. Alt+Left goes back, Escape
    // to the main menu.
    p->newFilenameField()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(window->currentPage(), wizard->optionsPage());
    p->dateBaseBox()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(window->currentPage(), wizard->optionsPage());
    EXPECT_EQ(p->dateBaseBox()->currentIndex(), 1);
    pager->tabCheckBox(IndividualOptionsPanel::Replace)->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
    ASSERT_EQ(window->currentPage(), wizard->previewPage());
    for (QWidget* w : {static_cast<QWidget*>(wizard->previewPage()->list()),
                       static_cast<QWidget*>(wizard->previewPage()->forwardTile())}) {
        w->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        key(Qt::Key_Enter, Qt::KeypadModifier);
    }
    QTest::qWait(50);
    EXPECT_EQ(window->currentPage(), wizard->previewPage());
    key(Qt::Key_Left, Qt::AltModifier);
    ASSERT_EQ(window->currentPage(), wizard->optionsPage());
    key(Qt::Key_Escape);
    EXPECT_EQ(window->currentPage(), window->mainMenu());
}

// At the smallest window the template fields show their default templates
// whole, and the placeholder tiles of a page share one caption size.
TEST_F(ModesTest, TemplatesFitAndTilesShareOneCaptionSize) {
    dir.write(QStringLiteral("files/a.txt"), "1");
    ASSERT_EQ(window->size(), QSize(900, 600));
    // The window's font, as the program sets it.
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPixelSize(13);
    QApplication::setFont(font);
    for (const RenameMode mode :
         {RenameMode::Dating, RenameMode::Tagging, RenameMode::Individual}) {
        SCOPED_TRACE(ObjectWord(mode));
        enterWithFiles(mode);
        QTest::qWait(50); // the caption sizes settle after the layout
        auto* field = qobject_cast<QLineEdit*>(wizard->optionsPage()->panel()->templateField());
        ASSERT_NE(field, nullptr);
        if (mode != RenameMode::Individual) {
            QStyleOptionFrame option;
            option.initFrom(field);
            const QRect text =
                field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
            EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()) + 4, text.width())
                << field->text().toStdString();
        }
        QSet<int> sizes;
        for (const Tile* tile : wizard->optionsPage()->findChildren<Tile*>())
            if (tile->isVisible() && tile->height() < 40) // the placeholder tiles
                sizes.insert(QFontInfo(tile->captionFont()).pixelSize());
        EXPECT_EQ(sizes.size(), 1);
        click(wizard->optionsPage()->cancelTile());
    }
    QApplication::setFont(before);
}

// The tiles type their placeholder at the caret or over the selection and
// leave what the user copied on the clipboard.
TEST_F(ModesTest, PlaceholderTilesInsertAtTheCaretAndKeepTheClipboard) {
    dir.write(QStringLiteral("files/a.txt"), "1");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("copied by the user"));

    enterWithFiles(RenameMode::Dating);
    QLineEdit* date = panel<DateOptionsPanel>()->datePanel()->templateField();
    date->setText(QStringLiteral("ab"));
    date->setCursorPosition(1);
    click(window->findChild<Tile*>(QStringLiteral("AdvMetroTileDate2DateYr")));
    EXPECT_EQ(date->text(), QStringLiteral("a<YR>b"));
    date->setSelection(0, 1);
    click(window->findChild<Tile*>(QStringLiteral("AdvMetroTileDate2DateSecond")));
    EXPECT_EQ(date->text(), QStringLiteral("<SECOND><YR>b"));
    click(wizard->optionsPage()->cancelTile());

    enterWithFiles(RenameMode::Tagging);
    QLineEdit* tags = panel<TagOptionsPanel>()->tagsPanel()->templateField();
    tags->selectAll();
    click(window->findChild<Tile*>(QStringLiteral("AdvMetroTileTag2TagsComment")));
    EXPECT_EQ(tags->text(), QStringLiteral("<ID3_COMMENT>"));
    click(wizard->optionsPage()->cancelTile());

    enterWithFiles(RenameMode::Individual);
    auto* p = panel<IndividualOptionsPanel>();
    QLineEdit* name = p->newFilenameField();
    name->setCursorPosition(0);
    click(window->findChild<Tile*>(QStringLiteral("AdvMetroTileIndividual2NewTagsMD5Hash")));
    EXPECT_EQ(name->text(), QStringLiteral("<MD5><FILENAME>"));
    // A date tile names the family of the chosen base.
    p->dateBaseBox()->setCurrentIndex(1);
    name->setCursorPosition(name->text().size());
    click(window->findChild<Tile*>(QStringLiteral("AdvMetroTileDay")));
    EXPECT_EQ(name->text(), QStringLiteral("<MD5><FILENAME><CHANGE_DAY>"));

    EXPECT_EQ(clipboard->text(), QStringLiteral("copied by the user"));
}

} // namespace
} // namespace zarnex::test
