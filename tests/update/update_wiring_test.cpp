// The update check inside the real main window: the start-up check shows the
// popup, the version label's top line asks for a manual check whose answer
// comes in the window's message dialog.
#include "../app/window_fixture.h"

#include "app/pages/main_menu_page.h"
#include "app/update_check_install.h"
#include "app/update_controller.h"
#include "app/update_popup.h"
#include "app/widgets/html_label.h"
#include "app/widgets/task_dialog.h"
#include "update/https_test_server.h"
#include "update/update_test_files.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

namespace zarnex {
namespace {

// Runs the update check against a local HTTPS server inside a window built by WindowFixture.
class UpdateWiringTest : public test::WindowFixture {
protected:
    // The test authority is trusted once for the whole suite, so the client accepts the local
    // server's certificate.
    static void SetUpTestSuite() { test::HttpsTestServer::trustTestAuthority(); }

    // Each test starts by pointing UpdateServer in the fixture folder's Zarnex.conf at the local
    // server's folder URL.
    void SetUp() override {
        ASSERT_TRUE(server.listening());
        QSettings ini(dir.path(QStringLiteral("Zarnex.conf")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("UpdateServer"), server.folderUrl());
    }

    // Installs the check and sets up the client before startUp and before the window is shown. It
    // reports version 1.234, assumes the network is online and trusts the release key that
    // InfoFile signs with, so only the served file decides the outcome.
    std::unique_ptr<MainWindow> windowWithUpdates(bool checkAtStart) {
        auto w = makeWindow();
        update = InstallUpdateCheck(*w);
        update->setDistributionInstall(false);
        update->client().setRunningVersion(QStringLiteral("1.234"));
        update->client().setDownloadFolder(dir.path(QStringLiteral("data")));
        update->client().setReachabilityProbe([] { return Reachability::Online; });
        update->client().setTrustedKeys({test::ReleaseKey().publicKey()});
        EXPECT_TRUE(w->startUp());
        if (checkAtStart)
            update->checkAtStartup();
        w->showPlaced();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    test::HttpsTestServer server;
    // Null until windowWithUpdates runs.
    UpdateController* update = nullptr;
};

// The server offers 1.240 against a running 1.234, a signed newer version, so the start-up check
// must end in the popup.
TEST_F(UpdateWiringTest, StartUpCheckShowsThePopupUnderTheVersionLabel) {
    server.serve(QStringLiteral("update.ini"), test::Send(test::InfoFile("1.240", "x")));
    auto w = windowWithUpdates(true);
    QTRY_VERIFY_WITH_TIMEOUT(update->popup()->isVisible(), 15000);
}

// The server offers the running version 1.234, so the manual check ends with "no newer version" in
// the message dialog and no popup.
TEST_F(UpdateWiringTest, TopLineOfTheVersionLabelAsksAndTheMessageDialogAnswers) {
    server.serve(QStringLiteral("update.ini"), test::Send(test::InfoFile("1.234", "x")));
    auto w = windowWithUpdates(false);
    HtmlLabel* label = w->mainMenu()->versionLabel();

    // Below the top line nothing starts.
    QSignalSpy asked(w.get(), &MainWindow::manualUpdateCheckRequested);
    // y = 40 lies below the label's top line, so the spy must stay at zero.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(label->width() / 2, 40));
    EXPECT_EQ(asked.count(), 0);

    QString shown;
    QSignalSpy checked(&update->client(), &UpdateClient::checkFinished);
    // The click is deferred into the event loop that checked.wait runs, so the test reaches the
    // wait even if handling the click blocks in the modal dialog.
    QTimer::singleShot(0, label, [&] {
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(label->width() / 2, 8));
    });
    // The dialog is modal: read and close it from inside its own loop.
    QTimer poll;
    // Every 20 ms the poll checks for the dialog; once it is visible, it records the title and
    // presses Yes to let the modal loop return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w->messageDialog()->isVisible()) {
            shown = w->messageDialog()->title();
            w->messageDialog()->button(TaskDialog::kYes)->click();
        }
    });
    poll.start(20);
    // The check itself runs over HTTPS and may take up to 15 seconds.
    ASSERT_TRUE(checked.wait(15000));
    // The title may be read only after checkFinished, on a later poll.
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
    EXPECT_EQ(asked.count(), 1);
    // An answer of no newer version must not also open the popup.
    EXPECT_FALSE(update->popup()->isVisible());
}

} // namespace
} // namespace zarnex
