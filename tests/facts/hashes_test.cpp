#include "facts/hashes.h"
#include "facts_test_util.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace zarnex::test {
namespace {

QByteArray Pattern(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qint64 i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x);
    }
    return bytes;
}

// One read for both digests gives exactly what the two reads give.
void ExpectBothAsSingles(const QString& path) {
    const FileDigests both = FileMd5AndSha1Hex(path);
    EXPECT_EQ(both.md5, FileMd5Hex(path));
    EXPECT_EQ(both.sha1, FileSha1Hex(path));
}

TEST(FileHashes, KnownDigestsAndUpperVersusLowerCase) {
    TempDir dir;
    const QString abc = dir.write(QStringLiteral("abc.txt"), "abc");
    EXPECT_EQ(FileMd5Hex(abc), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(FileSha1Hex(abc), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));

    const QString empty = dir.write(QStringLiteral("empty"));
    EXPECT_EQ(FileMd5Hex(empty), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(FileSha1Hex(empty), QString());
    ExpectBothAsSingles(abc);
    ExpectBothAsSingles(empty);
}

TEST(FileHashes, SizesAroundTheBlockBoundaries) {
    TempDir dir;
    for (const qint64 size : {qint64(1), qint64(65535), qint64(65536), qint64(65537),
                              qint64(1 << 20), qint64((1 << 20) + 1), qint64(3 << 20) + 5}) {
        SCOPED_TRACE(size);
        const QByteArray content = Pattern(size);
        const QString path = dir.write(QStringLiteral("data.bin"), content);
        EXPECT_EQ(
            FileMd5Hex(path),
            QString::fromLatin1(
                QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex().toUpper()));
        EXPECT_EQ(FileSha1Hex(path),
                  QString::fromLatin1(
                      QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex()));
        ExpectBothAsSingles(path);
    }
}

// What md5sum or sha1sum says of the file.
QString SystemDigest(const char* tool, const QString& path) {
    QProcess p;
    p.start(QString::fromLatin1(tool), {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("(%1 failed)").arg(QString::fromLatin1(tool));
    return QString::fromLatin1(p.readAllStandardOutput().split(' ').value(0));
}

// Large files go through the reading thread and a second one: the digests are
// the system tools' for files empty, below, at and past the blocks the two
// threads share, and longer than the ring of blocks between them.
TEST(FileHashes, BothDigestsFromOneReadMatchTheSystemTools) {
    TempDir dir;
    constexpr qint64 kMiB = 1 << 20;
    for (const qint64 size :
         {qint64(0), qint64(1), 2 * kMiB - 1, 2 * kMiB, 2 * kMiB + 1, 9 * kMiB + 12345}) {
        SCOPED_TRACE(size);
        const QString path = dir.write(QStringLiteral("data.bin"), Pattern(size));
        const FileDigests both = FileMd5AndSha1Hex(path);
        EXPECT_EQ(both.md5, SystemDigest("md5sum", path).toUpper());
        // SHA-1 of an empty file is no value.
        EXPECT_EQ(both.sha1, size == 0 ? QString() : SystemDigest("sha1sum", path));
    }
    // A stop asked for before the read gives neither digest, large or small.
    CancelFlag cancel{true};
    const FileDigests stopped = FileMd5AndSha1Hex(dir.path(QStringLiteral("data.bin")), &cancel);
    EXPECT_EQ(stopped.md5, QString());
    EXPECT_EQ(stopped.sha1, QString());
}

TEST(FileHashes, CancelStopsOnlySha1) {
    TempDir dir;
    const QString path = dir.write(QStringLiteral("data.bin"), Pattern(200000));
    CancelFlag cancel{true};
    EXPECT_EQ(FileSha1Hex(path, &cancel), QString());
    EXPECT_EQ(FileMd5Hex(path).size(), 32);
    EXPECT_EQ(FileMd5AndSha1Hex(path, &cancel).md5, QString()); // half a digest is none
    cancel = false;
    EXPECT_EQ(FileSha1Hex(path, &cancel).size(), 40);
}

// Files of the kernel's sysfs report a size of one page but deliver only their
// few bytes: a file that ends before the size seen at opening.
TEST(FileHashes, FileEndingBeforeItsSizeHasNoSha1) {
    const QString path = QStringLiteral("/sys/devices/system/cpu/online");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 64)
        GTEST_SKIP() << "no sysfs file that reports more bytes than it holds";
    const QByteArray content = file.readAll();
    ASSERT_LT(content.size(), file.size());
    EXPECT_EQ(FileSha1Hex(path), QString());
    EXPECT_EQ(FileMd5Hex(path),
              QString::fromLatin1(
                  QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex().toUpper()));
    ExpectBothAsSingles(path);
}

TEST(FileHashes, UnreadableFilesGiveEmptyTexts) {
    TempDir dir;
    const BadInputs bad(dir);
    for (const QString& path : {bad.missing, bad.folder, bad.fifo}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(FileMd5Hex(path), QString());
        EXPECT_EQ(FileSha1Hex(path), QString());
        ExpectBothAsSingles(path);
    }
    const WithoutPrivileges user(dir.path());
    if (!user.possible())
        GTEST_SKIP() << "cannot drop root rights to test a file without read permission";
    EXPECT_EQ(FileMd5Hex(bad.unreadable), QString());
    EXPECT_EQ(FileSha1Hex(bad.unreadable), QString());
}

} // namespace
} // namespace zarnex::test
