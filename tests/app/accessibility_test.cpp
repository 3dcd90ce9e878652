// The window as a screen reader and the keyboard meet it: every page of every
// mode walked through QAccessible, Tab out of every list, the focus after
// every page change, and the names after a language switch.
#include "window_fixture.h"

#include "app/filetree/file_tree.h"
#include "app/filetree/file_tree_view.h"
#include "app/pages/main_menu_page.h"
#include "app/pages/reports_page.h"
#include "app/pages/settings_page.h"
#include "app/widgets/check_pager.h"
#include "app/widgets/html_label.h"
#include "app/widgets/page_frame.h"
#include "app/widgets/tile.h"
#include "app/wizard/individual_options_panel.h"
#include "app/wizard/options_panel.h"
#include "app/wizard/rename_wizard.h"
#include "app/wizard/wizard_pages.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabBar>
#include <QTableView>

namespace zarnex::test {
namespace {

// Processes events for up to 20 seconds while it waits, so page changes and background work can
// finish. On timeout it returns false, which the ASSERT_TRUE callers turn into a failure.
bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 20000);
}

// Class name and object name, appended to failure messages to identify the widget.
QString Describe(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
}

// Every interface the window's accessible tree holds, by its object.
void Collect(QAccessibleInterface* iface, QSet<QObject*>& objects, int depth = 0) {
    // The depth cap of 64 ends the recursion if the tree has a cycle or is unusually deep.
    if (iface == nullptr || depth > 64)
        return;
    // Interfaces without a QObject are walked but not recorded.
    if (iface->object() != nullptr)
        objects.insert(iface->object());
    for (int i = 0; i < iface->childCount(); ++i)
        Collect(iface->child(i), objects, depth + 1);
}

// A widget with a focus proxy passes its focus on, so only the proxy's target is audited.
bool TakesTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->focusProxy() == nullptr;
}

class AccessibilityTest : public WindowFixture {
protected:
    // Wizards and the reports page are installed before start() takes the window. The three small
    // files are written afterwards, and the walks tick their folder.
    void SetUp() override {
        auto w = makeWindow();
        InstallWizards(*w);
        InstallReportsPage(*w, dir.mkdir(QStringLiteral("reports")));
        window = start(std::move(w));
        files = dir.mkdir(QStringLiteral("files"));
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            dir.write(QStringLiteral("files/") + QLatin1String(name), QByteArray(name));
    }

    // Wizards are found by object name; "Number" looks for WizardNumber.
    RenameWizard* wizardOf(const char* word) const {
        return window->findChild<RenameWizard*>(QStringLiteral("Wizard") + QLatin1String(word));
    }

