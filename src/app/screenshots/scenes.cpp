/*
 * Lists the screenshot scenes, each a name and a function that puts the main window into one state
 * and returns the widget to grab. The scenes depend on running in list order. number-2 and
 * number-3 step on in the wizard that number-1 entered, date-3 continues from date-2, and the
 * later individual tabs reuse the wizard that individual-2-new entered. settle pumps the event
 * loop until a time limit passes or until a wizard reports idle, which lets the tree's listing and
 * the wizards' workers finish. The demo home paths are worked out once from the window's language
 * and shared by all scenes.
 */
#include "app/screenshots/scenes.h"

#include "app/filetree/file_tree.h"
#include "app/jobs/overwrite_dialog.h"
#include "app/main_window.h"
#include "app/pages/main_menu_page.h"
#include "app/pages/reports_page.h"
#include "app/screenshots/demo_home.h"
#include "app/widgets/check_pager.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "app/wizard/date_options_panel.h"
#include "app/wizard/individual_options_panel.h"
#include "app/wizard/rename_wizard.h"
#include "app/wizard/wizard_pages.h"
#include "run/protocol.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace zarnex {

namespace {

// Fills, sizes and shows one of the window's own dialogs without running it, so it can be grabbed
// while the window keeps its state. The screenshot tool hides the dialog after the grab.
QWidget* showDialog(TaskDialog* dialog, const QString& title, const QString& content) {
    dialog->setTitle(title);
    dialog->setContent(content);
    dialog->adjustSize();
    dialog->show();
    return dialog;
}

// Lets queued work land: the tree's folder listing, a wizard's worker.
void settle(int milliseconds, const std::function<bool()>& done = {}) {
    // done is checked before each pass, so a condition that is already true returns at once
    // without handling any events. Without done, the call always waits the full time. Each pass
    // handles events for at most 20 ms and then sleeps 5 ms.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds && !(done && done())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

RenameWizard* numbering(MainWindow& w) {
    // findChild returns null when no wizard with this object name is installed.
    return w.findChild<RenameWizard*>(QStringLiteral("WizardNumber"));
}

// The demo home of the window's language (made by the screenshot tool).
const DemoHome& demo(MainWindow& w) {
    // This is a function-local static, so it is computed on the first call and kept. A later
    // language change of the window is not seen.
    static const DemoHome home = DemoHomeFor(w.languages().currentCode());
    return home;
}

// Protocols of a few past runs, written by the program's own writer into the
// Reports page's folder (a temporary one), each run a minute after the last.
void writeProtocols(MainWindow& w, const QString& folder) {
    const MessageTable& m = w.messages();
    // These are the column captions in the window's language, so the protocols read like ones from
    // a real run.
    const QStringList captions = {m.text(Msg::ColumnFolder), m.text(Msg::ColumnOldName),
                                  m.text(Msg::ColumnNewName), m.text(Msg::ColumnError)};
    const QLocale locale(w.languages().currentCode());
    struct Run {
        RenameMode mode;
        int renamed;
        int failed;
    };
    const Run runs[] = {{RenameMode::Numbering, 12, 0}, {RenameMode::Dating, 248, 3},
                        {RenameMode::Tagging, 57, 0},   {RenameMode::Individual, 1032, 14},
                        {RenameMode::Numbering, 36, 1}, {RenameMode::Individual, 9, 0},
                        {RenameMode::Dating, 120, 0}};
    QDateTime finished(QDate(2026, 11, 28), QTime(9, 14, 7));
    for (const Run& r : runs) {
        RunResult run;
        // Each run lists the same single renamed photo; only the mode and the counts differ from
        // run to run.
        run.rows.push_back({RowStatus::Renamed, demo(w).holiday + u'/',
                            QStringLiteral("IMG_2041.jpg"), QStringLiteral("IMG_2041_(1).jpg"),
                            QString()});
        run.successCount = r.renamed;
        run.failureCount = r.failed;
        WriteProtocol(run, r.mode, m, captions, finished, folder, locale);
        // Each run is stamped 26 * 3600 + 17 * 60 = 94620 seconds after the one before, so the
        // seven runs fall at different times of day.
        finished = finished.addSecs(26 * 3600 + 17 * 60);
    }
}

RenameWizard* wizardOf(MainWindow& w, const char* word) {
    // Wizards are found by object name, so "Date" finds "WizardDate".
    return w.findChild<RenameWizard*>(QStringLiteral("Wizard") + QLatin1String(word));
}

// Enters a wizard, ticks the folder and steps on to the options page.
QWidget* optionsOf(MainWindow& w, const char* word, const QString& folder) {
    RenameWizard* wizard = wizardOf(w, word);
    wizard->enter();
    FileTree* tree = wizard->selectionPage()->tree();
    // The folder is selected before it is ticked. The forward click then starts the wizard's
    // worker, and the code waits up to 10 s for it to go idle, then lets events run 100 ms longer.
    tree->setSelectedFolder(folder);
    tree->tickPaths({folder});
    wizard->selectionPage()->forwardTile()->click();
    settle(10000, [wizard] { return wizard->isIdle(); });
    settle(100);
    return &w;
}

QWidget* individualTab(MainWindow& w, int tab) {
    // The cast relies on the Individual wizard's options panel being an IndividualOptionsPanel.
    // tab is one of that panel's page constants.
    auto* panel =
        static_cast<IndividualOptionsPanel*>(wizardOf(w, "Individual")->optionsPage()->panel());
    panel->pager()->setCurrentIndex(tab);
    settle(50);
    return &w;
}

QWidget* clickAndWait(MainWindow& w, Tile* tile) {
    // The wait is always on the Numbering wizard, whichever wizard the tile belongs to.
    tile->click();
    RenameWizard* wizard = numbering(w);
    settle(10000, [wizard] { return wizard->isIdle(); });
    settle(100);
    return &w;
}

} // namespace

std::vector<ScreenshotScene> ScreenshotScenes() {
    return {
        {"main-menu",
         [](MainWindow& w) -> QWidget* {
             w.showMainMenu();
             return &w;
         }},
        {"settings",
         [](MainWindow& w) -> QWidget* {
             // The options tile is clicked on the main menu that the scene before showed.
             w.mainMenu()->optionsTile()->click();
             return &w;
         }},
        {"number-1",
         [](MainWindow& w) -> QWidget* {
             RenameWizard* wizard = numbering(w);
             wizard->enter();
             FileTree* tree = wizard->selectionPage()->tree();
             tree->setSelectedFolder(demo(w).holiday);
             tree->tickPaths({demo(w).holiday});
             // There is no forward click and no wizard to wait on here, so 400 ms is left for the
             // tree to list the folder.
             settle(400);
             return &w;
         }},
        {"number-2",
         [](MainWindow& w) -> QWidget* {
             return clickAndWait(w, numbering(w)->selectionPage()->forwardTile());
         }},
        {"number-3",
         [](MainWindow& w) -> QWidget* {
             return clickAndWait(w, numbering(w)->optionsPage()->forwardTile());
         }},
        {"number-result",
         [](MainWindow& w) -> QWidget* {
             // One photo gone since the preview: the list shows a failure on top.
             for (const char* name : {"Markt.jpg", "Market.jpg"})
                 QFile::remove(QDir(demo(w).holiday).filePath(QLatin1String(name)));
             // The preview page's forward tile starts the renaming; the photo removed above is
             // already missing when it runs.
             QWidget* shown = clickAndWait(w, numbering(w)->previewPage()->forwardTile());
             return shown;
         }},
        {"reports",
         [](MainWindow& w) -> QWidget* {
             auto* page = w.findChild<ReportsPage*>();
             // Sample protocols are written only while the folder holds no .html file, so taking
             // this scene again does not add them twice.
             if (QDir(page->folder()).entryList({QStringLiteral("*.html")}).isEmpty())
                 writeProtocols(w, page->folder());
             // The main menu is shown first because the Numbering wizard is still open from the
             // scenes before.
             w.showMainMenu();
             w.mainMenu()->reportsTile()->click();
             return &w;
         }},
        {"date-2",
         [](MainWindow& w) -> QWidget* {
             // The photos as they were before the Numbering run above.
             MakeDemoHome(demo(w));
             // Enters the Date wizard afresh on the restored photos.
             optionsOf(w, "Date", demo(w).holiday);
             auto* panel =
                 static_cast<DateOptionsPanel*>(wizardOf(w, "Date")->optionsPage()->panel());
             // Changing the source index makes the wizard build its sample again, which is why the
             // wait follows.
             panel->sourceBox()->setCurrentIndex(2);
             // The sample is made again on a worker.
             RenameWizard* wizard = wizardOf(w, "Date");
             settle(10000, [wizard] { return wizard->isIdle(); });
             return &w;
         }},
        {"date-3",
         [](MainWindow& w) -> QWidget* {
             RenameWizard* wizard = wizardOf(w, "Date");
             // Continues in the Date wizard that date-2 left on its options page.
             wizard->optionsPage()->forwardTile()->click();
             settle(10000, [wizard] { return wizard->isIdle(); });
             settle(100);
             return &w;
         }},
        {"tag-2", [](MainWindow& w) -> QWidget* { return optionsOf(w, "Tag", demo(w).album); }},
        {"individual-2-new",
         [](MainWindow& w) -> QWidget* {
             // Only this scene enters the Individual wizard; the three tab scenes after it switch
             // pages in the same panel.
             optionsOf(w, "Individual", demo(w).holiday);
             return individualTab(w, IndividualOptionsPanel::New);
         }},
        {"individual-2-replace",
         [](MainWindow& w) -> QWidget* {
             return individualTab(w, IndividualOptionsPanel::Replace);
         }},
        {"individual-2-convert",
         [](MainWindow& w) -> QWidget* {
             return individualTab(w, IndividualOptionsPanel::Convert);
         }},
        {"individual-2-remove",
         [](MainWindow& w) -> QWidget* {
             return individualTab(w, IndividualOptionsPanel::Remove);
         }},
        {"overwrite-dialog",
         [](MainWindow& w) -> QWidget* {
             const MessageTable& m = w.messages();
             // Keeps the dialog's own title and puts a sample path between the two parts of the
             // question, with blank lines between the parts. The trailing true marks the dialog
             // scenes, whose picture names carry no window size.
             return showDialog(w.overwriteDialog(), w.overwriteDialog()->title(),
                               m.text(Msg::OverwriteQuestionBefore) + QStringLiteral("\n\n") +
                                   demo(w).holiday + QStringLiteral("/IMG_2041_(1).jpg\n\n") +
                                   m.text(Msg::OverwriteQuestionAfter));
         },
         true},
        {"message-dialog",
         [](MainWindow& w) -> QWidget* {
             const MessageTable& m = w.messages();
             return showDialog(w.messageDialog(), m.text(Msg::NothingSelectedTitle),
                               m.text(Msg::NothingSelectedText));
         },
         true},
        {"question-dialog",
         [](MainWindow& w) -> QWidget* {
             const MessageTable& m = w.messages();
             return showDialog(w.questionDialog(), m.text(Msg::DeleteReportsTitle),
                               m.text(Msg::DeleteReportsText));
         },
         true},
    };
}

} // namespace zarnex
