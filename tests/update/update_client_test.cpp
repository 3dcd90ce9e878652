// The update check and the download against a local HTTPS server: what the
// request carries, which answers lead to which verdict, and that nothing but
// a verified installer is ever started.
#include "update/update_client.h"

#include "support/temp_dir.h"
#include "update/https_test_server.h"
#include "update/installer.h"
#include "update/update_test_files.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

using test::Reply;

// Each test gets a fresh temp dir, server and client; members are built in declaration order and
// destroyed in reverse, so the client goes before the server and the dir it writes into.
class UpdateClientTest : public ::testing::Test {
protected:
    // Called once before the suite's first SetUp, so it is in place for every request any test
    // makes.
    static void SetUpTestSuite() { test::HttpsTestServer::trustTestAuthority(); }

    void SetUp() override {
        // An ASSERT failing in SetUp skips the test body, so no test runs against a server that is
        // not listening.
        ASSERT_TRUE(server.listening());
        client.setServer(server.folderUrl());
        // With 1.234 running, served versions above it count as newer and equal or lower ones do
        // not, as the verdict cases show.
        client.setRunningVersion(QStringLiteral("1.234"));
        client.setDownloadFolder(dir.path(QStringLiteral("data")));
        // A fixed Online probe keeps the results independent of the machine's network; the offline
        // test swaps it.
        client.setReachabilityProbe([] { return Reachability::Online; });
        // Only the test release key is trusted, so installers it signed verify and a stranger's
        // signatures do not.
        client.setTrustedKeys({test::ReleaseKey().publicKey()});
    }

    // Runs a check to its end and returns its verdict.
    UpdateVerdict check() {
        // The spy exists before check() is called, so a signal emitted during the call is still
        // caught.
        QSignalSpy spy(&client, &UpdateClient::checkFinished);
        EXPECT_TRUE(client.check());
        EXPECT_TRUE(spy.wait(15000));
        // If no signal arrived within 15 s, Silent is returned, so besides the failed wait the
        // caller's verdict comparison reports the hang.
        return spy.isEmpty() ? UpdateVerdict::Silent : spy.first().first().value<UpdateVerdict>();
    }

    // Serves a newer version with the given installer (and digest and
    // signature of `digestOf`), checks and downloads; returns the download's
    // outcome.
    DownloadOutcome download(const Reply& installer, const QByteArray& digestOf) {
        // 1.240 is above the running 1.234, so the check should say Newer and a download should
        // follow.
        const std::optional<DownloadOutcome> outcome =
            checkAndDownload(test::InfoFile("1.240", digestOf), installer);
        EXPECT_TRUE(outcome.has_value()) << "the check found no newer version to download";
        // When no download ran, Failed is returned so the caller's outcome comparison fails as
        // well.
        return outcome.value_or(DownloadOutcome::Failed);
    }

    // Serves the information file and the installer, checks and, when the
    // check found a newer version, downloads; nullopt when it did not (and
    // no download could start).
    std::optional<DownloadOutcome> checkAndDownload(const QByteArray& info,
                                                    const Reply& installer) {
        // Both replies are set before the check, since the installer is requested only later, from
        // download().
        server.serve(QStringLiteral("update.ini"), test::Send(info));
        server.serve(InstallerFileName(), installer);
        if (check() != UpdateVerdict::Newer) {
            // Without a Newer verdict, download() must refuse to start.
            EXPECT_FALSE(client.download());
            return std::nullopt;
        }
        // The spy is made before download() and waited on only if still empty, because the outcome
        // can be emitted within the call itself, as with CannotDelete before any installer
        // request.
        QSignalSpy spy(&client, &UpdateClient::downloadFinished);
        EXPECT_TRUE(client.download());
        if (spy.isEmpty()) {
            EXPECT_TRUE(spy.wait(15000));
        }
        return spy.isEmpty() ? DownloadOutcome::Failed
                             : spy.first().first().value<DownloadOutcome>();
    }