    // What a screen reader needs of the page in view: every control that
    // takes the focus is in the accessible tree, with a role and a name.
    void auditPage(const QString& where) {
        // Only the current page's descendants are audited, but membership is checked against the
        // tree of the whole window.
        QWidget* page = window->currentPage();
        QSet<QObject*> inTree;
        Collect(QAccessible::queryAccessibleInterface(window.get()), inTree);
        int controls = 0;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!TakesTabFocus(w))
                continue;
            ++controls;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(iface, nullptr) << qPrintable(where + u' ' + Describe(w));
            // NoRole and Client are generic roles that tell a screen reader nothing about the
            // control.
            EXPECT_NE(iface->role(), QAccessible::NoRole) << qPrintable(where + u' ' + Describe(w));
            EXPECT_NE(iface->role(), QAccessible::Client) << qPrintable(where + u' ' + Describe(w));
            EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
                << qPrintable(where + u' ' + Describe(w));
            // QChar(0x200B) is the Unicode zero-width space; a name must not contain it.
            EXPECT_FALSE(iface->text(QAccessible::Name).contains(QChar(0x200B)))
                << qPrintable(where + u' ' + Describe(w));
            // Catches controls that are accessible on their own but cannot be reached when walking
            // down from the window.
            EXPECT_TRUE(inTree.contains(w)) << qPrintable(where + u' ' + Describe(w));
        }
        // A page without a single focusable control would make the audit pass with nothing
        // checked.
        EXPECT_GT(controls, 0) << qPrintable(where);
        // Every column a table tells a screen reader of has a name, hidden or not.
        for (QTableView* table : page->findChildren<QTableView*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table);
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* child = iface->child(i);
                if (child != nullptr && child->role() == QAccessible::ColumnHeader) {
                    EXPECT_FALSE(child->text(QAccessible::Name).isEmpty())
                        << qPrintable(where + u' ' + Describe(table));
                }
            }
        }
        // The Tab checks run after the tree checks because they move the focus.
        auditLists(where);
    }

    // Tab and Shift+Tab leave every list for a control outside it.
    void auditLists(const QString& where) {
        QWidget* page = window->currentPage();
        for (QAbstractItemView* list : page->findChildren<QAbstractItemView*>()) {
            // Hidden or empty lists are skipped: without a row there is no current index to start
            // from.
            if (!list->isVisible() || list->model() == nullptr || list->model()->rowCount() == 0)
                continue;
            for (const Qt::KeyboardModifiers modifiers :
                 {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
                // Focus and current row are set again for each direction, so the Shift+Tab pass
                // starts from the same place as the Tab pass.
                list->setFocus(Qt::OtherFocusReason);
                list->setCurrentIndex(list->model()->index(0, 0));
                QTest::keyClick(list, Qt::Key_Tab, modifiers);
                QWidget* now = QApplication::focusWidget();
                ASSERT_NE(now, nullptr) << qPrintable(where + u' ' + Describe(list));
                // Focus inside a child of the list, such as an editor, counts as not having left
                // it.
                EXPECT_TRUE(now != list && !list->isAncestorOf(now)) << qPrintable(
                    where + u' ' + Describe(list) + QStringLiteral(" -> ") + Describe(now));
            }
        }
    }

    // After a page change a control of the page in view has the focus.
    void auditFocus(const QString& where) {
        QWidget* page = window->currentPage();
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr) << qPrintable(where);
        EXPECT_TRUE(page->isAncestorOf(now)) << qPrintable(where + u' ' + Describe(now));
        EXPECT_TRUE(now->isVisible()) << qPrintable(where + u' ' + Describe(now));
        // The new focus must be a Tab stop, so a keyboard user can come back to it.
        EXPECT_TRUE(now->focusPolicy() & Qt::TabFocus) << qPrintable(where + u' ' + Describe(now));
        if (auto* tile = qobject_cast<Tile*>(now)) {
            EXPECT_TRUE(tile->hasFocus());
        }
    }

    // Focus is audited first, because auditPage moves the focus while it tests lists.
    void visit(const QString& where) {
        auditFocus(where);
        auditPage(where);
    }

    // Space on the focused tile, as a keyboard user turns the page.
    void press(Tile* tile) {
        // TabFocusReason imitates a keyboard user arriving at the tile before pressing Space.
        tile->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tile, Qt::Key_Space);
    }

    void walkMode(RenameMode mode, const char* word) {
        RenameWizard* wizard = wizardOf(word);
        ASSERT_NE(wizard, nullptr);
        const QString w = QLatin1String(word);
        press(window->mainMenu()->renameTile(mode));
        ASSERT_EQ(window->currentPage(), wizard->selectionPage());
        // The focus sits in the tree's list, where arrows and Space act.
        EXPECT_EQ(QApplication::focusWidget(),
                  static_cast<QWidget*>(wizard->selectionPage()->tree()->view()));
        visit(w + QStringLiteral(" page 1"));
        // Ticks the folder of the three test files as the selection the wizard works on.
        wizard->selectionPage()->tree()->tickPaths({files});

        press(wizard->selectionPage()->forwardTile());
        // The page change does not happen at once, so the test waits instead of asserting.
        ASSERT_TRUE(WaitFor([&] { return window->currentPage() == wizard->optionsPage(); }));
        visit(w + QStringLiteral(" page 2"));
        // Only Individual mode has this panel. A template is entered, and each further step tab of
        // the pager is audited before the pager goes back to the first.
        if (auto* individual =
                qobject_cast<IndividualOptionsPanel*>(wizard->optionsPage()->panel())) {
            individual->newFilenameField()->setText(QStringLiteral("<FOLDERNAME>_<FILENUMBER>"));
            auto* pager = individual->findChild<CheckPager*>();
            // Starts at 1 because tab 0 was already audited with the page.
            for (int i = 1; i < pager->count(); ++i) {
                pager->setCurrentIndex(i);
                auditPage(w + QStringLiteral(" page 2 tab ") + QString::number(i));
            }
            pager->setCurrentIndex(0);
        }

        // The wizard must be idle before its forward tile is pressed.
        ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
        press(wizard->optionsPage()->forwardTile());
        // The preview must be built and the wizard idle before the page is audited or the run is
        // started.
        ASSERT_TRUE(WaitFor([&] {
            return window->currentPage() == wizard->previewPage() && wizard->isIdle() &&
                   !wizard->previewPage()->isBuilding();
        }));
        visit(w + QStringLiteral(" page 3"));

        // Going back two pages checks that the focus lands on each earlier page; the walk then
        // goes forward again to reach the run.
        press(wizard->previewPage()->backTile());
        ASSERT_EQ(window->currentPage(), wizard->optionsPage());
        auditFocus(w + QStringLiteral(" back on page 2"));
        press(wizard->optionsPage()->backTile());
        ASSERT_EQ(window->currentPage(), wizard->selectionPage());
        auditFocus(w + QStringLiteral(" back on page 1"));
        press(wizard->selectionPage()->forwardTile());
        ASSERT_TRUE(WaitFor([&] { return window->currentPage() == wizard->optionsPage(); }));
        ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
        press(wizard->optionsPage()->forwardTile());
        ASSERT_TRUE(WaitFor([&] {
            return window->currentPage() == wizard->previewPage() && wizard->isIdle() &&
                   !wizard->previewPage()->isBuilding();
        }));

        // The run starts from its tile only, by Space.
        press(wizard->previewPage()->forwardTile());
        ASSERT_EQ(window->currentPage(), wizard->resultPage());
        ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
        visit(w + QStringLiteral(" result"));

        press(wizard->resultPage()->forwardTile());
        // The result page's forward tile returns to the main menu, where the focus is audited once
        // more.
        ASSERT_EQ(window->currentPage(), window->mainMenu());
        auditFocus(w + QStringLiteral(" main menu after the run"));
        // Nothing on a page behind the main menu holds the focus.
        for (QWidget* page : window->pages()) {
            if (page != window->currentPage()) {
                EXPECT_FALSE(page->isAncestorOf(QApplication::focusWidget()));
            }
        }
    }

    std::unique_ptr<MainWindow> window;
    QString files;
};

