// zarnex: the window.
#include "app/main_window.h"
#include "app/pages/reports_page.h"
#include "app/pages/run_undo.h"
#include "app/start_request.h"
#include "app/theme.h"
#include "app/update_check_install.h"
#include "app/update_controller.h"
#include "app/update_popup.h"
#include "app/wizard/rename_wizard.h"
#include "base/app_paths.h"
#include "base/open_files.h"
#include "facts/utf8_locale.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarnex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zarnex"));
    // Ties the window to its desktop entry (its icon and name under Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.brisko.Zarnex"));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(zarnex::StartUsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    const zarnex::StartRequest request = zarnex::ParseStartArguments(arguments);
    if (!request.error.isEmpty()) {
        std::fprintf(stderr, "zarnex: %s\n%s", request.error.toLocal8Bit().constData(),
                     zarnex::StartUsageText().toLocal8Bit().constData());
        return 2;
    }
    zarnex::EnsureUtf8Locale();
    zarnex::RaiseOpenFileLimit();
    zarnex::SettingsStore store;
    zarnex::ApplyTheme(app, store.programSettings().higherContrast ||
                                zarnex::DesktopWantsHigherContrast());
    zarnex::MainWindowEnvironment env;
    env.programDataFolder = zarnex::ProgramDataFolder();
    env.store = &store;
    zarnex::MainWindow window(env);
    zarnex::InstallWizards(window);
    zarnex::InstallReportsPage(window);
    zarnex::UpdateController* update = zarnex::InstallUpdateCheck(window);
    if (!window.startUp()) {
        QMessageBox::warning(nullptr, QStringLiteral("Zarnex"), zarnex::MissingLanguageFilesText());
        return 2;
    }
    update->checkAtStartup();
    window.showPlaced();
    // A second start opens a window of its own: each run keeps its own
    // selection, and the settings store copes with two writers.
    zarnex::ApplyStartRequest(window, request);
    // A run cut short by a crash is settled before anything else is done.
    QTimer::singleShot(0, &window, [&window] { zarnex::AskAboutInterruptedRuns(window); });
    return app.exec();
}
