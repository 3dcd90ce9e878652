/*
 * Checks that ReadAudioTags, asked for TagSource::Id3v1, takes its six text values from a file's
 * 128-byte ID3v1 trailer and sets failed when an ID3v2 header at the start is cut off or claims
 * more bytes than the file holds. Each file is written into a TempDir from raw bytes: Id3v2Header
 * and Syncsafe build the ten-byte ID3v2 header, Id3v1 from media_builders builds the trailer, and
 * MpegFrames stands in for audio. Tags builds the expected values and ExpectTags compares every
 * field plus the failed flag. Tables of cases run under SCOPED_TRACE so a failure names its case.
 */
#include "facts/audio_tags.h"
#include "facts/id3_tag.h"
#include "facts_test_util.h"
#include "media_builders.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zarnex::test {
namespace {

using V1 = Id3v1Texts;

// A header with the given size bytes; flags 0x10 announce a footer (version 4).
QByteArray Id3v2Header(QByteArray sizeBytes, char version = 3, char flags = 0) {
    // Layout: "ID3", major version, a zero revision byte, the flags byte, then the four size
    // bytes, ten bytes in all.
    return QByteArray("ID3") + version + '\0' + flags + sizeBytes;
}

QByteArray Syncsafe(quint32 n) {
    // Each byte keeps seven bits with its top bit clear, so at most 2^28 - 1 fits; for example,
    // 129 gives 00 00 01 01.
    const char bytes[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F),
                           char(n & 0x7F)};
    return QByteArray(bytes, 4);
}

// An ID3v2.3 tag with one title frame, padded to its declared size.
QByteArray Id3v2WithTitle(const QByteArray& title) {
    // Frame id, a big-endian size with only its low byte set, two zero flag bytes and a zero
    // encoding byte before the text; the size counts that encoding byte, so titles must stay under
    // 255 bytes.
    QByteArray frame =
        "TIT2" + QByteArray("\0\0\0", 3) + char(title.size() + 1) + QByteArray("\0\0\0", 3) + title;
    const int size = 64;
    // The padding needs the frame to fit in 64 bytes; "Other title" makes a 22-byte frame.
    return Id3v2Header(Syncsafe(size)) + frame + QByteArray(size - frame.size(), '\0');
}

struct Case {
    const char* name;
    QByteArray contents;
    AudioTags tags;
    bool failed;
};

AudioTags Tags(const char* title, const char* artist, const char* album, const char* year,
               const char* comment, const char* track) {
    AudioTags t;
    t.title = QString::fromUtf8(title);
    t.artist = QString::fromUtf8(artist);
    t.album = QString::fromUtf8(album);
    t.year = QString::fromUtf8(year);
    t.comment = QString::fromUtf8(comment);
    t.track = QString::fromUtf8(track);
    return t;
}

void ExpectTags(const AudioTagsResult& r, const AudioTags& want, bool failed) {
    EXPECT_EQ(r.failed, failed);
    EXPECT_EQ(r.tags.title, want.title);
    EXPECT_EQ(r.tags.artist, want.artist);
    EXPECT_EQ(r.tags.album, want.album);
    EXPECT_EQ(r.tags.year, want.year);
    EXPECT_EQ(r.tags.comment, want.comment);
    EXPECT_EQ(r.tags.track, want.track);
}

