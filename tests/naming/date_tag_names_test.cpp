/*
 * Tests for BuildDateName and BuildTagName. A date source or the audio tags fill a template, and
 * the result is wrapped as stem, "_(", filled text, ")", extension, or given as a whole name for
 * tags. FakeFacts supplies values per path and counts reads per family. DiskTimesFacts takes
 * change times from real files in a TempDir. Shown turns an absent result into the no-value text,
 * so each table row compares one string. Each test also checks how often facts are read, which
 * shows that a build reads only the family it needs.
 */
#include "naming/builders.h"
#include "naming_test_util.h"
#include "support/fake_facts.h"
#include "support/temp_dir.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

using namespace zarnex;
using zarnex::test::DiskTimesFacts;
using zarnex::test::FakeFacts;
using zarnex::test::S;
using zarnex::test::ScopedTimeZone;
using zarnex::test::TempDir;

namespace {

// What the tables below expect for a file that gives no value.
QString Shown(const std::optional<QString>& name, const char16_t* none) {
    // An absent optional becomes the given no-value text, while a present name is returned as it
    // is, even when empty, so the two cases stay distinct in the tables.
    return name ? *name : S(none);
}

// Starts from DateFields::zeros() and sets six texts, so yr keeps its zeros() value. The "<YR>"
// expectations below, such as "10" for "2010", therefore come from the builder and not from this
// helper.
DateFields Fields(const char16_t* y, const char16_t* mo, const char16_t* d, const char16_t* h,
                  const char16_t* mi, const char16_t* s) {
    DateFields f = DateFields::zeros();
    f.year = S(y);
    f.month = S(mo);
    f.day = S(d);
    f.hour = S(h);
    f.minute = S(mi);
    f.second = S(s);
    return f;
}

} // namespace

// Change times come from the file on disk and are shown in local time. Placeholder names match in
// any letter case, literal text and unknown placeholders stay as written, and a vanished file
// gives no name.
TEST(BuildDateName, FillsTheTemplateFromTheFileTimeOnDisk) {
    // With the zone pinned, the UTC modification time converts to a known local hour on any test
    // machine.
    ScopedTimeZone berlin("Europe/Berlin");
    TempDir dir;
    const QString photo = dir.write(QStringLiteral("photo.jpg"));
    // 11:00 UTC on the last day of 2015 is 12:00 in Berlin.
    TempDir::setModified(photo, QDateTime(QDate(2015, 12, 31), QTime(11, 0, 7), QTimeZone::utc()));
    // Removed right away, so the path is known but has no time on disk, like a file deleted after
    // it was selected.
    const QString gone = dir.write(QStringLiteral("gone.jpg"));
    ASSERT_TRUE(QFile::remove(gone));

    struct Case {
        QString format;
        QString path;
        QString expected;
    } cases[] = {
        {S(u"<YEAR>-<MONTH>-<DAY> <HOUR>-<MINUTE>"), photo, S(u"photo_(2015-12-31 12-00).jpg")},
        {S(u"<year><month><day>"), photo, S(u"photo_(20151231).jpg")},
        {S(u"Foto <YEAR>"), photo, S(u"photo_(Foto 2015).jpg")},
        {S(u"<YR><Second><sEcOnD>"), photo, S(u"photo_(150707).jpg")},
        {S(u"<YEAR> <DATE>"), photo, S(u"photo_(2015 <DATE>).jpg")},
        // A file deleted after it was selected has no change time.
        {S(u"<YEAR>"), gone, S(u"Kein Datum vorhanden")},
    };
    // One facts object for all rows, so the read counts below add up over the whole table.
    DiskTimesFacts facts;
    DateOptions options;
    options.source = DateSource::Change;
    for (const auto& c : cases) {
        // Only the format changes between rows. Example: "<YR><Second><sEcOnD>" gives 15, 07, 07,
        // which makes "150707".
        options.format = c.format;
        EXPECT_EQ(Shown(BuildDateName(c.path, options, facts), u"Kein Datum vorhanden"), c.expected)
            << qPrintable(c.format);
    }
    // Five rows use photo, and each one reads its change time again. No value is kept between
    // calls.
    EXPECT_EQ(facts.reads(FakeFacts::Change, photo), 5);
    // Every read of the test, the deleted file's included, was of the change family.
    EXPECT_EQ(facts.totalReads(), facts.reads(FakeFacts::Change));
}