    // The test installer script writes the arguments it was given into this file, so the file's
    // existence shows an installer ran.
    QString marker() const { return dir.path(QStringLiteral("installer-ran")); }
    QStringList dataFiles() const {
        // Hidden files are listed too, so no leftover in the data folder escapes the emptiness
        // checks.
        return QDir(dir.path(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden);
    }

    test::TempDir dir;
    test::HttpsTestServer server;
    UpdateClient client;
};

// The served version equals the running one, so the check ends NoNewer after exactly one request,
// whose headers are read below.
TEST_F(UpdateClientTest, RequestCarriesTheHeadersAndAsksNoCache) {
    server.serve(QStringLiteral("update.ini"),
                 test::Send("[ZarnexUpdate]\nVersion=1.234\nSize=1\n"));
    EXPECT_EQ(check(), UpdateVerdict::NoNewer);
    ASSERT_EQ(server.requests().size(), 1);
    const test::ReceivedRequest& r = server.requests().first();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/zarnex/update.ini");
    EXPECT_EQ(r.headers.value("user-agent"), "Brisko UpdInfo");
    EXPECT_EQ(r.headers.value("referer"), "Zarnex - Update Wizard");
    EXPECT_EQ(r.headers.value("accept"), "*/*");
    EXPECT_EQ(r.headers.value("cache-control"), "no-cache");
}

TEST_F(UpdateClientTest, VerdictForEachInformationFile) {
    const QByteArray installer(3000, 'i');
    // All cases run in turn on one client, each replacing update.ini. With the marker on the first
    // line and only two lines, the answer is NoNewer; with a line before the marker, a missing or
    // unterminated Size line makes it Silent.
    const struct {
        const char* what;
        Reply reply;
        UpdateVerdict verdict;
    } cases[] = {
        {"newer", test::Send(test::InfoFile("1.240", installer)), UpdateVerdict::Newer},
        {"equal", test::Send(test::InfoFile("1.234", installer)), UpdateVerdict::NoNewer},
        {"older", test::Send(test::InfoFile("1.100", installer)), UpdateVerdict::NoNewer},
        {"no marker", test::Send("[Other]\nVersion=1.240\nSize=1\n"), UpdateVerdict::NoNewer},
        {"two lines", test::Send("[ZarnexUpdate]\nVersion=1.240\n"), UpdateVerdict::NoNewer},
        {"missing size line", test::Send("x\n[ZarnexUpdate]\nVersion=1.240\n"),
         UpdateVerdict::Silent},
        {"size line without line feed", test::Send("x\n[ZarnexUpdate]\nVersion=1.240\nSize=1"),
         UpdateVerdict::Silent},
        {"bad version digits", test::Send(test::InfoFile("1.2b0", installer)),
         UpdateVerdict::Silent},
        {"newer without digest", test::Send("[ZarnexUpdate]\nVersion=1.240\nSize=1\n"),
         UpdateVerdict::Silent},
        {"not found", Reply{Reply::Kind::Send, 404, "[ZarnexUpdate]\nVersion=1.240\n", {}},
         UpdateVerdict::Silent},
        {"connection dropped", test::Kind(Reply::Kind::Drop), UpdateVerdict::Silent},
        {"connection dropped in the body",
         test::Kind(Reply::Kind::DropMidBody, test::InfoFile("1.240", installer)),
         UpdateVerdict::Silent},
        {"redirect to plain HTTP", test::RedirectTo(server.plainFolderUrl() + "update.ini"),
         UpdateVerdict::Silent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.serve(QStringLiteral("update.ini"), c.reply);
        EXPECT_EQ(check(), c.verdict);
    }
    // No case, the redirect to plain HTTP included, may ever open a plain connection.
    EXPECT_EQ(server.plainConnections(), 0);
}

// A redirect from one HTTPS address to another is followed, and the version is read from the file
// it points to.
TEST_F(UpdateClientTest, RedirectToAnotherHttpsAddressIsFollowed) {
    server.serve(QStringLiteral("moved.ini"), test::Send(test::InfoFile("1.240", "x")));
    server.serve(QStringLiteral("update.ini"), test::RedirectTo(server.folderUrl() + "moved.ini"));
    EXPECT_EQ(check(), UpdateVerdict::Newer);
    EXPECT_EQ(client.netVersion(), QStringLiteral("1.240"));
}

TEST_F(UpdateClientTest, NoRequestOfflineWithoutHttpsOrWhileOneRuns) {
    server.serve(QStringLiteral("update.ini"), test::Send(test::InfoFile("1.240", "x")));
    // Offline: check() returns false at once and no request is made.
    client.setReachabilityProbe([] { return Reachability::Offline; });
    EXPECT_FALSE(client.check());

    client.setReachabilityProbe([] { return Reachability::Unknown; });
    // Unknown does not block, so these two refusals come from the address alone: plain HTTP and an
    // unparsable string.
    client.setServer(server.plainFolderUrl());
    EXPECT_FALSE(client.check());
    client.setServer(QStringLiteral("not an address"));
    EXPECT_FALSE(client.check());

    // Where no backend can tell, the check is tried; a second start while
    // it runs is ignored.
    client.setServer(server.folderUrl());
    QSignalSpy spy(&client, &UpdateClient::checkFinished);
    // The second call returns false while the first runs; one checkFinished and one request show
    // it started nothing.
    EXPECT_TRUE(client.check());
    EXPECT_FALSE(client.check());
    ASSERT_TRUE(spy.wait(15000));
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.plainConnections(), 0);
}

TEST_F(UpdateClientTest, VerifiedInstallerIsStartedWithTheSwitches) {
    // 2201 bytes is one above the 2200 that the next test sees rejected as TooSmall.
    const QByteArray installer = test::InstallerScript(marker(), 2201);
    EXPECT_EQ(download(test::Send(installer), installer), DownloadOutcome::Started);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker()); }, 10000));
    // The marker holds the switches the client passed to the installer.
    EXPECT_EQ(test::TempDir::read(marker()), "/SP- /silent /noicons\n");
    EXPECT_EQ(test::TempDir::read(client.installerPath()), installer);
    // After a start, the installer is the only file left in the data folder.
    EXPECT_EQ(dataFiles(), QStringList{InstallerFileName()});
    // The installer request carries the same user-agent as the information-file request.
    EXPECT_EQ(server.requests().last().headers.value("user-agent"), "Brisko UpdInfo");
}