TEST(ReadAudioTags, TagLayoutsAndHeaders) {
    const V1 song{"Song", "Band", "Record", "1999", "Thirty characters of comment!!", -1};
    V1 song11 = song;
    song11.comment = "Short comment";
    song11.track = 7;
    V1 zeroTrack = song11;
    zeroTrack.track = 0;
    // A missing track (-1) and a track byte of 0 both read as "00", and 7 reads as "07": track
    // numbers get at least two digits.
    const AudioTags v10 =
        Tags("Song", "Band", "Record", "1999", "Thirty characters of comment!!", "00");
    const AudioTags v11 = Tags("Song", "Band", "Record", "1999", "Short comment", "07");
    const AudioTags none;
    const QByteArray v2 = Id3v2WithTitle("Other title");

    // Boundary numbers: header 10 + size 128 ends exactly at the 138-byte file end, while 129 goes
    // one byte past it. The version-4 footer adds 10 more, so 118 fits and 119 does not. The bytes
    // 10 00 00 00, read as syncsafe, give 2^25, far past the end; a size byte with its top bit set
    // makes the header unrecognised, so the trailer is still read.
    const Case cases[] = {
        {"ID3v1.0", MpegFrames() + Id3v1(song), v10, false},
        {"ID3v1.1 track byte", MpegFrames() + Id3v1(song11), v11, false},
        {"track byte 0", MpegFrames() + Id3v1(zeroTrack),
         Tags("Song", "Band", "Record", "1999", "Short comment", "00"), false},
        {"ID3v2 and ID3v1: the v1 values", v2 + MpegFrames() + Id3v1(song11), v11, false},
        {"ID3v2 only", v2 + MpegFrames(), none, false},
        {"no MP3 but a TAG trailer", QByteArray("plain text\n") + Id3v1(song11), v11, false},
        {"empty file", QByteArray(), none, false},
        {"shorter than a tag", QByteArray("TAG") + QByteArray(60, 'a'), none, false},
        // A failed read gives the values of a file without tag, even with a TAG trailer.
        {"truncated ID3v2 header", QByteArray("ID3\x03\x00", 5), none, true},
        {"ID3v2 claims 2^28 - 1 bytes", Id3v2Header(Syncsafe(0x0FFFFFFF)) + Id3v1(song11), none,
         true},
        {"ID3v2 size 2^28 as a plain number",
         Id3v2Header(QByteArray("\x10\0\0\0", 4)) + MpegFrames() + Id3v1(song11), none, true},
        {"ID3v2 size one past the end", Id3v2Header(Syncsafe(129)) + Id3v1(song11), none, true},
        {"ID3v2 size up to the end", Id3v2Header(Syncsafe(128)) + Id3v1(song11), v11, false},
        {"ID3v2.4 footer counts", Id3v2Header(Syncsafe(118), 4, 0x10) + Id3v1(song11), v11, false},
        {"ID3v2.4 footer past the end", Id3v2Header(Syncsafe(119), 4, 0x10) + Id3v1(song11), none,
         true},
        {"size bytes with the top bit are no header",
         Id3v2Header(QByteArray("\x80\0\0\0", 4)) + Id3v1(song11), v11, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTags(
            ReadAudioTags(dir.write(QStringLiteral("song.mp3"), c.contents), TagSource::Id3v1),
            c.tags, c.failed);
    }
}

// Windows-1252 bytes become Unicode, blanks and zero-byte padding are trimmed, and characters such
// as '/', ':' and '?' stay.
TEST(ReadAudioTags, TextsAreDecodedAndTrimmedNotCleaned) {
    V1 v;
    v.title = "AC/DC: Live?";
    v.artist = QByteArray("  \t Padded ", 11) + QByteArray(4, '\0'); // blanks and zero bytes
    v.album = "Caf\xE9 \x80 \x93quoted\x94";                         // Windows-1252 bytes
    v.year = "    ";
    v.comment = QByteArray("kept\0left over", 14); // bytes after a zero byte are padding
    v.track = 123;
    TempDir dir;
    const AudioTagsResult r = ReadAudioTags(
        dir.write(QStringLiteral("x.mp3"), MpegFrames() + Id3v1(v)), TagSource::Id3v1);
    ExpectTags(
        r, Tags("AC/DC: Live?", "Padded", "Caf\u00E9 \u20AC \u201Cquoted\u201D", "", "kept", "123"),
        false);
}

TEST(ReadAudioTags, TagAtTheEndOfAHugeSparseFile) {
    TempDir dir;
    const QString path = dir.write(QStringLiteral("big.mp3"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = (qint64(5) << 30) + 3; // beyond 32-bit offsets
    // The file is grown without writing data, and the tag then goes into its last 128 bytes so
    // that it ends exactly at size.
    ASSERT_TRUE(file.resize(size - kId3v1TagSize));
    ASSERT_TRUE(file.seek(size - kId3v1TagSize));
    file.write(Id3v1({"Far", "Away", "", "", "", 2}));
    file.close();
    ExpectTags(ReadAudioTags(path, TagSource::Id3v1), Tags("Far", "Away", "", "", "", "02"), false);
}

TEST(ReadAudioTags, FilesWithoutContentFail) {
    TempDir dir;
    const BadInputs bad(dir);
    for (const QString& path : {bad.missing, bad.folder, bad.fifo})
        ExpectTags(ReadAudioTags(path, TagSource::Id3v1), AudioTags(), true);

    // The unreadable case needs a process without root rights, since root reads files whatever
    // their permission bits say.
    const WithoutPrivileges user(dir.path());
    if (!user.possible())
        GTEST_SKIP() << "cannot drop root rights to test a file without read permission";
    ExpectTags(ReadAudioTags(bad.unreadable, TagSource::Id3v1), AudioTags(), true);
}

} // namespace
} // namespace zarnex::test
