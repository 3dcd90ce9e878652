// The update check as the main window runs it: the popup under the version
// label, the silence of the automatic check, the manual check's message,
// the download started from the popup and its error dialogs.
#include "app/update_controller.h"
#include "app/update_popup.h"

#include "i18n/message_table.h"
#include "settings/settings_store.h"
#include "support/temp_dir.h"
#include "update/https_test_server.h"
#include "update/installer.h"
#include "update/update_test_files.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

using test::Reply;

// settings is built from iniPath(), which needs dir, so dir must stay declared before it;
// controller is last, so it is destroyed first, while the label it was given still exists.
class UpdateControllerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::HttpsTestServer::trustTestAuthority(); }

    void SetUp() override {
        ASSERT_TRUE(server.listening());
        {
            QSettings ini(iniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("UpdateServer"), server.folderUrl());
        }
        // Each message's text is its name plus '|', so all texts differ and tests can compare
        // exact joins such as msg(6) + version + msg(7).
        for (int id = 0; id < MessageTable::kCount; ++id)
            messages.setText(id, MessageTable::nameOf(id) + u'|');

        window.setObjectName(QStringLiteral("FormMain"));
        // Small enough for the offscreen screen to hold the popup unmoved.
        window.resize(700, 500);
        label = new QLabel(QStringLiteral("Zarnex v1.234<br>line two<br>line three"), &window);
        label->setObjectName(QStringLiteral("HTMLabelVersion"));
        label->setGeometry(200, 3, 313, 60);
        // The window sits at 40, 30, so popup coordinates must be mapped to the screen, not taken
        // from the window.
        window.move(40, 30);
        window.show();

        // A unique_ptr lets a test destroy the controller in the middle of a download.
        controller = std::make_unique<UpdateController>(label, settings, messages);
        // Set explicitly, so the popup offers the install whatever path the test binary runs from.
        controller->setDistributionInstall(false);
        controller->client().setRunningVersion(QStringLiteral("1.234"));
        controller->client().setDownloadFolder(dir.path(QStringLiteral("data")));
        controller->client().setReachabilityProbe([] { return Reachability::Online; });
        controller->client().setTrustedKeys({test::ReleaseKey().publicKey()});
    }

    QString iniPath() const { return dir.path(QStringLiteral("Zarnex.conf")); }
    QString marker() const { return dir.path(QStringLiteral("installer-ran")); }
    QString msg(int id) const { return messages.text(id); }

    // Runs a check (automatic or manual) against the given information file
    // to its end.
    void check(bool automatic, const Reply& info) {
        server.serve(QStringLiteral("update.ini"), info);
        QSignalSpy done(&controller->client(), &UpdateClient::checkFinished);
        if (automatic)
            controller->checkAtStartup();
        else
            controller->checkManually();
        // An ASSERT here ends only this helper, not the calling test, which goes on and fails its
        // own checks.
        ASSERT_TRUE(done.wait(15000));
    }

    // Clicks popup button 1 and waits for the download's end.
    void install() {
        QSignalSpy done(&controller->client(), &UpdateClient::downloadFinished);
        QTest::mouseClick(button(1), Qt::LeftButton);
        // The outcome may already have been emitted during the click, so the helper waits only
        // while the spy is empty.
        if (done.isEmpty()) {
            ASSERT_TRUE(done.wait(15000));
        }
    }

    UpdatePopup* popup() const { return controller->popup(); }
    QPushButton* button(int i) const {
        // Buttons are found by object name with the index appended, so 1 is the install button and
        // 0 the one that closes.
        return popup()->findChild<QPushButton*>(
            QStringLiteral("AdvSmoothPopupUpdateButton%1").arg(i));
    }
    QString popupText(const char* name) const {
        return popup()->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    test::TempDir dir;
    test::HttpsTestServer server;
    SettingsStore settings{iniPath()};
    MessageTable messages;
    QWidget window;
    QLabel* label = nullptr;
    std::unique_ptr<UpdateController> controller;
};

