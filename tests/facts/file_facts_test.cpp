/*
 * Builds real files of several kinds in a temporary folder, renames each through
 * BuildIndividualName with one FileFacts source, and compares the result with a fixed expected
 * name. The first test covers audio tags, EXIF dates and author, image size, a video, a version
 * resource, digests and change times, and also asks a plain text file for facts it cannot have.
 * The second shows that a raised CancelFlag empties only the SHA-1, and that the same source gives
 * it once the flag is cleared.
 */
#include "facts/file_facts.h"
#include "facts_test_util.h"
#include "media_builders.h"
#include "naming/builders.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zarnex::test {
namespace {

// Only the name template is set and every other option keeps its default; the extension of the
// source file stays on the result, as every expected name shows.
QString Individual(const QString& path, const char16_t* nameTemplate, FactsSource& facts) {
    IndividualOptions options;
    options.newFilename = QString::fromUtf16(nameTemplate);
    return BuildIndividualName(path, 0, 1, options, facts);
}

// The Individual placeholders filled from real files through the program's facts source.
TEST(FileFacts, IndividualPlaceholdersGiveRealValues) {
    // The text file's time below is set in UTC and read back in the same zone, so 2009-02-03
    // 04:05:06 comes out as 090203 on any machine.
    const ScopedTimeZone utc("UTC");
    TempDir dir;
    const QString song =
        dir.write(QStringLiteral("song.mp3"),
                  MpegFrames() + Id3v1({"Song?", "Band", "Record", "1999", "Nice", 7}));
    const QString photo = dir.write(QStringLiteral("photo.jpg"), PictureBytes("JPEG", 40, 30));
    WriteExif(photo, [](Exiv2::ExifData& d) {
        d["Exif.Photo.DateTimeOriginal"] = "2015:07:03 09:05:07";
        d["Exif.Image.Artist"] = "Ann: Lee";
    });
    const QString picture = dir.write(QStringLiteral("picture.png"), PictureBytes("PNG", 31, 17));
    const QString video = dir.path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(QFile::copy(Fixture("video.mp4"), video));
    const QString dll = dir.path(QStringLiteral("library.dll"));
    ASSERT_TRUE(QFile::copy(Fixture("version-pe32.dll"), dll));
    const QString text = dir.write(QStringLiteral("abc.txt"), "abc");
    TempDir::setModified(text, QDateTime(QDate(2009, 2, 3), QTime(4, 5, 6), Qt::UTC));

    struct Case {
        QString path;
        const char16_t* nameTemplate;
        const char16_t* want;
    } const cases[] = {
        {song, u"<ID3_ARTIST> - <ID3_ALBUM> - <ID3_TRACK> - <ID3_TITLE> <ID3_YEAR> <ID3_COMMENT>",
         u"Band - Record - 07 - Song 1999 Nice.mp3"},
        {photo,
         u"<IMG_YEAR>-<IMG_MONTH>-<IMG_DAY> <IMG_HOUR>.<IMG_MINUTE>.<IMG_SECOND> "
         u"<IMG_WIDTH>x<IMG_HEIGHT> <IMG_AUTHOR>",
         u"2015-07-03 09.05.07 40x30 Ann Lee.jpg"},
        {picture, u"<IMG_WIDTH>x<IMG_HEIGHT> <IMG_YR>", u"31x17 99.png"},
        {video,
         u"<MEDIA_YEAR><MEDIA_MONTH><MEDIA_DAY>-<MEDIA_HOUR><MEDIA_MINUTE> "
         u"<VIDEO_WIDTH>x<VIDEO_HEIGHT> <VIDEO_DURATION>",
         u"20101021-1303 64x48 200 ms.mp4"},
        {dll, u"v<VERSION_MAJOR>.<VERSION_MINOR>", u"v1.234.dll"},
        {text, u"<MD5> <SHA1> <CHANGE_YR><CHANGE_MONTH><CHANGE_DAY>",
         u"900150983CD24FB0D6963F7D28E17F72 a9993e364706816aba3e25717850c26c9cd0d89d 090203.txt"},
        {text, u"<VERSION_MAJOR>.<VERSION_MINOR> <MEDIA_YEAR> <VIDEO_WIDTH>|<ID3_TRACK>",
         u"0.000 0 |00.txt"},
    };
    // One source serves all cases. The two abc.txt rows ask it for different facts of the same
    // file, and the last row expects the empty forms (0.000, 0, nothing, 00) for facts a text file
    // lacks.
    FileFacts facts;
    for (const Case& c : cases) {
        // The trace names the template of a failing row.
        SCOPED_TRACE(QString::fromUtf16(c.nameTemplate).toStdString());
        EXPECT_EQ(Individual(c.path, c.nameTemplate, facts), QString::fromUtf16(c.want));
    }
}

TEST(FileFacts, CancelFlagEmptiesOnlyTheSha1) {
    TempDir dir;
    const QString text = dir.write(QStringLiteral("abc.txt"), "abc");
    // The flag is raised before the first call, yet the expected name still carries the MD5 after
    // the bar, and the SHA-1 before it is empty.
    CancelFlag cancel{true};
    FileFacts facts(&cancel);
    EXPECT_EQ(Individual(text, u"<SHA1>|<MD5>", facts),
              QStringLiteral("|900150983CD24FB0D6963F7D28E17F72.txt"));
    // With the flag cleared, the same source gives the full SHA-1, so the empty value from the
    // cancelled read does not stick.
    cancel = false;
    EXPECT_EQ(facts.sha1(text), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

} // namespace
} // namespace zarnex::test
