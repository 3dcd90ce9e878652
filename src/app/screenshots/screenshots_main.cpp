// zarnex-screenshots: renders every page of the window into PNG files.
//   zarnex-screenshots OUTDIR LANG WIDTHxHEIGHT [SUFFIX]
// Files are named <scene>-<lang>-<width>x<height><suffix>.png (dialogs
// <scene>-<lang><suffix>.png). Run it under
// QT_QPA_PLATFORM=offscreen (and QT_SCALE_FACTOR=2 for sharp 2x pictures).
#include "app/filetree/file_tree.h"
#include "app/main_window.h"
#include "app/pages/reports_page.h"
#include "app/screenshots/demo_home.h"
#include "app/screenshots/scenes.h"
#include "app/theme.h"
#include "app/wizard/rename_wizard.h"
#include "base/app_paths.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: zarnex-screenshots OUTDIR LANG WIDTHxHEIGHT [SUFFIX]\n", stderr);
        return 2;
    }
    // The pictures show a demo home, never the machine they are taken on.
    const zarnex::DemoHome demo = zarnex::DemoHomeFor(args.at(2));
    if (!zarnex::MakeDemoHome(demo)) {
        std::fputs("zarnex-screenshots: cannot write the demo home\n", stderr);
        return 1;
    }
    qputenv("HOME", QFile::encodeName(demo.home));
    const QString outDir = args.at(1);
    const QString lang = args.at(2);
    const QStringList size = args.at(3).split(u'x');
    const QString suffix = args.value(4);
    if (size.size() != 2) {
        std::fputs("zarnex-screenshots: size must be WIDTHxHEIGHT\n", stderr);
        return 2;
    }
    // Pictures of the higher-contrast look, to look at (not shipped).
    const bool higherContrast = qEnvironmentVariableIsSet("ZARNEX_SCREENSHOTS_HIGHER_CONTRAST");
    zarnex::ApplyTheme(app, higherContrast);

    // A store of its own, so the pictures never depend on the user's settings.
    QTemporaryDir storeDir;
    zarnex::SettingsStore store(storeDir.filePath(QStringLiteral("Zarnex.conf")));
    store.setLanguage(lang);
    // The pictures of a run must not leave protocols in the user's data folder.
    zarnex::ProgramSettings settings;
    settings.createProtocols = false;
    settings.higherContrast = higherContrast;
    store.setProgramSettings(settings);
    zarnex::MainWindowEnvironment env;
    env.programDataFolder = zarnex::ProgramDataFolder();
    env.store = &store;
    env.openUrl = [](const QUrl&) { return true; };
    zarnex::MainWindow window(env);
    zarnex::InstallWizards(window);
    for (zarnex::FileTree* tree : window.findChildren<zarnex::FileTree*>())
        tree->setRootFolder(demo.home);
    // The Reports page shows protocols written into a folder of its own.
    QTemporaryDir protocolDir;
    zarnex::InstallReportsPage(window, protocolDir.path());
    if (!window.startUp()) {
        std::fputs("zarnex-screenshots: no language files\n", stderr);
        return 2;
    }
    window.resize(size.at(0).toInt(), size.at(1).toInt());
    window.show();
    QDir().mkpath(outDir);

    for (const zarnex::ScreenshotScene& scene : zarnex::ScreenshotScenes()) {
        QWidget* target = scene.prepare(window);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QString name = QString::fromLatin1(scene.name) + u'-' + lang;
        if (!scene.dialog)
            name += u'-' + args.at(3);
        const QString file = QDir(outDir).filePath(name + suffix + QStringLiteral(".png"));
        QImageWriter writer(file, "png");
        writer.setQuality(0); // for PNG: the strongest compression
        if (!writer.write(target->grab().toImage())) {
            std::fprintf(stderr, "zarnex-screenshots: %s: %s\n", qPrintable(file),
                         qPrintable(writer.errorString()));
            return 1;
        }
        if (target != &window)
            target->hide();
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