TEST_F(UpdateClientTest, NothingUnverifiedIsStartedOrKept) {
    const QByteArray good = test::InstallerScript(marker(), 4000);
    const QByteArray small = test::InstallerScript(marker(), 2200);
    const struct {
        const char* what;
        Reply reply;
        QByteArray digestOf;
        DownloadOutcome outcome;
    } cases[] = {
        {"2200 bytes, right digest", test::Send(small), small, DownloadOutcome::TooSmall},
        {"wrong SHA-256", test::Send(good), good + "x", DownloadOutcome::Failed},
        {"connection dropped", test::Kind(Reply::Kind::Drop), good, DownloadOutcome::Failed},
        {"dropped in the body", test::Kind(Reply::Kind::DropMidBody, good), good,
         DownloadOutcome::Failed},
        {"not found", Reply{Reply::Kind::Send, 404, good, {}}, good, DownloadOutcome::Failed},
        {"redirect to plain HTTP", test::RedirectTo(server.plainFolderUrl() + InstallerFileName()),
         good, DownloadOutcome::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(download(c.reply, c.digestOf), c.outcome);
        // Each failure must leave the data folder empty, with no partial or rejected file kept.
        EXPECT_TRUE(dataFiles().isEmpty()) << dataFiles().join(u' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(marker()));
    EXPECT_EQ(server.plainConnections(), 0);
}

TEST_F(UpdateClientTest, OnlyAnInstallerSignedByATrustedKeyIsStarted) {
    const QByteArray installer = test::InstallerScript(marker(), 3000);
    const test::TestSigningKey stranger;
    const test::TestSigningKey& release = test::ReleaseKey();
    // SignatureLine turns the raw 64-byte signature into the line the information file carries.
    const QByteArray good = test::SignatureLine(release.sign(installer));
    const QList<QByteArray> releaseOnly{release.publicKey()};
    const QList<QByteArray> twoKeys{stranger.publicKey(), release.publicKey()};
    // nullopt: the check ends silently and nothing is downloaded.
    const struct {
        const char* what;
        QList<QByteArray> trusted;
        QList<QByteArray> signatureLines;
        std::optional<DownloadOutcome> outcome;
    } cases[] = {
        {"good signature", releaseOnly, {good}, DownloadOutcome::Started},
        {"signed by an unknown key",
         releaseOnly,
         {test::SignatureLine(stranger.sign(installer))},
         DownloadOutcome::BadSignature},
        {"signature of another file",
         releaseOnly,
         {test::SignatureLine(release.sign(installer + "x"))},
         DownloadOutcome::BadSignature},
        {"truncated signature", releaseOnly, {good.left(60) + "\n"}, std::nullopt},
        {"no signature", releaseOnly, {}, std::nullopt},
        {"two keys, the second one signs", twoKeys, {good}, DownloadOutcome::Started},
    };
    // nullopt cases end at the check, so they also prove download() refuses to start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client.setTrustedKeys(c.trusted);
        // Without this, a Started case's installer would still sit in the data folder and fail the
        // next failing case's emptiness check.
        QFile::remove(client.installerPath()); // what a good case before started
        const qsizetype requestsBefore = server.requests().size();
        const std::optional<DownloadOutcome> outcome = checkAndDownload(
            test::InfoFile("1.240", installer, c.signatureLines), test::Send(installer));
        EXPECT_EQ(outcome, c.outcome);
        // The marker is removed after a start so later cases can require it to be absent.
        if (c.outcome == DownloadOutcome::Started) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker()); }, 10000));
            EXPECT_EQ(dataFiles(), QStringList{InstallerFileName()});
            QFile::remove(marker());
            continue;
        }
        EXPECT_FALSE(QFile::exists(marker()));
        EXPECT_TRUE(dataFiles().isEmpty()) << dataFiles().join(u' ').toStdString();
        if (!c.outcome) {
            // The check did not say Newer, so the only request added is the one for update.ini.
            EXPECT_EQ(server.requests().size(), requestsBefore + 1); // update.ini only
        }
    }
}

