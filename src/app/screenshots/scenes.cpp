#include "app/screenshots/scenes.h"

#include "app/main_window.h"
#include "app/pages/main_menu_page.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"

namespace zarnex {

namespace {

QWidget* showDialog(TaskDialog* dialog, const QString& title, const QString& content) {
    dialog->setTitle(title);
    dialog->setContent(content);
    dialog->adjustSize();
    dialog->show();
    return dialog;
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
             w.mainMenu()->optionsTile()->click();
             return &w;
         }},
        {"overwrite-dialog",
         [](MainWindow& w) -> QWidget* {
             const MessageTable& m = w.messages();
             return showDialog(w.overwriteDialog(), w.overwriteDialog()->title(),
                               m.text(24) +
                                   QStringLiteral("\n\n/home/anna/Bilder/Urlaub/"
                                                  "Strand_(1).jpg\n\n") +
                                   m.text(25));
         },
         true},
        {"message-dialog",
         [](MainWindow& w) -> QWidget* {
             const MessageTable& m = w.messages();
             return showDialog(w.messageDialog(), m.text(42), m.text(43));
         },
         true},
        {"question-dialog",
         [](MainWindow& w) -> QWidget* {
             const MessageTable& m = w.messages();
             return showDialog(w.questionDialog(), m.text(58), m.text(59));
         },
         true},
    };
}

} // namespace zarnex