// One row per date source and per way a source can yield no date. Each row gets fresh facts, so
// nothing carries over between them.
TEST(BuildDateName, EverySourceAndItsNoDateCases) {
    const QString path = S(u"/m/clip.mp4");
    using Setup = std::function<void(FakeFacts&)>;
    struct Case {
        const char* what;
        DateSource source;
        Setup setup;
        QString expected;
    } cases[] = {
        {"creation", DateSource::Creation,
         [&](FakeFacts& f) { f.set(path).creation = {2009, 1, 2, 3, 4, 5, 6}; },
         S(u"clip_(09-01-02-03-04-05).mp4")},
        {"unreadable creation", DateSource::Creation, [](FakeFacts&) {}, {}},
        {"zero date at another hour",
         DateSource::Creation,
         [&](FakeFacts& f) { f.set(path).creation = {1899, 12, 30, 10, 0, 0, 0}; },
         {}},
        {"capture", DateSource::Capture,
         [&](FakeFacts& f) { f.set(path).capture = Timestamp{2020, 2, 29, 23, 59, 58, 0}; },
         S(u"clip_(20-02-29-23-59-58).mp4")},
        {"capture missing", DateSource::Capture, [](FakeFacts&) {}, {}},
        {"capture read failed",
         DateSource::Capture,
         [&](FakeFacts& f) { f.set(path).capture.reset(); },
         {}},
        {"today", DateSource::Today, [](FakeFacts& f) { f.clock = {2024, 7, 8, 9, 10, 11, 0}; },
         S(u"clip_(24-07-08-09-10-11).mp4")},
        {"media", DateSource::Media,
         [&](FakeFacts& f) {
             // A full media date. The template's yr comes out as "10", taken from the year text
             // "2010".
             f.set(path).media = Fields(u"2010", u"10", u"21", u"15", u"03", u"28");
         },
         S(u"clip_(10-10-21-15-03-28).mp4")},
        // The first text that is no number ends the conversion: later ones stay 0.
        {"media cut short", DateSource::Media,
         [&](FakeFacts& f) {
             // The empty hour text stops conversion, so minute 03 and second 28 are dropped to 00
             // while year, month and day survive.
             f.set(path).media = Fields(u"2010", u"10", u"21", u"", u"03", u"28");
         },
         S(u"clip_(10-10-21-00-00-00).mp4")},
        {"media without month",
         DateSource::Media,
         [&](FakeFacts& f) {
             // A month of 0 makes the whole date invalid, so the no-date text is expected.
             f.set(path).media = Fields(u"2010", u"0", u"21", u"15", u"03", u"28");
         },
         {}},
        {"no media date", DateSource::Media, [](FakeFacts&) {}, {}},
        // A broken container's impossible date is no date.
        {"media month 13",
         DateSource::Media,
         [&](FakeFacts& f) {
             // Every field here is out of range, and the row expects no date instead of any
             // rolled-over value.
             f.set(path).media = Fields(u"2010", u"13", u"45", u"25", u"61", u"99");
         },
         {}},
        {"media hour 25",
         DateSource::Media,
         [&](FakeFacts& f) {
             // Only the hour is out of range, and that alone is enough to give no date.
             f.set(path).media = Fields(u"2010", u"10", u"21", u"25", u"03", u"28");
         },
         {}},
        {"unknown source", DateSource(17), [](FakeFacts&) {}, {}},
    };
    for (const auto& c : cases) {
        FakeFacts facts;
        c.setup(facts);
        DateOptions options;
        options.source = c.source;
        options.format = S(u"<YR>-<MONTH>-<DAY>-<HOUR>-<MINUTE>-<SECOND>");
        // An empty expected field in a row stands for the no-date text, which keeps the table
        // short.
        const QString expected = c.expected.isEmpty() ? S(u"Kein Datum vorhanden") : c.expected;
        EXPECT_EQ(Shown(BuildDateName(path, options, facts), u"Kein Datum vorhanden"), expected)
            << c.what;
        // A build reads at most its own source's family once. The clock and the unknown source may
        // read nothing.
        EXPECT_LE(facts.totalReads(), 1) << c.what;
    }
}

