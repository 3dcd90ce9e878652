/*
 * Tests the media-library readers. ReadMediaDate takes the encoded date of files with a video
 * stream and shifts it into the local zone. ReadMediaDates adds the QuickTime creation date as a
 * Timestamp. ReadVideoFacts returns width, height and duration in the library's own wording.
 * Missing, non-media, unreadable and special files give empty or zero values, a MediaLibraryLoader
 * can be given its own places to look, and the last tests cover file names that are not UTF-8,
 * paths longer than PATH_MAX and a process started in the C locale.
 */
#include "facts/media_info.h"

#include "base/native_name.h"
#include "base/path_open.h"
#include "facts/utf8_locale.h"
#include "facts_test_util.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <fcntl.h>
#include <langinfo.h>
#include <string>
#include <unistd.h>

namespace zarnex::test {
namespace {

// This is where the loader test expects a system copy of the library; without it, that part is
// skipped.
const char* const kSystemLibrary = "/usr/lib/x86_64-linux-gnu/libmediainfo.so.0";

DateFields Fields(const char* y, const char* yr, const char* mo, const char* d, const char* h,
                  const char* mi, const char* s) {
    return {QString::fromUtf8(y), QString::fromUtf8(yr), QString::fromUtf8(mo),
            QString::fromUtf8(d), QString::fromUtf8(h),  QString::fromUtf8(mi),
            QString::fromUtf8(s)};
}

TEST(ReadMediaDate, EncodedDateOfVideosOnly) {
    const ScopedTimeZone utc("UTC");
    const DateFields date = Fields("2010", "10", "10", "21", "13", "03", "28");
    // In UTC the fields repeat the encoded 13:03:28; the same fixture read under Berlin further
    // down shows hour 15.
    EXPECT_EQ(ReadMediaDate(Fixture("video.mp4")), date);
    // MKV keeps the date on the container only.
    EXPECT_EQ(ReadMediaDate(Fixture("video.mkv")), date);
    // A dated container without a video stream, and a file that is no media.
    EXPECT_EQ(ReadMediaDate(Fixture("audio-only.m4a")), DateFields::zeros());
    // A shell script is read as no media and gives zeros rather than an error.
    EXPECT_EQ(ReadMediaDate(Fixture("make-fixtures.sh")), DateFields::zeros());

    // This guard is created while the UTC guard is still alive, and the expected hour 15 shows
    // that the later guard decides the zone.
    const ScopedTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(ReadMediaDate(Fixture("video.mp4")).hour, QStringLiteral("15"));
}

// Phone videos carry both dates: the encoded date stays as it was read, and
// the QuickTime creation date comes as the phone's clock showed it.
TEST(ReadMediaDates, EncodedAndQuickTimeCreationDate) {
    const ScopedTimeZone utc("UTC");
    Timestamp recorded{2024, 3, 31, 3, 30, 0, 0};
    // The recorded clock reads 03:30 while its instant is 01:30 UTC, which is a +02:00 offset.
    recorded.instant = QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC).toMSecsSinceEpoch();
    for (const char* name : {"phone.mov", "phone.mp4"}) {
        SCOPED_TRACE(name);
        const MediaDates dates = ReadMediaDates(Fixture(name));
        // The encoded date reads 00:30 in UTC, not the recorded clock, so the two dates are kept
        // as separate values with neither adjusted to the other.
        EXPECT_EQ(dates.encoded, Fields("2024", "24", "03", "31", "00", "30", "00"));
        EXPECT_EQ(dates.recorded, recorded);
        EXPECT_EQ(dates.recorded.instant, recorded.instant);
        // ReadMediaDate must return exactly the encoded part of ReadMediaDates.
        EXPECT_EQ(ReadMediaDate(Fixture(name)), dates.encoded);
    }
    // Without the QuickTime date, and for a file that is no media.
    EXPECT_EQ(ReadMediaDates(Fixture("video.mp4")).recorded, Timestamp::zero());
    EXPECT_EQ(ReadMediaDates(Fixture("make-fixtures.sh")).recorded, Timestamp::zero());
}

TEST(ReadVideoFacts, SizeAndDurationAsTheLibraryWritesThem) {
    for (const char* name : {"video.mp4", "video.mkv"}) {
        SCOPED_TRACE(name);
        const VideoFacts facts = ReadVideoFacts(Fixture(name));
        EXPECT_EQ(facts.width, QStringLiteral("64"));
        EXPECT_EQ(facts.height, QStringLiteral("48"));
        // Duration is compared as the text "200 ms", not as a number, because ReadVideoFacts
        // passes on the library's wording.
        EXPECT_EQ(facts.duration, QStringLiteral("200 ms"));
    }
    const VideoFacts audio = ReadVideoFacts(Fixture("audio-only.m4a"));
    // An audio-only file has no video stream, so all three facts stay empty.
    EXPECT_TRUE(audio.width.isEmpty() && audio.height.isEmpty() && audio.duration.isEmpty());
}

TEST(ReadMediaDate, BadInputsKeepTheEmptyValues) {
    TempDir dir;
    const BadInputs bad(dir);
    const QString empty = dir.write(QStringLiteral("empty.mp4"));
    for (const QString& path : {bad.missing, bad.folder, bad.fifo, empty}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(ReadMediaDate(path), DateFields::zeros());
        const VideoFacts facts = ReadVideoFacts(path);
        EXPECT_TRUE(facts.width.isEmpty() && facts.duration.isEmpty());
    }
    // Denied reading can only be checked without root rights, so this part is skipped where those
    // rights cannot be dropped.
    const WithoutPrivileges user(dir.path());
    if (!user.possible())
        GTEST_SKIP() << "cannot drop root rights to test a file without read permission";
    EXPECT_EQ(ReadMediaDate(bad.unreadable), DateFields::zeros());
}

TEST(MediaLibraryLoader, ALibraryPutInPlaceLaterIsPickedUp) {
    TempDir dir;
    const QString place = dir.path(QStringLiteral("libmediainfo.so.0"));
    // The loader is given one place where nothing exists yet, so api() is null and both readers
    // return empty values instead of failing.
    MediaLibraryLoader loader({place});
    EXPECT_EQ(loader.api(), nullptr);
    EXPECT_EQ(ReadMediaDate(Fixture("video.mp4"), loader), DateFields::zeros());
    EXPECT_EQ(ReadVideoFacts(Fixture("video.mp4"), loader).width, QString());

    if (!QFile::exists(QString::fromUtf8(kSystemLibrary)))
        GTEST_SKIP() << "no system media library at " << kSystemLibrary;
    // Once the system library is linked into that place, the same loader object must find it
    // through api(): a failed load is not remembered.
    ASSERT_TRUE(QFile::link(QString::fromUtf8(kSystemLibrary), place));
    EXPECT_NE(loader.api(), nullptr);
    EXPECT_EQ(ReadVideoFacts(Fixture("video.mp4"), loader).width, QStringLiteral("64"));
}

// The library turns wide paths into bytes through the C library's locale.
// The library takes text and spells it in the locale's encoding, and takes
// no path longer than PATH_MAX: such files reach it through their open descriptor.
TEST(ReadMediaDate, NamesThatAreNotUtf8AndPathsOfAnyLength) {
    TempDir dir;
    const QByteArray video = TempDir::read(Fixture("video.mp4"));
    // A directory chain sized by PATH_MAX makes the file's full path too long to pass by name.
    const QString deep = dir.mkdirDeep(QStringLiteral("deep"), PATH_MAX);
    // The first name holds the byte 0xE9 on its own, which is not valid UTF-8, so it only survives
    // as raw bytes.
    const QByteArray paths[] = {QFile::encodeName(dir.path()) + "/vid\xE9o.mp4",
                                NativePath(deep) + "video.mp4"};
    for (const QByteArray& path : paths) {
        // The trace shows the tail of the path in hex, since neither path prints as text.
        SCOPED_TRACE(path.right(20).toHex().constData());
        // O_EXCL makes the open fail if a file is already there, so each path is written fresh.
        const int fd = OpenAnyPath(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, video.constData(), size_t(video.size())), video.size());
        ::close(fd);
        const ScopedTimeZone utc("UTC");
        // The readers get the path as text made by NameToText and must still reach the same file.
        EXPECT_EQ(ReadMediaDate(NameToText(path)).year, QStringLiteral("2010"));
        EXPECT_EQ(ReadVideoFacts(NameToText(path)).width, QStringLiteral("64"));
    }
}

