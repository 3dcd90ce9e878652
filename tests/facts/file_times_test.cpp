/*
 * Checks the readers of a file's change and creation times against files whose times the test sets
 * itself. Each single reader, ReadChangeTime or ReadCreationTime, is compared with the matching
 * member of ReadFileTimes, so the separate and the combined reads must agree. The cases cover zone
 * rules chosen by date, birth times a file system may lack, missing or empty paths, seconds too
 * large to convert and symbolic links. Missing entries and unconvertible times give
 * Timestamp::zero().
 */
#include "facts/file_times.h"
#include "naming/naming_test_util.h"
#include "support/temp_dir.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarnex;
using zarnex::test::ScopedTimeZone;
using zarnex::test::TempDir;

namespace {
// Builds a UTC instant; the Berlin test reads it back as local clock fields.
QDateTime Utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}
} // namespace

TEST(FileTimes, ChangeTimeUsesTheZoneRulesOfItsOwnDate) {
    // With Berlin as the zone, each instant is shifted by the offset in force on its own date. For
    // example, 12:00 UTC on 3 July becomes 14:00, 11:05 UTC on 31 December becomes 12:05, and the
    // last second of 1969 in UTC lands in 1970 local time.
    ScopedTimeZone berlin("Europe/Berlin");
    TempDir dir;
    struct Case {
        QDateTime written;
        Timestamp expected;
    } cases[] = {
        {Utc(2015, 7, 3, 12, 0, 0, 250), {2015, 7, 3, 14, 0, 0, 250}},      // summer time, +2
        {Utc(2015, 12, 31, 11, 5, 7, 999), {2015, 12, 31, 12, 5, 7, 999}},  // winter time, +1
        {Utc(1969, 12, 31, 23, 59, 59, 500), {1970, 1, 1, 0, 59, 59, 500}}, // before the epoch
    };
    for (const auto& c : cases) {
        // The same name is written anew for each case, then its modification time is set with the
        // milliseconds kept.
        const QString file = dir.write(QStringLiteral("f.txt"));
        TempDir::setModified(file, c.written);
        EXPECT_EQ(ReadChangeTime(file), c.expected) << qPrintable(c.written.toString());
        EXPECT_EQ(ReadFileTimes(file).change, c.expected);
    }
}

TEST(FileTimes, CreationTimeIsTheBirthTimeOrZero) {
    TempDir dir;
    const QString file = dir.write(QStringLiteral("new.txt"), "x");
    // Back-dating the change time must not move the birth time.
    TempDir::setModified(file, Utc(2001, 1, 1, 0, 0, 0));
    const Timestamp created = ReadCreationTime(file);
    const Timestamp now = Timestamp::now();
    // Some file systems keep no birth time; those give the zero value.
    if (!created.isZeroDate()) {
        // The file was made during this run, so a real birth time falls in the current year and
        // differs from the change time set back to 2001.
        EXPECT_EQ(created.year, now.year);
        EXPECT_NE(created, ReadChangeTime(file));
    }
    EXPECT_EQ(ReadFileTimes(file).creation, created);
}

TEST(FileTimes, MissingEntriesGiveTheZeroValue) {
    TempDir dir;
    const QString gone = dir.write(QStringLiteral("gone.txt"));
    ASSERT_TRUE(QFile::remove(gone));
    // A removed entry, an empty path, a path under folders that do not exist and a relative name
    // all give zero from each reader.
    const QString paths[] = {gone, QString(), dir.path(QStringLiteral("no/such/dir/x")),
                             QStringLiteral("relative-name-that-does-not-exist")};
    for (const QString& p : paths) {
        EXPECT_EQ(ReadCreationTime(p), Timestamp::zero()) << qPrintable(p);
        EXPECT_EQ(ReadChangeTime(p), Timestamp::zero()) << qPrintable(p);
        const FileTimes both = ReadFileTimes(p);
        EXPECT_EQ(both.creation, Timestamp::zero());
        EXPECT_EQ(both.change, Timestamp::zero());
    }
}

TEST(FileTimes, TimesTooFarOutToConvertGiveTheZeroValue) {
    // tmpfs keeps any seconds it is given; most disk file systems clamp them.
    QTemporaryDir shm(QStringLiteral("/dev/shm/zarnex-XXXXXX"));
    // Without a tmpfs the test is skipped rather than run where the times would be clamped.
    if (!shm.isValid())
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    const QString file = shm.filePath(QStringLiteral("far.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The first two values are far outside any calendar. The third is one second past the largest
    // count whose milliseconds still fit in a qint64, since INT64_MAX / 1000 is about
    // 9'223'372'036'854'775.8.
    const qint64 seconds[] = {qint64(1) << 62, -(qint64(1) << 62), 9'223'372'036'854'776LL};
    for (qint64 s : seconds) {
        struct timespec times[2] = {{time_t(s), 0}, {time_t(s), 0}};
        struct stat st {};
        // Each time is set, then read back with stat. If the stored seconds differ, the file
        // system did not keep the value and the test is skipped.
        if (utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) != 0 ||
            stat(QFile::encodeName(file).constData(), &st) != 0 || st.st_mtime != s)
            GTEST_SKIP() << "the file system does not keep " << s;
        EXPECT_EQ(ReadChangeTime(file), Timestamp::zero()) << s;
        EXPECT_EQ(ReadFileTimes(file).change, Timestamp::zero()) << s;
    }
}

TEST(FileTimes, ASymbolicLinkGivesItsOwnTimes) {
    ScopedTimeZone utc("UTC");
    TempDir dir;
    const QString target = dir.write(QStringLiteral("target.txt"));
    TempDir::setModified(target, Utc(2010, 5, 5, 5, 5, 5));
    const QString link = dir.path(QStringLiteral("link.txt"));
    ASSERT_EQ(0, symlink("target.txt", QFile::encodeName(link).constData()));
    // The link gets 2012 while its target keeps 2010, so the expected value shows that
    // ReadChangeTime reads the link itself and does not follow it.
    TempDir::setModified(link, Utc(2012, 6, 6, 6, 6, 6));
    EXPECT_EQ(ReadChangeTime(link), (Timestamp{2012, 6, 6, 6, 6, 6, 0}));

    // A dangling link is still an entry with times of its own.
    ASSERT_TRUE(QFile::remove(target));
    // Only the year is checked once the target is gone; the read still succeeds on the link alone.
    EXPECT_EQ(ReadChangeTime(link).year, 2012);
}
