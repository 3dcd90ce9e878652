#pragma once

#include "app/jobs/overwrite_dialog.h"
#include "app/main_window.h"
#include "app/widgets/task_dialog.h"
#include "app/wizard/rename_wizard.h"
#include "settings/settings_store.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zarnex::test {

// A program folder with the shipped language files, a settings store of its
// own, and a window made from them the way main() makes it.
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() {
        dir.mkdir(QStringLiteral("program"));
        for (const char* code : {"de", "en"})
            copyLanguage(QString::fromLatin1(code), QString::fromLatin1(code));
        store = std::make_unique<SettingsStore>(dir.path(QStringLiteral("Zarnex.conf")));
    }

    QString programFolder() const { return dir.path(QStringLiteral("program")); }

    void copyLanguage(const QString& from, const QString& to) {
        QFile::copy(QStringLiteral(ZARNEX_LANG_SOURCE_DIR "/") + from + QStringLiteral(".ini"),
                    programFolder() + u'/' + to + QStringLiteral(".ini"));
    }

    std::unique_ptr<MainWindow> makeWindow(const QLocale& system = QLocale(QLocale::German)) {
        MainWindowEnvironment env;
        env.programDataFolder = programFolder();
        env.store = store.get();
        env.systemLocale = system;
        env.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return openWorks;
        };
        env.missingLanguageFiles = [this] { ++missingLanguageFiles; };
        return std::make_unique<MainWindow>(env);
    }

    // Made, started and shown.
    std::unique_ptr<MainWindow> startWindow(const QLocale& system = QLocale(QLocale::German)) {
        return start(makeWindow(system));
    }
    // The same with the rename wizards in it.
    std::unique_ptr<MainWindow> startWindowWithWizards() {
        auto w = makeWindow();
        InstallWizards(*w);
        return start(std::move(w));
    }

    std::unique_ptr<MainWindow> start(std::unique_ptr<MainWindow> w) {
        EXPECT_TRUE(w->startUp());
        w->showPlaced();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Runs action each time the dialog shows (inside the dialog's own event
    // loop, as a user's click would), count times, keeping what it said.
    void whenShown(TaskDialog* dialog, int count, std::function<void()> action) {
        auto* timer = new QTimer(dialog);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, dialog, [=]() mutable {
            if (!dialog->isVisible() || count == 0)
                return;
            shownTitles.append(dialog->title());
            shownContents.append(dialog->content());
            if (--count == 0) {
                timer->stop();
                timer->deleteLater();
            }
            action();
        });
        timer->start();
    }
    // Presses a dialog's buttons, one each time it shows.
    void answerWhenShown(TaskDialog* dialog, QList<int> answers) {
        const int count = int(answers.size());
        whenShown(dialog, count,
                  [dialog, answers]() mutable { dialog->button(answers.takeFirst())->click(); });
    }

    TempDir dir;
    std::unique_ptr<SettingsStore> store;
    QStringList shownTitles;
    QStringList shownContents;
    QList<QUrl> opened;
    bool openWorks = true; // false: as if the desktop had no program for it
    int missingLanguageFiles = 0;
};

} // namespace zarnex::test