// Audio tags fill a tag template after cleaning. Characters a name may not hold, control
// characters and bracket text are stripped. Empty values leave their separators in place, and no
// usable value at all gives the no-tags text.
TEST(BuildTagName, FillsTheTemplateFromCleanedTagValues) {
    const QString path = S(u"/music/track01.mp3");
    // Builds a read result with the four main tags set. All other tags stay empty and failed stays
    // false.
    auto tags = [](const char16_t* artist, const char16_t* album, const char16_t* track,
                   const char16_t* title) {
        AudioTagsResult r;
        r.tags.artist = S(artist);
        r.tags.album = S(album);
        r.tags.track = S(track);
        r.tags.title = S(title);
        return r;
    };
    TagOptions original;
    // The Original choice puts the old stem directly in front of the tag text, with no separator,
    // as the second row shows.
    original.filename.choice = FilenameChoice::Original;
    TagOptions lower;
    // A lowercase placeholder name still matches, as the "AC/DC: Live?" row shows.
    lower.format = S(u"<id3_title>");
    TagOptions artistTitle;
    artistTitle.format = S(u"<ID3_ARTIST> - <ID3_TITLE>");
    TagOptions allSix;
    // Despite its name, this template uses only three fields: comment, year and track.
    allSix.format = S(u"<ID3_COMMENT>|<ID3_YEAR>|<ID3_TRACK>");

    AudioTagsResult commented = tags(u"", u"", u"07", u"x");
    // The "?" is stripped, so the comment appears as "c".
    commented.tags.comment = S(u"c?");
    commented.tags.year = S(u"1999");
    AudioTagsResult failed = tags(u"Band", u"Live", u"01", u"Intro");
    // A read marked failed gives the no-tags text even though its tags hold values.
    failed.failed = true;
    AudioTagsResult more = tags(u"Band", u"Live", u"03", u"Intro");
    // The slash is stripped, which gives "Various" in both the newFields row and the fallback row.
    more.tags.albumArtist = S(u"Vari/ous");
    more.tags.disc = S(u"2");
    more.tags.genre = S(u"Rock");
    more.tags.composer = S(u"Eno");
    more.tags.totalTracks = S(u"12");
    TagOptions newFields;
    newFields.format = S(u"<ID3_ALBUMARTIST> <ID3_DISC>-<ID3_TRACK> of <ID3_TOTALTRACKS> "
                         u"<ID3_GENRE> <ID3_COMPOSER>");
    TagOptions fallback;
    // A fallback takes its first non-empty member. With more, album artist and disc give "Various
    // - 2". With plain tags, artist and track give "Band - 03".
    fallback.format = S(u"<ID3_ALBUMARTIST|ID3_ARTIST> - <id3_disc|ID3_YEAR|id3_track>");

    struct Case {
        AudioTagsResult read;
        TagOptions options;
        QString expected;
    } cases[] = {
        {tags(u"Band", u"Live", u"01", u"Intro"), TagOptions{}, S(u"Band - Live - 01 - Intro.mp3")},
        {tags(u"Band", u"Live", u"01", u"Intro"), original,
         S(u"track01Band - Live - 01 - Intro.mp3")},
        {tags(u"", u"", u"00", u"Intro"), artistTitle, S(u" - Intro.mp3")},
        {tags(u"", u"", u"00", u"AC/DC: Live?"), lower, S(u"ACDC Live.mp3")},
        // A line feed, an escape sequence, a tab or DEL in a tag never reach a name.
        {tags(u"Ba\nnd", u"\x1b[2JLive", u"0\t1", u"In\x7ftro\r"), TagOptions{},
         S(u"Band - [2JLive - 01 - Intro.mp3")},
        {tags(u"a<ID3_ALBUM>b", u"X", u"00", u""), artistTitle, S(u"aID3_ALBUMb - .mp3")},
        {commented, allSix, S(u"c|1999|07.mp3")},
        {tags(u"", u"", u"05", u""), TagOptions{}, S(u"Keine Tags vorhanden")},
        // Texts made only of characters no name may hold are no value.
        {tags(u"?", u"", u"05", u"/:"), TagOptions{}, S(u"Keine Tags vorhanden")},
        {failed, TagOptions{}, S(u"Keine Tags vorhanden")},
        {more, newFields, S(u"Various 2-03 of 12 Rock Eno.mp3")},
        {more, fallback, S(u"Various - 2.mp3")},
        {tags(u"Band", u"Live", u"03", u"Intro"), fallback, S(u"Band - 03.mp3")},
    };
    // A fresh FakeFacts per row, so the count of one read below belongs to that build alone.
    for (const auto& c : cases) {
        FakeFacts facts;
        facts.set(path).audio = c.read;
        EXPECT_EQ(Shown(BuildTagName(path, c.options, facts), u"Keine Tags vorhanden"), c.expected)
            << qPrintable(c.options.format);
        // Audio tags are read exactly once per build.
        EXPECT_EQ(facts.totalReads(), 1);
    }
    // The tag source of the options is the one read.
    FakeFacts facts;
    // The tag source in the options is passed on to the reader. Default options ask for
    // TagSource::All.
    TagOptions v1;
    v1.source = TagSource::Id3v1;
    BuildTagName(path, v1, facts);
    EXPECT_EQ(facts.lastTagSource, TagSource::Id3v1);
    BuildTagName(path, TagOptions{}, facts);
    EXPECT_EQ(facts.lastTagSource, TagSource::All);
}
