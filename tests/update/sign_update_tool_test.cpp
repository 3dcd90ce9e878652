// tools/sign-update.sh as a publisher runs it: the update.ini it prints is
// read by the program's own parser, and its signatures verify with the
// public keys it printed for the build setting.
#include "support/temp_dir.h"
#include "update/installer_signature.h"
#include "update/update_info.h"

#include <QCryptographicHash>
#include <QProcess>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

// exitCode stays -1 when the tool timed out or did not exit normally, for example when a signal
// killed it.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The script is given to sh as an argument, so it needs no execute bit. Standard input is closed
// at once, so a read from it sees end of file rather than waiting.
ToolRun SignUpdate(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("sh"),
               QStringList{QStringLiteral(ZARNEX_SIGN_UPDATE_TOOL)} + arguments);
    tool.closeWriteChannel();
    // After 60 seconds a default ToolRun is returned, with empty output and exit code -1.
    if (!tool.waitForFinished(60000))
        return {};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            tool.readAllStandardOutput(), tool.readAllStandardError()};
}

// The update.ini the tool prints is read back with ParseUpdateInfo, which checks the tool's output
// and the program's parser against each other.
TEST(SignUpdateTool, SignsWithEveryKeyItIsGiven) {
    test::TempDir dir;
    // Names with blanks and quotes, as release folders may have.
    const QString oldKey = dir.path(QStringLiteral("keys/old 'release' key.pem"));
    const QString newKey = dir.path(QStringLiteral("keys/new key.pem"));
    dir.mkdir(QStringLiteral("keys"));
    QList<QByteArray> publicKeys;
    for (const QString& key : {oldKey, newKey}) {
        const ToolRun made = SignUpdate({QStringLiteral("key"), key});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        // A newly made key file must not be readable by group or others.
        EXPECT_EQ(int(QFile(key).permissions() & (QFile::ReadGroup | QFile::ReadOther)), 0);
        const ToolRun shown = SignUpdate({QStringLiteral("public"), key});
        // public must print the same text that key printed when it made the key. That text must
        // decode to exactly kEd25519KeySize bytes.
        EXPECT_EQ(shown.out, made.out);
        publicKeys.append(DecodeBase64Exactly(made.out.trimmed(), kEd25519KeySize));
        ASSERT_EQ(publicKeys.last().size(), kEd25519KeySize) << made.out.toStdString();
    }

    QByteArray installer(5000, '\0');
    // Byte i is i*7 mod 251, so the installer is not one repeated byte. For example, bytes 36 and
    // 37 are 1 and 8.
    for (int i = 0; i < installer.size(); ++i)
        installer[i] = char(i * 7 % 251);
    const QString installerPath = dir.write(QStringLiteral("out/zarnex setup.run"), installer);
    // 1.240 is used here, while the next test shows that 1.24 is refused.
    const ToolRun signedRun = SignUpdate(
        {QStringLiteral("sign"), QStringLiteral("1.240"), installerPath, oldKey, newKey});
    ASSERT_EQ(signedRun.exitCode, 0) << signedRun.err.toStdString();

    const UpdateInfo info = ParseUpdateInfo(signedRun.out);
    EXPECT_EQ(info.status, UpdateInfo::Status::Read);
    EXPECT_EQ(info.netVersion, QStringLiteral("1.240"));
    // The size arrives as text, and it must be the installer's 5000 bytes.
    EXPECT_EQ(info.netVersionSize, QStringLiteral("5000"));
    EXPECT_EQ(info.sha256, QCryptographicHash::hash(installer, QCryptographicHash::Sha256));
    ASSERT_EQ(info.signatures.size(), 2);
    // One line per key, in the order given.
    EXPECT_TRUE(SignedByAnyKey(installer, {info.signatures[0]}, {publicKeys[0]}));
    // Crossing signature and key fails, which shows that each line belongs to its own key.
    EXPECT_FALSE(SignedByAnyKey(installer, {info.signatures[0]}, {publicKeys[1]}));
    EXPECT_TRUE(SignedByAnyKey(installer, {info.signatures[1]}, {publicKeys[1]}));
    // A message one byte longer fails with every signature and every key.
    EXPECT_FALSE(SignedByAnyKey(installer + "x", info.signatures, publicKeys));
}

// Each row is a misuse. The tool must exit non-zero, print nothing on standard output and explain
// itself on standard error.
TEST(SignUpdateTool, RefusesWhatTheProgramWouldNotAccept) {
    test::TempDir dir;
    const QString key = dir.path(QStringLiteral("release.pem"));
    ASSERT_EQ(SignUpdate({QStringLiteral("key"), key}).exitCode, 0);
    // The key's text is kept for the last check, which shows that no refused run, not even the
    // first row's second key on the same file, changed it.
    const QByteArray keyText = test::TempDir::read(key);
    const QString installer = dir.write(QStringLiteral("setup.run"), QByteArray(3000, 'i'));
    // small differs from installer only in size, 2200 bytes against 3000, so its row tests the
    // size alone.
    const QString small = dir.write(QStringLiteral("small.run"), QByteArray(2200, 'i'));
    const QString notAKey = dir.write(QStringLiteral("not-a-key.pem"), "not a key\n");
    const QString sign = QStringLiteral("sign");
    const QString version = QStringLiteral("1.240");
    const struct {
        const char* what;
        QStringList arguments;
    } cases[] = {
        {"existing key file", {QStringLiteral("key"), key}},
        {"no key given", {sign, version, installer}},
        {"not a key", {sign, version, installer, notAKey}},
        {"missing key file", {sign, version, installer, dir.path(QStringLiteral("gone.pem"))}},
        {"installer of 2200 bytes", {sign, version, small, key}},
        {"missing installer", {sign, version, dir.path(QStringLiteral("gone.run")), key}},
        {"version of another form", {sign, QStringLiteral("1.24"), installer, key}},
        {"unknown command", {QStringLiteral("verify"), installer}},
    };
    for (const auto& c : cases) {
        // Failures carry the row's name.
        SCOPED_TRACE(c.what);
        const ToolRun run = SignUpdate(c.arguments);
        EXPECT_NE(run.exitCode, 0);
        // With empty standard output, nothing partial can be mistaken for an update.ini.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    EXPECT_EQ(test::TempDir::read(key), keyText);
}

} // namespace
} // namespace zarnex