TEST_F(AccessibilityTest, EveryPageOfEveryModeIsNamedAndReachable) {
    // Every mode is walked in both languages, so names and focus are checked after a language
    // switch too.
    for (const QString& language : {QStringLiteral("de"), QStringLiteral("en")}) {
        SCOPED_TRACE(qPrintable(language));
        ASSERT_TRUE(window->applyLanguage(language));
        window->showMainMenu();
        visit(QStringLiteral("main menu"));
        walkMode(RenameMode::Numbering, "Number");
        walkMode(RenameMode::Dating, "Date");
        walkMode(RenameMode::Tagging, "Tag");
        walkMode(RenameMode::Individual, "Individual");

        press(window->mainMenu()->optionsTile());
        ASSERT_EQ(window->currentPage(), window->settingsPage());
        visit(QStringLiteral("settings"));
        // The settings page is left by its cancel tile, so the next press starts from the main
        // menu.
        press(window->settingsPage()->cancelTile());
        press(window->mainMenu()->reportsTile());
        visit(QStringLiteral("reports"));
        // The reports page is closed through PageFrame's common cancel tile, by click rather than
        // by Space.
        static_cast<PageFrame*>(window->currentPage())->cancelTile()->click();
        ASSERT_EQ(window->currentPage(), window->mainMenu());
    }
}

