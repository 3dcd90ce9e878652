/*
 * Builds MP3 files with hand-made ID3v2.3 and 2.4 tags, adding ID3v1 tags where a case needs them.
 * Each file is read three ways: by ReadId3v2Mp3Tags straight from the bytes, by ReadTagLibTags
 * through TagLib, and by ReadAudioTags from the written file. The builders follow the ID3v2
 * layout: a ten-byte tag header, then frames of a four-character id, a size and two flag bytes,
 * then padding. Each case states whether the own reader accepts the file. TagLib's title must
 * match every case, and ReadAudioTags must equal TagLib's tags field by field.
 */
#include "facts/audio_tags.h"
#include "facts/tag_plan.h"
#include "facts/taglib_tags.h"
#include "facts_test_util.h"
#include "support/audio_files.h"

#include <taglib/tfilestream.h>

#include <QFile>

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>

namespace zarnex::test {
namespace {

// Seven bits per byte, with the high bit always clear and the most significant group first. For
// example, 200 gives 00 00 01 48, since 200 >> 7 is 1 and 200 & 0x7F is 0x48.
QByteArray Syncsafe(quint32 n) {
    const char bytes[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F),
                           char(n & 0x7F)};
    return QByteArray(bytes, 4);
}

// The plain four-byte size used by ID3v2.3 frames.
QByteArray BigEndian(quint32 n) {
    const char bytes[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return QByteArray(bytes, 4);
}

// A frame of an ID3v2.3 (plain size) or 2.4 tag (syncsafe size).
QByteArray Frame(int version, const char* id, const QByteArray& body,
                 QByteArray flags = QByteArray(2, '\0')) {
    // Ten header bytes come before the body: the id, the body size in the version's form, and the
    // two flag bytes.
    return id + (version == 4 ? Syncsafe(quint32(body.size())) : BigEndian(quint32(body.size()))) +
           flags + body;
}

// A tag of the frames, some padding after them.
QByteArray Tag(int version, const QByteArray& frames, char flags = 0,
               const QByteArray& extended = {}) {
    // The 32 zero bytes of padding count toward the header size. An extended header, when given,
    // comes before the frames and is counted too.
    const QByteArray body = extended + frames + QByteArray(32, '\0');
    // The header is ID3, the major version, revision 0, the flag byte (0x40 marks an extended
    // header), and then the syncsafe size of everything after the header.
    return "ID3" + QByteArray(1, char(version)) + '\0' + flags + Syncsafe(quint32(body.size())) +
           body;
}

// A 2.3 tag in unsynchronised form: a zero byte after each 0xFF.
QByteArray Unsynchronised23(const QByteArray& frames) {
    QByteArray body = frames + QByteArray(32, '\0');
    // Every 0xFF gains a following zero byte, and the header size counts these stuffed bytes. Flag
    // 0x80 marks the whole tag as unsynchronised, so a reader must drop those zeros again to get
    // the text back.
    body.replace(QByteArray("\xFF", 1), QByteArray("\xFF\0", 2));
    return "ID3" + QByteArray("\x03\x00\x80", 3) + Syncsafe(quint32(body.size())) + body;
}

// The bytes of a literal, zero bytes inside it included.
template <std::size_t N> QByteArray Bytes(const char (&text)[N]) {
    // N counts the literal's terminating zero, which is left off; zero bytes inside the literal
    // are kept.
    return QByteArray(text, N - 1);
}
// Text frame bodies: the encoding byte, then the text.
template <std::size_t N> QByteArray Latin1(const char (&text)[N]) {
    // Encoding byte 0 is Latin-1; the 3 below is UTF-8, and 1 with a byte order mark is UTF-16.
    return '\0' + Bytes(text);
}
template <std::size_t N> QByteArray Utf8(const char (&text)[N]) {
    return '\x03' + Bytes(text);
}
QByteArray Utf16(const QString& text) {
    // The mark FF FE, then the QString's 16-bit units, with no terminator.
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

struct Case {
    const char* name;
    QByteArray file;
    QString title; // as both readers must give it
    bool ours;     // read without TagLib
};

// Each file read by ReadAudioTags gives what TagLib gives for it; the common
// MP3s are read by our own reader, the others still by TagLib.
TEST(ReadAudioTags, Id3v2TagsReadAsTagLibReadsThem) {
    // ID3v1 values appended after the audio in some cases, to fill fields that the ID3v2 tag
    // leaves empty.
    const Id3v1Texts v1{"V1 Title", "V1 Band", "V1 Album", "1999", "v1 comment", 5, 17};
    const QByteArray v23Utf16 = Frame(3, "TIT2", '\x01' + Utf16(QStringLiteral("Grüße"))) +
                                Frame(3, "TPE1", '\x01' + Utf16(QStringLiteral("Bänd"))) +
                                Frame(3, "TYER", Latin1("2001")) +
                                Frame(3, "TCON", Latin1("(13)")) +
                                Frame(3, "TRCK", Latin1("3/12")) + Frame(3, "TPOS", Latin1("1/2")) +
                                Frame(3, "TPE2", '\x01' + Utf16(QStringLiteral("Various")));
    // A UTF-8 title beyond the BMP, a full recording date, and a track total in a TXXX frame whose
    // description and value are split by a zero byte.
    const QByteArray v24Utf8 = Frame(4, "TIT2", Utf8("K\xC3\xB6ln \xF0\x9F\x98\x80")) +
                               Frame(4, "TPE1", Utf8("Band")) + Frame(4, "TALB", Utf8("Live")) +
                               Frame(4, "TDRC", Utf8("2009-05-01T10:00")) +
                               Frame(4, "TCON", Utf8("Rock")) + Frame(4, "TRCK", Utf8("7")) +
                               Frame(4, "TCOM", Utf8("Someone")) +
                               Frame(4, "TXXX",
                                     Utf8("TRACKTOTAL\0"
                                          "9"));
    // A COMM body is the encoding byte, a three-letter language, a zero-ended description, and
    // then the text. The first comment has the description about, the second has none.
    const QByteArray comments = Frame(3, "COMM", Bytes("\0engabout\0described")) +
                                Frame(3, "COMM", Bytes("\0eng\0plain")) +
                                Frame(3, "TIT2", Latin1("Notes"));
    const QByteArray onlyDescribed = Frame(4, "COMM",
                                           Bytes("\x03"
                                                 "engabout\0described")) +
                                     Frame(4, "TIT2", Utf8("Described"));
    // An attached picture of 6000 bytes that pushes the tag past 4 KiB.
    const QByteArray picture =
        Frame(4, "APIC", Bytes("\0image/png\0\x03\0") + QByteArray(6000, '\x89'));
    // 190 letters plus a ten-character ending make exactly 200 characters, some of them outside
    // ASCII.
    const QString title200 = QString(190, u'x') + QStringLiteral("ÄÖÜ-end200");

    // The own reader declines the last three cases: a 2.3 frame flagged as compressed, a track
    // number after a blank, and a tag cut by 20 bytes. That cut removes only padding of its 32, so
    // TagLib still reads the whole title frame, but the header size runs past the end of the file.
    const Case cases[] = {
        {"2.3 in UTF-16, numeric genre, disc and album artist", Tag(3, v23Utf16) + MpegFrames(),
         QStringLiteral("Grüße"), true},
        {"2.4 in UTF-8 beyond the BMP, composer and TXXX track total",
         Tag(4, v24Utf8) + MpegFrames(), QStringLiteral("Köln 😀"), true},
        {"Latin-1",
         Tag(3, Frame(3, "TIT2", Latin1("Caf\xE9")) + Frame(3, "TALB", Latin1("A"))) + MpegFrames(),
         QStringLiteral("Café"), true},
        {"2.3 unsynchronised as a whole",
         Unsynchronised23(Frame(3, "TIT2", Latin1("\xFF\xE9t\xFF")) +
                          Frame(3, "TPE1", Latin1("x"))) +
             MpegFrames(),
         QStringLiteral("ÿétÿ"), true},
        {"2.4 unsynchronised frame",
         Tag(4, Frame(4, "TIT2", Latin1("\xFF\0\xE9t"), QByteArray("\0\x02", 2))) + MpegFrames(),
         QStringLiteral("ÿét"), true},
        {"2.4 extended header",
         Tag(4, Frame(4, "TIT2", Latin1("Extended")), 0x40, Syncsafe(6) + QByteArray("\x01\0", 2)) +
             MpegFrames(),
         QStringLiteral("Extended"), true},
        {"several values in one frame, genres by number and name",
         Tag(4, Frame(4, "TIT2", Utf8("One\0Two")) + Frame(4, "TCON", Utf8("13\0Rock\0(14)")) +
                    Frame(4, "TPE2", Utf8("A\0B"))) +
             MpegFrames(),
         QStringLiteral("One Two"), true},
        {"the comment without description first", Tag(3, comments) + MpegFrames(),
         QStringLiteral("Notes"), true},
        {"only a described comment", Tag(4, onlyDescribed) + MpegFrames(),
         QStringLiteral("Described"), true},
        {"ID3v2 and ID3v1 disagree, gaps filled from ID3v1",
         Tag(4, Frame(4, "TIT2", Utf8("V2 Title")) + Frame(4, "TPE1", Utf8(""))) + MpegFrames() +
             Id3v1(v1),
         QStringLiteral("V2 Title"), true},
        {"duplicate frames, a frame of size 0 ends the frames",
         Tag(3, Frame(3, "TIT2", Latin1("First")) + Frame(3, "TIT2", Latin1("Second")) +
                    Frame(3, "TALB", {}) + Frame(3, "TPE1", Latin1("Unread"))) +
             MpegFrames() + Id3v1(v1),
         QStringLiteral("First"), true},
        {"200-character title in a tag longer than 4 KiB",
         Tag(4, Frame(4, "TIT2", '\x01' + Utf16(title200)) + picture) + MpegFrames(), title200,
         true},
        {"declined: a compressed title",
         Tag(3, Frame(3, "TIT2", Latin1("x"), QByteArray("\0\x80", 2))) + MpegFrames(), QString(),
         false},
        {"declined: a track number after a blank",
         Tag(4, Frame(4, "TIT2", Utf8("Spaced")) + Frame(4, "TRCK", Utf8(" 4"))) + MpegFrames(),
         QStringLiteral("Spaced"), false},
        {"declined: a tag claiming more bytes than the file holds",
         Tag(4, Frame(4, "TIT2", Utf8("Cut"))).chopped(20), QStringLiteral("Cut"), false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QStringLiteral("song.mp3"), c.file);
        // The whole file as bytes. The tail handed over below is its last kTagPlanTailSize bytes,
        // or all of it when the file is shorter.
        const QByteArrayView file(c.file);
        // Both field sets are read, so the own reader must accept or decline a file the same way
        // whichever set is asked for.
        for (const TagFields fields : {TagFields::Common, TagFields::All}) {
            const std::optional<AudioTags> ours = ReadId3v2Mp3Tags(
                "song.mp3", file, file.last(std::min<qsizetype>(file.size(), kTagPlanTailSize)),
                file.size(), fields);
            EXPECT_EQ(ours.has_value(), c.ours);
            // Opened read-only. TagLib must find a tag in every case, declined or not, and its
            // title is checked against the case.
            TagLib::FileStream stream(QFile::encodeName(path).constData(), true);
            const std::optional<AudioTags> tagLib = ReadTagLibTags(stream, fields);
            ASSERT_TRUE(tagLib);
            EXPECT_EQ(tagLib->title, c.title);
            // The program's entry point must match TagLib on every field, whichever reader it used
            // for this file.
            const AudioTagsResult read = ReadAudioTags(path, TagSource::All, fields);
            EXPECT_FALSE(read.failed);
            ExpectSameTags(read.tags, *tagLib);
        }
    }
}

} // namespace
} // namespace zarnex::test
