/*
 * Tests ReadAudioTags across the formats TagLib handles. Each case writes a blank file from
 * prepared bytes and may tag it through TagLib. It then reads the file back with TagSource::All
 * and with TagSource::Id3v1 and compares both results with expected AudioTags. The cases fix the
 * precedence between tags in one file, with ID3v2 or APE winning and ID3v1 filling their gaps, and
 * show how track and total counts are normalised. Files that TagLib cannot open still yield their
 * ID3v1 values, while missing paths, directories and FIFOs report failure.
 */
#include "facts/audio_tags.h"
#include "facts_test_util.h"
#include "support/audio_files.h"

#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace zarnex::test {
namespace {

using Properties = std::initializer_list<std::pair<const char*, const char*>>;

// Each key gets a one-value list decoded as UTF-8, so the non-ASCII cases keep their letters.
TagLib::PropertyMap Map(Properties properties) {
    TagLib::PropertyMap map;
    for (const auto& [key, value] : properties)
        map.insert(key, TagLib::StringList(TagLib::String(value, TagLib::String::UTF8)));
    return map;
}

// Every field set, the track count in the form "3/12".
const Properties kFull = {{"TITLE", "Intro"},         {"ARTIST", "Band"},
                          {"ALBUM", "Live"},          {"COMMENT", "Recorded live"},
                          {"GENRE", "Rock"},          {"DATE", "2009"},
                          {"TRACKNUMBER", "3/12"},    {"DISCNUMBER", "2/2"},
                          {"ALBUMARTIST", "Various"}, {"COMPOSER", "Someone Else"}};
// The same for Vorbis comments, which count the tracks in a field of their own.
const Properties kFullVorbis = {
    {"TITLE", "Intro"},           {"ARTIST", "Band"},          {"ALBUM", "Live"},
    {"COMMENT", "Recorded live"}, {"GENRE", "Rock"},           {"DATE", "2009"},
    {"TRACKNUMBER", "3"},         {"TRACKTOTAL", "12"},        {"DISCNUMBER", "2"},
    {"ALBUMARTIST", "Various"},   {"COMPOSER", "Someone Else"}};

// These are the values the full property sets must read back as. The track has two digits: both
// "3/12" and Vorbis's "3" with TRACKTOTAL "12" become track "03" and total "12", and the disc
// keeps only "2" of "2/2".
AudioTags FullTags() {
    AudioTags t;
    t.title = QStringLiteral("Intro");
    t.artist = QStringLiteral("Band");
    t.album = QStringLiteral("Live");
    t.comment = QStringLiteral("Recorded live");
    t.genre = QStringLiteral("Rock");
    t.year = QStringLiteral("2009");
    t.track = QStringLiteral("03");
    t.totalTracks = QStringLiteral("12");
    t.disc = QStringLiteral("2");
    t.albumArtist = QStringLiteral("Various");
    t.composer = QStringLiteral("Someone Else");
    return t;
}

// Fills the three main fields and a track, which is "00" unless given, and leaves the rest at
// AudioTags defaults.
AudioTags Tags(const char* title, const char* artist, const char* album, const char* track = "00") {
    AudioTags t;
    t.title = QString::fromUtf8(title);
    t.artist = QString::fromUtf8(artist);
    t.album = QString::fromUtf8(album);
    t.track = QString::fromUtf8(track);
    return t;
}

// Reads a fixture's bytes to serve as a case's blank file; a failed open is reported and gives an
// empty array.
QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(ZARNEX_FIXTURES_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Returns the native path from one static buffer, so each call overwrites the previous result and
// the pointer is only good until the next call.
const char* Native(const QString& path) {
    static QByteArray bytes;
    bytes = QFile::encodeName(path);
    return bytes.constData();
}

// ID3v2.4 text frames in UTF-8.
void AddUtf8Frames(TagLib::ID3v2::Tag& tag,
                   std::initializer_list<std::pair<const char*, const char*>> frames) {
    for (const auto& [id, text] : frames) {
        // The tag takes ownership of every frame it is given, so frames are created with new and
        // never deleted here.
        auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF8);
        frame->setText(TagLib::String(text, TagLib::String::UTF8));
        tag.addFrame(frame);
    }
}

// An ID3v2.2 tag written by hand (TagLib writes only 2.3 and 2.4): three-letter
// frame names, three size bytes, Latin-1 texts.
QByteArray Id3v22(std::initializer_list<std::pair<const char*, QByteArray>> frames) {
    QByteArray body;
    for (const auto& [id, text] : frames) {
        // Each frame is the three-letter ID, a three-byte big-endian size that counts the encoding
        // byte, a zero encoding byte and then the text: "Old Frames" gives size 11.
        const int size = int(text.size()) + 1;
        body += QByteArray(id) + char(size >> 16) + char(size >> 8) + char(size) + '\0' + text;
    }
    // 32 zero bytes of padding close the tag.
    body += QByteArray(32, '\0');
    const int n = int(body.size());
    // The header size uses seven bits per byte. In the ID3v2.2 case the body is 17 + 17 + 10 frame
    // bytes plus 32 bytes of padding, which is 76, written as 0, 0, 0, 76.
    const char size[4] = {char((n >> 21) & 0x7F), char((n >> 14) & 0x7F), char((n >> 7) & 0x7F),
                          char(n & 0x7F)};
    // The header is "ID3", major version 2, revision 0, no flags, then the four size bytes.
    return QByteArray("ID3\x02\x00\x00", 6) + QByteArray(size, 4) + body;
}

struct Case {
    const char* name;
    const char* fileName;
    // The bytes the file holds before any tagging.
    QByteArray blank;
    std::function<void(const char* path)> tag; // writes tags through TagLib; may be empty
    AudioTags all;                             // the values from all tags
    AudioTags id3v1;                           // the values from the ID3v1 tag alone
};

TEST(ReadAudioTags, EveryFormatTagLibReads) {
    using namespace TagLib;
    // 190 letters plus "ÄÖÜ-end200" make 200 characters, so the title read back must keep its full
    // length and its non-ASCII end.
    const QString title200 = QString(190, u'x') + QStringLiteral("ÄÖÜ-end200");
    AudioTags long200;
    long200.title = title200;
    long200.artist = QStringLiteral("Band");
    AudioTags utf8 = Tags("Grüße aus Köln — 東京", "Ærøskøbing Ensemble", "Ça va");
    // TRCK "7" reads back padded to "07".
    utf8.track = QStringLiteral("07");
    AudioTags v1Only = Tags("Version One", "Old Band", "Old Album", "05");
    v1Only.genre = QStringLiteral("Rock");
    v1Only.year = QStringLiteral("1999");
    AudioTags v2Wins = Tags("Version Two", "New Band", "Old Album", "05");
    v2Wins.genre = QStringLiteral("Rock"); // from ID3v1: ID3v2 names none
    v2Wins.year = QStringLiteral("1999");
    AudioTags apeFirst = Tags("From APE", "APE Band", "Old Album", "05");
    apeFirst.genre = QStringLiteral("Rock");
    apeFirst.year = QStringLiteral("1999");
    // The APE tag names an album artist, a field that ID3v1 does not have.
    apeFirst.albumArtist = QStringLiteral("APE Various");
    // ID3v2's title "Wave" wins over INFO's "Info Title", and INFO still supplies the artist.
    AudioTags wav = Tags("Wave", "Info Band", "");
    AudioTags v22 = Tags("Old Frames", "Early Band", "", "04");
    // TRK "4/9" splits into track "04" and total "9".
    v22.totalTracks = QStringLiteral("9");
    // The ID3v1 texts are title, artist, album, year and an empty comment, then track 5 and genre
    // 17, which the expectations read back as "05" and "Rock".
    const Id3v1Texts old{"Version One", "Old Band", "Old Album", "1999", "", 5, 17};
    Id3v1Texts inFooter = old;
    // Written right after "APE", the ID3v1 "TAG" and this title's first letters spell "APETAGEX".
    inFooter.title = "EX of APETAGEX";
    AudioTags v1InFooter = v1Only;
    v1InFooter.title = QStringLiteral("EX of APETAGEX");
    const AudioTags none;

    const Case cases[] = {
        {"ID3v2.3 only", "v23.mp3", MpegFrames(),
         [](const char* p) {
             MPEG::File f(p);
             f.ID3v2Tag(true)->setProperties(Map(kFull));
             f.save(MPEG::File::ID3v2, File::StripOthers, ID3v2::v3);
         },
         FullTags(), none},
        {"ID3v2.4 in UTF-8 only", "v24.mp3", MpegFrames(),
         [](const char* p) {
             MPEG::File f(p);
             AddUtf8Frames(*f.ID3v2Tag(true), {{"TIT2", "Grüße aus Köln — 東京"},
                                               {"TPE1", "Ærøskøbing Ensemble"},
                                               {"TALB", "Ça va"},
                                               {"TRCK", "7"}});
             f.save(MPEG::File::ID3v2, File::StripOthers, ID3v2::v4);
         },
         utf8, none},
        {"ID3v2.2", "v22.mp3",
         Id3v22({{"TT2", "Old Frames"}, {"TP1", "Early Band"}, {"TRK", "4/9"}}) + MpegFrames(),
         nullptr, v22, none},
        {"ID3v2 and ID3v1 disagree: ID3v2 wins, its gaps filled from ID3v1", "both.mp3",
         MpegFrames() + Id3v1(old),
         [](const char* p) {
             MPEG::File f(p);
             f.ID3v2Tag(true)->setProperties(
                 Map({{"TITLE", "Version Two"}, {"ARTIST", "New Band"}}));
             f.save(MPEG::File::ID3v2, File::StripNone, ID3v2::v4);
         },
         v2Wins, v1Only},
        {"APE before ID3v1", "ape.mp3", MpegFrames() + Id3v1(old),
         [](const char* p) {
             MPEG::File f(p);
             f.APETag(true)->setProperties(Map(
                 {{"TITLE", "From APE"}, {"ARTIST", "APE Band"}, {"ALBUMARTIST", "APE Various"}}));
             f.save(MPEG::File::APE, File::StripNone);
         },
         apeFirst, v1Only},
        {"200-character title", "long.mp3", MpegFrames(),
         [&](const char* p) {
             MPEG::File f(p);
             AddUtf8Frames(*f.ID3v2Tag(true), {{"TPE1", "Band"}});
             f.ID3v2Tag()->setTitle(TagLib::String(title200.toStdWString()));
             f.save(MPEG::File::ID3v2, File::StripOthers, ID3v2::v4);
         },
         long200, none},
        {"FLAC", "song.flac", BlankFlac(),
         [](const char* p) {
             FLAC::File f(p);
             f.xiphComment(true)->setProperties(Map(kFullVorbis));
             f.save();
         },
         FullTags(), none},
        {"Ogg Vorbis", "song.ogg", BlankOggVorbis(),
         [](const char* p) {
             Ogg::Vorbis::File f(p);
             f.tag()->setProperties(Map(kFullVorbis));
             f.save();
         },
         FullTags(), none},
        {"Opus", "song.opus", BlankOpus(),
         [](const char* p) {
             Ogg::Opus::File f(p);
             f.tag()->setProperties(Map(kFullVorbis));
             f.save();
         },
         FullTags(), none},
        {"M4A", "song.m4a", Fixture("audio-only.m4a"),
         [](const char* p) {
             MP4::File f(p);
             f.tag()->setProperties(Map(kFull));
             f.save();
         },
         FullTags(), none},
        {"WAV: ID3v2 chunk first, RIFF INFO fills in", "song.wav", BlankWav(),
         [](const char* p) {
             RIFF::WAV::File f(p);
             f.ID3v2Tag()->setTitle("Wave");
             f.InfoTag()->setTitle("Info Title");
             f.InfoTag()->setArtist("Info Band");
             f.save(RIFF::WAV::File::AllTags);
         },
         wav, none},
        // One frame header and nothing TagLib trusts up to the ID3v1 tag at the end.
        {"a lone frame header", "lone.mp3",
         QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(200000, '\0') + Id3v1(old), nullptr, v1Only,
         v1Only},
        // An APE footer's "APETAGEX" ending where an ID3v1 tag would begin hides it from TagLib.
        {"TAG inside APETAGEX", "apetagex.mp3", MpegFrames() + "APE" + Id3v1(inFooter), nullptr,
         none, v1InFooter},
        // A type TagLib does not know by the name is known by its first bytes.
        {"MP3 under another name", "song.bin", MpegFrames(),
         [](const char* p) {
             MPEG::File f(p);
             f.ID3v2Tag(true)->setProperties(Map(kFull));
             f.save(MPEG::File::ID3v2, File::StripOthers, ID3v2::v4);
         },
         FullTags(), none},
        // What TagLib cannot read at all keeps the ID3v1 values, as before.
        {"text with an ID3v1 trailer", "notes.txt", QByteArray("plain text\n") + Id3v1(old),
         nullptr, v1Only, v1Only},
        {"a picture", "photo.jpg", QByteArray("\xFF\xD8\xFF\xE0 no tags here", 19), nullptr, none,
         none},
        {"FLAC that is none", "broken.flac", QByteArray(300, '\x7F'), nullptr, none, none},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QString::fromUtf8(c.fileName), c.blank);
        // Cases without a writer are read exactly as their blank bytes.
        if (c.tag)
            c.tag(Native(path));
        // The seeds of the tag reading fuzz target are these files.
        if (const QString seeds = qEnvironmentVariable("ZARNEX_TAG_SEEDS"); !seeds.isEmpty())
            QFile::copy(path, seeds + u'/' + QString::fromUtf8(c.fileName));
        // Both reads must succeed even for files with no tags at all, such as the picture and the
        // broken FLAC.
        const AudioTagsResult all = ReadAudioTags(path, TagSource::All);
        EXPECT_FALSE(all.failed);
        ExpectSameTags(all.tags, c.all);
        const AudioTagsResult v1 = ReadAudioTags(path, TagSource::Id3v1);
        EXPECT_FALSE(v1.failed);
        ExpectSameTags(v1.tags, c.id3v1);
    }
}

TEST(ReadAudioTags, MissingFilesFailForEverySource) {
    TempDir dir;
    const BadInputs bad(dir);
    // Each source reports the failure, and the tags returned with it are defaults.
    for (TagSource source : {TagSource::All, TagSource::Id3v1}) {
        for (const QString& path : {bad.missing, bad.folder, bad.fifo}) {
            const AudioTagsResult r = ReadAudioTags(path, source);
            EXPECT_TRUE(r.failed);
            ExpectSameTags(r.tags, AudioTags());
        }
    }
}

} // namespace
} // namespace zarnex::test