TEST_F(AccessibilityTest, NamesFollowTheLanguageOfTheirLabels) {
    RenameWizard* number = wizardOf("Number");
    QWidget* page2 = number->optionsPage();
    // After a failed EXPECT it returns an empty name, so the comparisons that follow still run.
    auto nameOf = [&](const char* objectName) {
        auto* w = page2->findChild<QWidget*>(QLatin1String(objectName));
        EXPECT_NE(w, nullptr) << objectName;
        return w != nullptr ? QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name)
                            : QString();
    };
    auto textOf = [&](const char* objectName) {
        auto* b = page2->findChild<QAbstractButton*>(QLatin1String(objectName));
        return b != nullptr ? b->text() : QString();
    };
    // English first and then German, so each name must follow a switch, not only the text at
    // start.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
        ASSERT_TRUE(window->applyLanguage(language));
        // A field is named by the choice in front of it.
        EXPECT_EQ(nameOf("AdvEditNumber2FilenameNew"), textOf("RadioButtonNumber2FilenameNew"));
        // The field's name only has to begin with the checkbox text minus its colon.
        EXPECT_TRUE(nameOf("AdvEditNumber2NumberStart")
                        .startsWith(textOf("CheckBoxNumber2NumberStart").remove(u':')));
        // A list box is named by its label, not by the entry it shows.
        auto* width = page2->findChild<QLabel*>(QStringLiteral("LabelNumber2NumberNumbers"));
        ASSERT_NE(width, nullptr);
        // The label's colon is removed before the comparison.
        EXPECT_EQ(nameOf("ComboBoxNumber2NumberNumbers"), width->text().remove(u':'));
        // The two fields of a pair are told apart.
        EXPECT_NE(nameOf("AdvEditNumber2FilenameAddFront"), nameOf("AdvEditNumber2FilenameAddEnd"));
        EXPECT_NE(nameOf("AdvEditNumber2FilenameReplaceOld"),
                  nameOf("AdvEditNumber2FilenameReplaceNew"));
    }

    // The template field of Individual explains itself in the window's language.
    auto* individual =
        static_cast<IndividualOptionsPanel*>(wizardOf("Individual")->optionsPage()->panel());
    QAccessibleInterface* field =
        QAccessible::queryAccessibleInterface(individual->newFilenameField());
    // The description is read from the same interface after each switch, so it has to change with
    // the language.
    ASSERT_TRUE(window->applyLanguage(QStringLiteral("en")));
    const QString english = field->text(QAccessible::Description);
    ASSERT_TRUE(window->applyLanguage(QStringLiteral("de")));
    const QString german = field->text(QAccessible::Description);
    EXPECT_FALSE(english.isEmpty());
    EXPECT_FALSE(german.isEmpty());
    EXPECT_NE(english, german);
}

TEST_F(AccessibilityTest, TheStepsOfIndividualAreCheckBoxesInTheTree) {
    auto* pager = wizardOf("Individual")->optionsPage()->findChild<CheckPager*>();
    ASSERT_NE(pager, nullptr);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(pager->tabBar());
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < pager->count(); ++i) {
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(pager->tabCheckBox(i));
        // The checkbox must be a child of the tab bar's interface, not merely exist somewhere.
        EXPECT_GE(bar->indexOfChild(box), 0) << i;
        EXPECT_EQ(box->role(), QAccessible::CheckBox);
        EXPECT_EQ(box->text(QAccessible::Name), pager->page(i)->caption());
        EXPECT_EQ(box->text(QAccessible::Description),
                  window->messages().text(Msg::AccessibleStepBox));
        // Operable through the interface, as a screen reader toggles it.
        const bool before = pager->page(i)->isChecked();
        ASSERT_NE(box->actionInterface(), nullptr);
        // Toggles through the action interface, as assistive technology does, with no mouse or key
        // event.
        box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_NE(pager->page(i)->isChecked(), before) << i;
    }
}

TEST_F(AccessibilityTest, TreeItemsTellTheirTicks) {
    RenameWizard* wizard = wizardOf("Number");
    press(window->mainMenu()->renameTile(RenameMode::Numbering));
    FileTree* tree = wizard->selectionPage()->tree();
    // A nested folder gives the tree an item whose ticks differ from those of its parent.
    const QString inner = dir.mkdir(QStringLiteral("files/inner"));
    dir.write(QStringLiteral("files/inner/x.txt"), QByteArray("x"));
    tree->setSelectedFolder(inner);
    // Selecting the folder does not finish at once, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return tree->selectedFolder() == inner; }));
    // Only a.txt is ticked, so files should read as partly ticked and inner as unticked.
    tree->tickPaths({dir.path(QStringLiteral("files/a.txt"))});

    QAbstractItemView* view = tree->view();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(list, nullptr);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    bool sawMixed = false, sawUnticked = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Only column 0 is read; rows without a cell there are skipped.
        QAccessibleInterface* cell = table->cellAt(row, 0);
        if (cell == nullptr)
            continue;
        const QAccessible::State state = cell->state();
        EXPECT_TRUE(state.checkable) << qPrintable(cell->text(QAccessible::Name));
        const QString name = cell->text(QAccessible::Name);
        if (name == QStringLiteral("files")) {
            // Qt 6.4 has no mixed state for item views: the description says it.
            EXPECT_TRUE(state.checkStateMixed ||
                        cell->text(QAccessible::Description) ==
                            window->messages().text(Msg::AccessiblePartlyTicked));
            sawMixed = true;
        }
        if (name == QStringLiteral("inner")) {
            EXPECT_FALSE(state.checked);
            sawUnticked = true;
        }
    }
    // Both flags prove the checks ran; a tree lacking either row would otherwise pass.
    EXPECT_TRUE(sawMixed);
    EXPECT_TRUE(sawUnticked);
}

} // namespace
} // namespace zarnex::test