TEST(EnsureUtf8Locale, NonAsciiVideoPathsOpenEvenFromTheCLocale) {
    // The test changes process-wide state, LC_CTYPE and LC_ALL, so both are saved and restored at
    // the end.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    const bool hadLcAll = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray savedAll = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C"); // the environment offers no UTF-8 locale either
    // Both the current locale and the environment now say C, so EnsureUtf8Locale has no UTF-8
    // setting to inherit.
    std::setlocale(LC_CTYPE, "C");

    EXPECT_TRUE(EnsureUtf8Locale());
    // After the call, the C library's codeset itself must be UTF-8.
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    TempDir dir;
    // The name mixes an accented Latin letter with CJK characters, and the C locale can encode
    // neither.
    const QString path = dir.path(QStringLiteral("vid\u00E9o_\u65E5\u672C.mp4"));
    ASSERT_TRUE(QFile::copy(Fixture("video.mp4"), path));
    {
        const ScopedTimeZone utc("UTC");
        EXPECT_EQ(ReadMediaDate(path).year, QStringLiteral("2010"));
    }
    EXPECT_EQ(ReadVideoFacts(path).width, QStringLiteral("64"));

    // Restores LC_ALL exactly, unsetting it if it was absent before, so later tests see the
    // original environment.
    if (hadLcAll)
        qputenv("LC_ALL", savedAll);
    else
        qunsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, saved.c_str());
}

} // namespace
} // namespace zarnex::test