TEST_F(UpdateControllerTest, NewerVersionShowsThePopupUnderTheVersionLabel) {
    const QByteArray installer(3000, 'i');
    check(true, test::Send(test::InfoFile("1.240", installer)));
    ASSERT_TRUE(popup()->isVisible());
    EXPECT_EQ(popup()->objectName(), QStringLiteral("AdvSmoothPopupUpdate"));
    // The popup has a fixed size of 317 by 266.
    EXPECT_EQ(popup()->size(), QSize(317, 266));
    EXPECT_EQ(popupText("AdvSmoothPopupUpdateHeader"), msg(6) + "1.240" + msg(7));
    EXPECT_EQ(popupText("LabelUpdateInfo"), msg(8) + "1.240" + msg(9));
    EXPECT_EQ(popup()->findChild<QLabel*>(QStringLiteral("LabelUpdateInfo"))->height(), 100);
    EXPECT_FALSE(popup()
                     ->findChild<QProgressBar*>(QStringLiteral("AdvSmoothWin8MarqueeUpdate"))
                     ->isVisible());
    EXPECT_EQ(button(0)->text(), msg(72));
    EXPECT_EQ(button(1)->text(), msg(73));
    // The popup sits 13 px right of the label's left edge at x 200, at window y 26, mapped to
    // screen coordinates.
    EXPECT_EQ(popup()->pos(), window.mapToGlobal(QPoint(200 + 13, 26)));

    // A newer answer while the popup shows changes nothing; button 0 closes it.
    check(false, test::Send(test::InfoFile("1.250", installer)));
    EXPECT_EQ(popupText("AdvSmoothPopupUpdateHeader"), msg(6) + "1.240" + msg(7));
    QTest::mouseClick(button(0), Qt::LeftButton);
    EXPECT_FALSE(popup()->isVisible());
}

TEST_F(UpdateControllerTest, PopupStaysWithinTheScreen) {
    const QRect free = window.screen()->availableGeometry();
    // Moved to near the bottom right of the free area, where the popup, left at its usual place,
    // would go off the screen.
    window.move(free.right() - 300, free.bottom() - 100);
    check(true, test::Send(test::InfoFile("1.240", "x")));
    ASSERT_TRUE(popup()->isVisible());
    EXPECT_TRUE(free.contains(popup()->geometry()))
        << popup()->geometry().x() << "," << popup()->geometry().y();
}

TEST_F(UpdateControllerTest, ServerVersionIsShownAsTextNotMarkup) {
    check(true, test::Send(test::InfoFile("1.240<img src=x>", "x")));
    ASSERT_TRUE(popup()->isVisible());
    // The served version is escaped, so the angle brackets appear as entities in the label.
    EXPECT_TRUE(popupText("LabelUpdateInfo").contains(QStringLiteral("1.240&lt;img src=x&gt;")));
}