// No setTrustedKeys call here, so the client keeps whatever keys it was built with.
TEST_F(UpdateClientTest, KeysBuiltIntoTheProgramAreTheDefault) {
    // A client left with the program's own keys refuses what the test's
    // release key signed: no one else's key is trusted.
    UpdateClient plain;
    plain.setServer(server.folderUrl());
    plain.setRunningVersion(QStringLiteral("1.234"));
    plain.setDownloadFolder(dir.path(QStringLiteral("data")));
    plain.setReachabilityProbe([] { return Reachability::Online; });
    const QByteArray installer = test::InstallerScript(marker(), 3000);
    server.serve(QStringLiteral("update.ini"), test::Send(test::InfoFile("1.240", installer)));
    server.serve(InstallerFileName(), test::Send(installer));
    QSignalSpy checked(&plain, &UpdateClient::checkFinished);
    ASSERT_TRUE(plain.check());
    ASSERT_TRUE(checked.wait(15000));
    QSignalSpy done(&plain, &UpdateClient::downloadFinished);
    ASSERT_TRUE(plain.download());
    ASSERT_TRUE(done.wait(15000));
    // The download itself runs but ends BadSignature, and nothing is kept or started.
    EXPECT_EQ(done.first().first().value<DownloadOutcome>(), DownloadOutcome::BadSignature);
    EXPECT_TRUE(dataFiles().isEmpty());
    EXPECT_FALSE(QFile::exists(marker()));
}

TEST_F(UpdateClientTest, EarlierInstallerIsReplacedOrReportedWhenItCannotGo) {
    const QByteArray installer = test::InstallerScript(marker(), 2500);
    // Something at the final name that cannot be removed stops the download.
    dir.write(QStringLiteral("data/") + InstallerFileName() + QStringLiteral("/keep"), "x");
    EXPECT_EQ(download(test::Send(installer), installer), DownloadOutcome::CannotDelete);
    // CannotDelete comes before the installer is requested.
    EXPECT_EQ(server.requests().size(), 1); // the information file only

    // With the directory gone, a plain old file at the name is overwritten and the new installer
    // starts.
    ASSERT_TRUE(QDir(client.installerPath()).removeRecursively());
    dir.write(QStringLiteral("data/") + InstallerFileName(), "old installer");
    EXPECT_EQ(download(test::Send(installer), installer), DownloadOutcome::Started);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker()); }, 10000));
    EXPECT_EQ(test::TempDir::read(client.installerPath()), installer);
}

TEST_F(UpdateClientTest, CancelledDownloadLeavesNothing) {
    const QByteArray installer = test::InstallerScript(marker(), 3000);
    server.serve(QStringLiteral("update.ini"), test::Send(test::InfoFile("1.240", installer)));
    server.serve(InstallerFileName(), test::Send(installer));
    ASSERT_EQ(check(), UpdateVerdict::Newer);
    QSignalSpy spy(&client, &UpdateClient::downloadFinished);
    ASSERT_TRUE(client.download());
    // A second download() while one runs returns false.
    EXPECT_FALSE(client.download());
    client.cancelDownload();
    // Cancelled may already have been emitted inside cancelDownload, so the count is checked
    // before any wait.
    ASSERT_TRUE(spy.size() == 1 || spy.wait(15000));
    EXPECT_EQ(spy.first().first().value<DownloadOutcome>(), DownloadOutcome::Cancelled);
    EXPECT_TRUE(dataFiles().isEmpty());
    EXPECT_FALSE(QFile::exists(marker()));
}

TEST(UpdateInstaller, DistributionInstallsLieBelowUsr) {
    EXPECT_TRUE(IsDistributionInstall(QStringLiteral("/usr/bin/zarnex")));
    EXPECT_TRUE(IsDistributionInstall(QStringLiteral("/usr/lib/zarnex/zarnex")));
    // /usr/local is excluded even though it lies below /usr.
    EXPECT_FALSE(IsDistributionInstall(QStringLiteral("/usr/local/bin/zarnex")));
    // The path begins with /usr but climbs out through .., so it does not count.
    EXPECT_FALSE(IsDistributionInstall(QStringLiteral("/usr/../home/u/zarnex")));
    EXPECT_FALSE(IsDistributionInstall(QStringLiteral("/home/u/.local/bin/zarnex")));
    EXPECT_FALSE(IsDistributionInstall(QStringLiteral("/opt/zarnex/bin/zarnex")));
}

} // namespace
} // namespace zarnex
