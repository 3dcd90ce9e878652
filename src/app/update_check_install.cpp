/*
 * Builds the window's UpdateController and wires it both ways: manual-check requests go in, and
 * message, error and quit requests come back out to the window's dialogs and close. It only wires;
 * the start-up check stays with the caller.
 */
#include "app/update_check_install.h"

#include "app/main_window.h"
#include "app/pages/main_menu_page.h"
#include "app/update_controller.h"
#include "app/update_popup.h"
#include "app/widgets/html_label.h"
#include "app/widgets/task_dialog.h"

namespace zarnex {

UpdateController* InstallUpdateCheck(MainWindow& window) {
    // Parented to the window, so the controller is deleted with it; the label and message table it
    // is handed must outlive it.
    auto* update = new UpdateController(window.mainMenu()->versionLabel(), window.store(),
                                        window.languages().langStrings(), &window);
    QObject::connect(&window, &MainWindow::manualUpdateCheckRequested, update,
                     &UpdateController::checkManually);
    QObject::connect(update, &UpdateController::messageRequested, &window,
                     [&window](const QString& title, const QString& text) {
                         window.messageDialog()->ask(title, text);
                     });
    QObject::connect(update, &UpdateController::errorRequested, &window,
                     [&window](const QString& title, const QString& text) {
                         window.errorDialog()->ask(title, text);
                     });
    QObject::connect(update, &UpdateController::quitRequested, &window, &QWidget::close);
    // showPopup also refreshes the captions each time, but this hook puts a popup already on
    // screen into the newly applied language.
    window.languages().addMessageCaptionHook(
        [update](const MessageTable&) { update->retranslate(); });
    return update;
}

} // namespace zarnex