TEST_F(UpdateControllerTest, OnlyAManualCheckAnswersWhenNothingNewerComes) {
    // message: the title's message id, 0 for none. A manual check that got no
    // usable answer says so instead of ending without a word.
    const struct {
        const char* what;
        bool automatic;
        QByteArray info;
        int message;
    } cases[] = {
        {"equal, automatic", true, test::InfoFile("1.234", "x"), 0},
        {"equal, manual", false, test::InfoFile("1.234", "x"), 10},
        {"older, manual", false, test::InfoFile("1.100", "x"), 10},
        {"no marker, automatic", true, "[Other]\nVersion=1.240\nSize=1\n", 0},
        {"no marker, manual", false, "[Other]\nVersion=1.240\nSize=1\n", 10},
        {"two lines, manual", false, "[ZarnexUpdate]\nVersion=1.240\n", 10},
        {"size line missing, automatic", true, "x\n[ZarnexUpdate]\nVersion=1.240\n", 0},
        {"size line missing, manual", false, "x\n[ZarnexUpdate]\nVersion=1.240\n", 110},
        {"bad version digits, manual", false, test::InfoFile("1.2b0", "x"), 110},
        {"newer without a signature, manual", false, test::InfoFile("1.240", "x", {}), 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy message(controller.get(), &UpdateController::messageRequested);
        QSignalSpy error(controller.get(), &UpdateController::errorRequested);
        check(c.automatic, test::Send(c.info));
        EXPECT_FALSE(popup()->isVisible());
        EXPECT_TRUE(error.isEmpty());
        // ASSERT in the loop ends the test at the first case with the wrong message count.
        ASSERT_EQ(message.size(), c.message != 0 ? 1 : 0);
        if (c.message != 0) {
            EXPECT_EQ(message.first().at(0).toString(), msg(c.message));
            EXPECT_EQ(message.first().at(1).toString(), msg(c.message + 1));
        }
    }
    // A failed request (no network) is silent at start-up, told when asked for.
    for (const bool automatic : {true, false}) {
        QSignalSpy message(controller.get(), &UpdateController::messageRequested);
        check(automatic, test::Kind(Reply::Kind::Drop));
        ASSERT_EQ(message.size(), automatic ? 0 : 1);
        if (!automatic) {
            EXPECT_EQ(message.first().at(0).toString(), msg(110));
        }
    }
}

TEST_F(UpdateControllerTest, StartupCheckOnlyWhenSwitchedOn) {
    // With these program settings the start-up check is off, so checkAtStartup starts no request.
    settings.setProgramSettings({false, true, false});
    server.serve(QStringLiteral("update.ini"), test::Send(test::InfoFile("1.240", "x")));
    controller->checkAtStartup();
    EXPECT_FALSE(controller->client().isChecking());
    // The 50 ms wait gives a queued request time to arrive before the server's log is read.
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateControllerTest, ManualCheckDuringARunningOneStartsNothingNew) {
    server.serve(QStringLiteral("update.ini"), test::Send(test::InfoFile("1.234", "x")));
    QSignalSpy message(controller.get(), &UpdateController::messageRequested);
    QSignalSpy done(&controller->client(), &UpdateClient::checkFinished);
    controller->checkAtStartup();
    EXPECT_TRUE(controller->isAutomaticCheck());
    // A manual call during an automatic check turns that check into a manual one instead of
    // starting a second.
    controller->checkManually();
    EXPECT_FALSE(controller->isAutomaticCheck());
    ASSERT_TRUE(done.wait(15000));
    // One request; the user asked meanwhile, so its answer is reported.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(message.size(), 1);
}

TEST_F(UpdateControllerTest, InstallStartsTheVerifiedInstallerAndEndsTheProgram) {
    const QByteArray installer = test::InstallerScript(marker(), 2201);
    server.serve(InstallerFileName(), test::Send(installer));
    check(true, test::Send(test::InfoFile("1.240", installer)));
    ASSERT_TRUE(popup()->isVisible());

    // The spies are made before the click, so signals emitted during it are caught.
    QSignalSpy quit(controller.get(), &UpdateController::quitRequested);
    QSignalSpy done(&controller->client(), &UpdateClient::downloadFinished);
    QTest::mouseClick(button(1), Qt::LeftButton);
    // The marquee turns while the installer is fetched.
    EXPECT_TRUE(popup()
                    ->findChild<QProgressBar*>(QStringLiteral("AdvSmoothWin8MarqueeUpdate"))
                    ->isVisible());
    // The install button is disabled while the download runs, so a second click cannot start
    // another.
    EXPECT_FALSE(button(1)->isEnabled());
    ASSERT_TRUE(done.wait(15000));
    // One quitRequested after the installer starts; the popup closes and the installer runs with
    // the same switches as in the client test.
    EXPECT_EQ(quit.size(), 1);
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker()); }, 10000));
    EXPECT_EQ(test::TempDir::read(marker()), "/SP- /silent /noicons\n");
}

TEST_F(UpdateControllerTest, FailedDownloadsShowTheirErrors) {
    const QByteArray good = test::InstallerScript(marker(), 3000);
    const QByteArray small = test::InstallerScript(marker(), 2200);
    const test::TestSigningKey stranger;
    const struct {
        const char* what;
        Reply installer;
        QByteArray info;
        int title;
        int text;
    } cases[] = {
        {"2200 bytes", test::Send(small), test::InfoFile("1.240", small), 12, 13},
        {"wrong SHA-256", test::Send(good), test::InfoFile("1.240", "other"), 14, 15},
        {"signed by an unknown key", test::Send(good),
         test::InfoFile("1.240", good, {test::SignatureLine(stranger.sign(good))}), 14, 15},
        {"signature of another file", test::Send(good),
         test::InfoFile("1.240", good, {test::SignatureLine(test::ReleaseKey().sign(small))}), 14,
         15},
        {"connection dropped", test::Kind(Reply::Kind::DropMidBody, good),
         test::InfoFile("1.240", good), 14, 15},
        {"redirect to HTTP", test::RedirectTo(server.plainFolderUrl() + InstallerFileName()),
         test::InfoFile("1.240", good), 14, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the installer reply and runs a new automatic check, so the popup
        // shows again before the click.
        server.serve(InstallerFileName(), c.installer);
        check(true, test::Send(c.info));
        ASSERT_TRUE(popup()->isVisible());
        QSignalSpy error(controller.get(), &UpdateController::errorRequested);
        QSignalSpy quit(controller.get(), &UpdateController::quitRequested);
        install();
        EXPECT_FALSE(popup()->isVisible());
        EXPECT_TRUE(quit.isEmpty());
        ASSERT_EQ(error.size(), 1);
        EXPECT_EQ(error.first().at(0).toString(), msg(c.title));
        EXPECT_EQ(error.first().at(1).toString(), msg(c.text));
        // No case may leave the installer or anything else in the data folder.
        EXPECT_FALSE(QFile::exists(controller->client().installerPath()));
        EXPECT_TRUE(
            QDir(dir.path(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    EXPECT_FALSE(QFile::exists(marker()));

    // An earlier download that cannot be removed is named with its path.
    dir.write(QStringLiteral("data/") + InstallerFileName() + QStringLiteral("/keep"), "x");
    check(true, test::Send(test::InfoFile("1.240", good)));
    QSignalSpy error(controller.get(), &UpdateController::errorRequested);
    install();
    ASSERT_EQ(error.size(), 1);
    EXPECT_EQ(error.first().at(0).toString(), msg(61));
    EXPECT_EQ(error.first().at(1).toString(),
              msg(62) + QStringLiteral("\n\n") + controller->client().installerPath());
}

TEST_F(UpdateControllerTest, ClosingDuringADownloadLeavesNothing) {
    // 8 MiB keeps the download running when the controller is destroyed right after the click.
    const QByteArray installer = test::InstallerScript(marker(), 8 * 1024 * 1024);
    server.serve(InstallerFileName(), test::Send(installer));
    check(true, test::Send(test::InfoFile("1.240", installer)));
    ASSERT_TRUE(popup()->isVisible());
    QTest::mouseClick(button(1), Qt::LeftButton);
    ASSERT_TRUE(controller->client().isDownloading());
    // Destroying the controller mid-download must remove the partial file and start nothing; 100
    // ms gives that time to happen.
    controller.reset();
    QTest::qWait(100);
    EXPECT_TRUE(QDir(dir.path(QStringLiteral("data"))).isEmpty());
    EXPECT_FALSE(QFile::exists(marker()));
}

TEST_F(UpdateControllerTest, DistributionInstallSaysWhereToUpdate) {
    // On a distribution install the popup only says where to update, with the install button
    // hidden.
    controller->setDistributionInstall(true);
    server.serve(InstallerFileName(), test::Send(test::InstallerScript(marker(), 3000)));
    check(true, test::Send(test::InfoFile("1.240", test::InstallerScript(marker(), 3000))));
    ASSERT_TRUE(popup()->isVisible());
    EXPECT_EQ(popupText("LabelUpdateInfo"), msg(91) + "1.240" + msg(92));
    EXPECT_FALSE(button(1)->isVisible());
    EXPECT_EQ(button(0)->text(), msg(93));
    QTest::mouseClick(button(0), Qt::LeftButton);
    EXPECT_FALSE(popup()->isVisible());
    // Only update.ini was requested; closing the popup downloads nothing.
    EXPECT_EQ(server.requests().size(), 1); // nothing downloaded
}

} // namespace
} // namespace zarnex
