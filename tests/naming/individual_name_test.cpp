/*
 * Tests for individual names. Placeholder templates are filled from per-family facts, and
 * fallbacks written "<A|B>" take their first non-empty member. The optional replace, convert and
 * remove steps run in that fixed order. The file also covers IndividualTemplateAccepted, which
 * refuses bad templates, and DatePlaceholder, which maps a date source and part to a placeholder
 * name. RichFacts gives kPath a distinct value in every family, so each expected text shows which
 * field produced it. FakeFacts counts reads per family, which lets the tests prove that only the
 * families a template names are read. The last test feeds hostile paths and out-of-range options
 * and only requires the builders to return.
 */
#include "naming/builders.h"
#include "naming/name_rules.h"
#include "naming/placeholders.h"
#include "naming_test_util.h"
#include "support/fake_facts.h"
#include "support/temp_dir.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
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

// This path gives the folder "Fotos", the stem "IMG_0001" and the extension "JPG". The extension
// is appended to every individual name, so expected texts end in ".JPG".
const QString kPath = QStringLiteral("/home/u/Fotos/IMG_0001.JPG");

// Sets only the template and leaves every other option at its default.
IndividualOptions WithTemplate(const QString& t) {
    IndividualOptions o;
    o.newFilename = t;
    return o;
}

// Distinct values for every family of kPath.
FakeFacts RichFacts() {
    // Values are set only for kPath. Any other path asked of these facts has none, which the
    // missing-value test relies on.
    FakeFacts f;
    FakeFacts::Values& v = f.set(kPath);
    v.creation = {2009, 1, 2, 3, 4, 5, 0};
    v.change = {2011, 6, 7, 8, 9, 10, 0};
    v.image.readable = true;
    v.image.captureTime = {2012, 11, 12, 13, 14, 15, 0};
    v.image.width = S(u"4000");
    v.image.height = S(u"3000");
    v.image.author = S(u"Ann");
    // The seven texts are read as year, yr, month, day, hour, minute and second. That is why
    // MEDIA_YR and MEDIA_MONTH both give "10" and MEDIA_DAY gives "21".
    v.media = {S(u"2010"), S(u"10"), S(u"10"), S(u"21"), S(u"15"), S(u"03"), S(u"28")};
    // The positions are artist, album, track, title, comment, year, album artist, disc, genre,
    // composer and total tracks, matching the ID3 rows of the table below.
    v.audio.tags = {S(u"Band"),    S(u"Live"), S(u"07"),      S(u"Intro"), S(u"Nice"), S(u"1999"),
                    S(u"Various"), S(u"2"),    S(u"Ambient"), S(u"Eno"),   S(u"12")};
    v.video = {S(u"1920"), S(u"1080"), S(u"1 min 5 s")};
    v.md5 = S(u"D41D8CD98F00B204E9800998ECF8427E");
    v.sha1 = S(u"da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // The table expects VERSION_MAJOR "2" and VERSION_MINOR "1003" from these four numbers.
    v.version = {2, 10, 0, 3};
    // The fake clock supplies every CURRENT_ placeholder, so "today" is fixed.
    f.clock = {2024, 12, 24, 18, 30, 0, 0};
    return f;
}

} // namespace

// Index 3 of 150 files gives FILENUMBER "004". The number is index + 1, zero-padded to the digit
// count of count, and 150 has three digits.
TEST(IndividualPlaceholders, EachPlaceholderGivesItsOwnValue) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"<FILENAME>", u"IMG_0001"},
        {u"<FILEEXT>", u"JPG"},
        {u"<FILENUMBER>", u"004"},
        {u"<FOLDERNAME>", u"Fotos"},
        {u"<MD5>", u"D41D8CD98F00B204E9800998ECF8427E"},
        {u"<SHA1>", u"da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {u"<VERSION_MAJOR>", u"2"},
        {u"<VERSION_MINOR>", u"1003"},
        {u"<CREATION_YEAR>", u"2009"},
        {u"<CREATION_YR>", u"09"},
        {u"<CREATION_MONTH>", u"01"},
        {u"<CREATION_DAY>", u"02"},
        {u"<CREATION_HOUR>", u"03"},
        {u"<CREATION_MINUTE>", u"04"},
        {u"<CREATION_SECOND>", u"05"},
        {u"<CHANGE_YEAR>", u"2011"},
        {u"<CHANGE_YR>", u"11"},
        {u"<CHANGE_MONTH>", u"06"},
        {u"<CHANGE_DAY>", u"07"},
        {u"<CHANGE_HOUR>", u"08"},
        {u"<CHANGE_MINUTE>", u"09"},
        {u"<CHANGE_SECOND>", u"10"},
        {u"<IMG_YEAR>", u"2012"},
        {u"<IMG_YR>", u"12"},
        {u"<IMG_MONTH>", u"11"},
        {u"<IMG_DAY>", u"12"},
        {u"<IMG_HOUR>", u"13"},
        {u"<IMG_MINUTE>", u"14"},
        {u"<IMG_SECOND>", u"15"},
        {u"<CURRENT_YEAR>", u"2024"},
        {u"<CURRENT_YR>", u"24"},
        {u"<CURRENT_MONTH>", u"12"},
        {u"<CURRENT_DAY>", u"24"},
        {u"<CURRENT_HOUR>", u"18"},
        {u"<CURRENT_MINUTE>", u"30"},
        {u"<CURRENT_SECOND>", u"00"},
        {u"<MEDIA_YEAR>", u"2010"},
        {u"<MEDIA_YR>", u"10"},
        {u"<MEDIA_MONTH>", u"10"},
        {u"<MEDIA_DAY>", u"21"},
        {u"<MEDIA_HOUR>", u"15"},
        {u"<MEDIA_MINUTE>", u"03"},
        {u"<MEDIA_SECOND>", u"28"},
        {u"<ID3_ARTIST>", u"Band"},
        {u"<ID3_ALBUM>", u"Live"},
        {u"<ID3_TRACK>", u"07"},
        {u"<ID3_TITLE>", u"Intro"},
        {u"<ID3_COMMENT>", u"Nice"},
        {u"<ID3_YEAR>", u"1999"},
        {u"<IMG_WIDTH>", u"4000"},
        {u"<IMG_HEIGHT>", u"3000"},
        {u"<IMG_AUTHOR>", u"Ann"},
        {u"<VIDEO_WIDTH>", u"1920"},
        {u"<VIDEO_HEIGHT>", u"1080"},
        {u"<VIDEO_DURATION>", u"1 min 5 s"},
        {u"<ID3_ALBUMARTIST>", u"Various"},
        {u"<ID3_DISC>", u"2"},
        {u"<ID3_GENRE>", u"Ambient"},
        {u"<ID3_COMPOSER>", u"Eno"},
        {u"<ID3_TOTALTRACKS>", u"12"},
    };
    // The table and the cases agree name for name and in order.
    const QStringList& names = IndividualPlaceholderNames();
    // IndividualPlaceholderNames must list exactly the placeholders of this table, so adding a
    // placeholder means adding a row here.
    ASSERT_EQ(names.size(), qsizetype(std::size(cases)));
    // The set size equals the list size only if no name appears twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString name = S(cases[i].first);
        // Also pins the order of the list.
        EXPECT_EQ(names[qsizetype(i)], name);
        // Fresh facts per placeholder, so no value can come from an earlier row.
        FakeFacts facts = RichFacts();
        // Upper, lower and mixed case give the same text.
        for (const QString& written :
             {name, AsciiLower(name), ApplyCaseRule(CaseRule::StartUpper, name)}) {
            // The same text must come out for the upper, lower and StartUpper spelling.
            EXPECT_EQ(BuildIndividualName(kPath, 3, 150, WithTemplate(written), facts),
                      S(cases[i].second) + S(u".JPG"))
                << qPrintable(written);
        }
    }
}

// A template reads a family only if it names one of its placeholders, and then exactly once, even
// when it names several of them or the same one twice. The file placeholders read no facts.
// Near-miss spellings and names outside brackets read nothing.
TEST(IndividualPlaceholders, OnlyTheFamiliesTheTemplateNamesAreRead) {
    using F = FakeFacts;
    struct Case {
        const char16_t* text;
        std::vector<F::Family> read;
    } cases[] = {
        {u"<FILENAME>", {}},
        {u"<FILENAME> <FILENUMBER> <FOLDERNAME> <fileext>", {}},
        {u"<MD5>", {F::Md5}},
        {u"<sha1><SHA1>", {F::Sha1}},
        {u"<VERSION_MINOR>", {F::Version}},
        {u"<creation_day>", {F::Creation}},
        {u"<CHANGE_SECOND>", {F::Change}},
        {u"<IMG_AUTHOR>", {F::Image}},
        {u"<IMG_YR>", {F::Image}},
        {u"<CURRENT_HOUR>", {F::Now}},
        {u"<MEDIA_DAY>", {F::Media}},
        {u"<ID3_TRACK>", {F::Audio}},
        {u"<VIDEO_DURATION>", {F::Video}},
        {u"<MD5> <CHANGE_YEAR> <ID3_TITLE> <MD5>", {F::Md5, F::Change, F::Audio}},
        {u"<ID3_TOTALTRACKS>", {F::Audio}},
        // The names of a fallback are read without brackets of their own.
        {u"<id3_albumartist|Id3_Artist>", {F::Audio}},
        {u"<MD5|SHA1|VIDEO_WIDTH>", {F::Md5, F::Sha1, F::Video}},
        {u"<MD5 > <md 5> <SHA-1> md5", {}},
    };
    // Fresh facts per row, so each family count starts at zero.
    for (const auto& c : cases) {
        FakeFacts facts = RichFacts();
        BuildIndividualName(kPath, 0, 1, WithTemplate(S(c.text)), facts);
        // Checks every family, so an extra read of an unnamed family fails as surely as a missing
        // one.
        for (int f = 0; f < FakeFacts::kFamilies; ++f) {
            const bool expected =
                std::find(c.read.begin(), c.read.end(), F::Family(f)) != c.read.end();
            EXPECT_EQ(facts.reads(F::Family(f)), expected ? 1 : 0)
                << qPrintable(QString::fromUtf16(c.text)) << " family " << f;
        }
    }
    // The image reader is asked for the sizes only when they are named.
    FakeFacts facts = RichFacts();
    // Only the height is asked of the image reader, because only it is named.
    BuildIndividualName(kPath, 0, 1, WithTemplate(S(u"<img_height>")), facts);
    EXPECT_FALSE(facts.lastWantWidth);
    EXPECT_TRUE(facts.lastWantHeight);
    // All members of a fallback are read, even though VIDEO_WIDTH already has a value. Still, only
    // the width is asked of the image reader.
    BuildIndividualName(kPath, 0, 1, WithTemplate(S(u"<VIDEO_WIDTH|IMG_WIDTH>")), facts);
    EXPECT_TRUE(facts.lastWantWidth);
    EXPECT_FALSE(facts.lastWantHeight);
    // Individual names always come from every tag of the file.
    EXPECT_EQ(facts.lastTagSource, TagSource::All);
}

// A fallback gives its first non-empty member, or empty when all are empty. Malformed bars, such
// as an empty member, an unknown name or an unclosed bracket, leave the text as written.
TEST(IndividualPlaceholders, AFallbackTakesTheFirstValueThatIsNotEmpty) {
    FakeFacts facts = RichFacts();
    FakeFacts::Values& v = facts.set(kPath);
    v.audio.tags.composer.clear();
    v.audio.tags.disc.clear();
    // An unreadable image makes the IMG dates empty. A readable image without a capture time gives
    // the zero date instead, as the missing-value test shows.
    v.image.readable = false; // the IMG dates are empty
    v.image.author.clear();
    // In the nested row, the inner placeholder is filled and the outer text is not scanned again,
    // which leaves "<ID3_ALBUM|Band>".
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"<ID3_ALBUMARTIST|ID3_ARTIST>", u"Various"},
        {u"<ID3_COMPOSER|ID3_ARTIST>", u"Band"},
        {u"<id3_composer|Id3_Disc|ID3_TITLE|ID3_ARTIST>", u"Intro"},
        {u"<ID3_DISC|FILENUMBER>", u"004"},
        {u"<IMG_YEAR|CREATION_YEAR>-<IMG_AUTHOR|ID3_COMPOSER>.", u"2009-."},
        {u"<ID3_COMPOSER|ID3_DISC>", u""},
        // Not a fallback: left as written.
        {u"<ID3_DISC|>", u"<ID3_DISC|>"},
        {u"<ID3_DISC||ID3_ARTIST>", u"<ID3_DISC||ID3_ARTIST>"},
        {u"<ID3_DISC|NOPE>", u"<ID3_DISC|NOPE>"},
        {u"<ID3_ALBUM|ID3_ARTIST", u"<ID3_ALBUM|ID3_ARTIST"},
        {u"<ID3_ALBUM|<ID3_ARTIST>>", u"<ID3_ALBUM|Band>"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(BuildIndividualName(kPath, 3, 150, WithTemplate(S(text)), facts),
                  S(expected) + S(u".JPG"))
            << qPrintable(QString::fromUtf16(text));
    }
    // The replacement text takes fallbacks as well.
    IndividualOptions o;
    // The template is turned off, so the name comes only from the original stem through the
    // replace step.
    o.newOn = false;
    o.replaceOn = true;
    o.replaceOld = S(u"IMG");
    // Disc was cleared above, so the fallback gives the album, and "IMG" in "IMG_0001" becomes
    // "Live".
    o.replaceNew = S(u"<ID3_DISC|ID3_ALBUM>");
    EXPECT_EQ(BuildIndividualName(kPath, 0, 1, o, facts), S(u"Live_0001.JPG"));
}

// Placeholders in the replacement text are not read at all while replace is off, not even when a
// template is off too.
TEST(IndividualPlaceholders, TheReplacementTextCountsOnlyWhileReplaceIsOn) {
    FakeFacts facts = RichFacts();
    IndividualOptions o;
    o.newOn = false;
    o.replaceNew = S(u"<MD5>");
    o.replaceOld = S(u"IMG");
    BuildIndividualName(kPath, 0, 1, o, facts);
    // Replace is off, so MD5 is never read.
    EXPECT_EQ(facts.reads(FakeFacts::Md5), 0);
    o.replaceOn = true;
    EXPECT_EQ(BuildIndividualName(kPath, 0, 1, o, facts),
              S(u"D41D8CD98F00B204E9800998ECF8427E_0001.JPG"));
    // With replace on, the replacement is filled, which costs exactly one MD5 read.
    EXPECT_EQ(facts.reads(FakeFacts::Md5), 1);
}

// File placeholders come from the path alone. The extension is what follows the last dot of the
// file name, and a leading dot starts one. A folder dot is never an extension. Unknown
// placeholders stay as written, and values are never expanded again.
TEST(BuildIndividualName, FileFamilyEdgeCases) {
    FakeFacts facts;
    struct Case {
        QString path;
        qint64 index, count;
        QString text, expected;
    } cases[] = {
        {S(u"/d/a.txt"), 0, 1, S(u"<FILENAME>"), S(u"a.txt")},
        {S(u"/d/a.txt"), 8, 9, S(u"<FILENUMBER>"), S(u"9.txt")},
        {S(u"/d/a.txt"), 0, 10, S(u"<FILENUMBER>"), S(u"01.txt")},
        {S(u"/d/a.txt"), 99, 100, S(u"<FILENUMBER>"), S(u"100.txt")},
        {S(u"/d/a.txt"), 0, 100, S(u"<FILENUMBER>"), S(u"001.txt")},
        {S(u"/a.txt"), 0, 1, S(u"[<FOLDERNAME>]"), S(u"[].txt")},
        {S(u"/x/y:z/a.txt"), 0, 1, S(u"<FOLDERNAME>"), S(u"y:z.txt")},
        {S(u"/d/.htaccess"), 0, 1, S(u"[<FILENAME>|<FILEEXT>]"), S(u"[|htaccess].htaccess")},
        {S(u"/d/archive.tar.gz"), 0, 1, S(u"<FILENAME>+<FILEEXT>"), S(u"archive.tar+gz.gz")},
        {S(u"/d/name."), 0, 1, S(u"<FILENAME>(<FILEEXT>)"), S(u"name().")},
        {S(u"/d.x/f"), 0, 1, S(u"<FILENAME>|<FILEEXT>"), S(u"f|")},
        {S(u"/d/a.txt"), 0, 1, S(u""), S(u".txt")},
        {S(u"/d/a.txt"), 0, 1, S(u"<NOPE> <b"), S(u"<NOPE> <b.txt")},
        // A name that looks like a placeholder is never taken for one.
        {S(u"/d/<MD5>.txt"), 0, 1, S(u"<FILENAME>"), S(u"<MD5>.txt")},
        {S(u"/<FILENAME>/f"), 0, 1, S(u"<FOLDERNAME><FILENAME>"), S(u"<FILENAME>f")},
        {S(u"/d/a.txt"), 0, 1, S(u"<<FILENAME>>"), S(u"<a>.txt")},
    };
    // One shared empty facts object is enough, since file placeholders read no facts.
    for (const auto& c : cases)
        EXPECT_EQ(BuildIndividualName(c.path, c.index, c.count, WithTemplate(c.text), facts),
                  c.expected)
            << qPrintable(c.path) << " " << qPrintable(c.text);
}

// Missing values fall back to fixed texts. Creation and change use the zero date 1899-12-30, media
// fields become 0, and the track becomes "00". The version becomes 0 and 000, while image, hashes
// and video stay empty.
TEST(BuildIndividualName, MissingValuesGiveTheirDocumentedText) {
    // /d/f.bin is a plain file: no times, no tags, no image, no media. Each
    // name follows one of a file with every value, as in a preview: nothing
    // of that file may stay behind in the next name.
    FakeFacts facts = RichFacts();
    const QString path = S(u"/d/f.bin");
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"<CREATION_YEAR>-<CREATION_YR>-<CHANGE_MONTH>-<CHANGE_DAY>", u"1899-99-12-30"},
        {u"<IMG_YEAR>|<IMG_WIDTH>|<IMG_AUTHOR>", u"||"},
        {u"<MEDIA_YEAR>-<MEDIA_SECOND>", u"0-0"},
        {u"<ID3_ARTIST>|<ID3_TRACK>", u"|00"},
        {u"<VERSION_MAJOR>.<VERSION_MINOR>", u"0.000"},
        {u"<MD5><SHA1><VIDEO_WIDTH>", u""},
    };
    // The rich name is built first and must differ, which proves the value shown next comes from
    // the plain file and not from a leftover.
    for (const auto& [text, expected] : cases) {
        EXPECT_NE(BuildIndividualName(kPath, 0, 2, WithTemplate(S(text)), facts),
                  S(expected) + S(u".JPG"));
        // f.bin has no values in facts, so every family comes out missing.
        EXPECT_EQ(BuildIndividualName(path, 1, 2, WithTemplate(S(text)), facts),
                  S(expected) + S(u".bin"))
            << qPrintable(QString::fromUtf16(text));
    }

    // A readable image without capture time gives the zero date.
    facts.set(path).image.readable = true;
    // The width is kept as the text given, "0".
    facts.set(path).image.width = S(u"0");
    EXPECT_EQ(
        BuildIndividualName(path, 0, 1, WithTemplate(S(u"<IMG_YEAR> <IMG_YR> <IMG_WIDTH>")), facts),
        S(u"1899 99 0.bin"));
}

// File times on disk are shown in the local offset of their own date. 12:00 UTC in July, at
// +02:00, gives hour 14. 12:00 UTC in January, at +01:00, gives hour 13.
TEST(BuildIndividualName, DatesOfRealFilesAreLocalTimeOfTheirDate) {
    ScopedTimeZone berlin("Europe/Berlin");
    TempDir dir;
    const QString summer = dir.write(QStringLiteral("summer.txt"));
    const QString winter = dir.write(QStringLiteral("winter.txt"));
    TempDir::setModified(summer, QDateTime(QDate(2009, 7, 1), QTime(12, 0), QTimeZone::utc()));
    TempDir::setModified(winter, QDateTime(QDate(2009, 1, 1), QTime(12, 0), QTimeZone::utc()));
    DiskTimesFacts facts;
    const IndividualOptions o = WithTemplate(S(u"<CHANGE_YR><CHANGE_MONTH>-<CHANGE_HOUR>"));
    EXPECT_EQ(BuildIndividualName(summer, 0, 2, o, facts), S(u"0907-14.txt"));
    EXPECT_EQ(BuildIndividualName(winter, 1, 2, o, facts), S(u"0901-13.txt"));
}

TEST(BuildIndividualName, ReplaceConvertAndRemoveSteps) {
    using Change = std::function<void(IndividualOptions&)>;
    // A count of 0 replaces every occurrence, and any other count replaces only that occurrence. A
    // case-insensitive search over all occurrences folds Unicode letters, but one for a single
    // occurrence folds only A to Z.
    auto replace = [](const char16_t* old, const char16_t* repl, int count, bool cs, bool ext) {
        return Change([=](IndividualOptions& o) {
            o.replaceOn = true;
            o.replaceOld = S(old);
            o.replaceNew = S(repl);
            o.replaceCount = count;
            o.replaceCaseSensitive = cs;
            o.replaceExtension = ext;
        });
    };
    // The case rules change only ASCII letters, so "Ä", "ü" and "ä" stay as they are in every row.
    auto convert = [](CaseRule rule, ConvertTarget target) {
        return Change([=](IndividualOptions& o) {
            o.convertOn = true;
            o.convertOption = rule;
            o.convertApply = target;
        });
    };
    // A null pointer leaves a position limit off. "from N" drops the Nth character and everything
    // after it. "to N" drops everything before the Nth character. Positions count code points, so
    // a surrogate pair is one character.
    auto remove = [](const char16_t* chars, bool cs, bool ext, const char16_t* from,
                     const char16_t* to) {
        return Change([=](IndividualOptions& o) {
            o.removeOn = true;
            o.removeChars = S(chars);
            o.removeCaseSensitive = cs;
            o.removeExtension = ext;
            o.removeFrom = from != nullptr;
            o.removeFromNumber = from ? S(from) : QString();
            o.removeTo = to != nullptr;
            o.removeToNumber = to ? S(to) : QString();
        });
    };
    // Example for "from 9 to 3" on "abcdefghijkl": "from 9" removes "ijkl" and "to 3" removes
    // "ab", which leaves "cdefgh". Non-numbers and values too large for a number disable their
    // limit.
    struct Case {
        const char* what;
        QString name;
        Change change;
        QString expected;
    } cases[] = {
        {"all, unicode case", S(u"Äpfel ärger.txt"), replace(u"ä", u"ae", 0, false, false),
         S(u"aepfel aerger.txt")},
        {"occurrence folds A-Z only", S(u"Äpfel ärger.txt"), replace(u"ä", u"ae", 1, false, false),
         S(u"Äpfel aerger.txt")},
        {"overlapping occurrence", S(u"aaaa.txt"), replace(u"aa", u"X", 2, false, false),
         S(u"aXa.txt")},
        {"missing occurrence", S(u"abab.txt"), replace(u"ab", u"X", 3, false, false),
         S(u"abab.txt")},
        {"case sensitive", S(u"aAa.txt"), replace(u"A", u"-", 0, true, false), S(u"a-a.txt")},
        {"extension too", S(u"my.file.txt"), replace(u".", u"_", 0, false, true),
         S(u"my_file_txt")},
        {"extension kept", S(u"my.file.txt"), replace(u".", u"_", 0, false, false),
         S(u"my_file.txt")},
        {"placeholder in replacement", S(u"a-b.txt"), replace(u"-", u"<FILEEXT>", 0, false, false),
         S(u"atxtb.txt")},
        {"start upper", S(u"hello world-wide 2nd.txt"),
         convert(CaseRule::StartUpper, ConvertTarget::Name), S(u"Hello World-Wide 2Nd.txt")},
        {"extension only", S(u"hello.TXT"), convert(CaseRule::StartUpper, ConvertTarget::Extension),
         S(u"hello.Txt")},
        {"both, each by itself", S(u"über.äx"),
         convert(CaseRule::AllUpper, ConvertTarget::NameAndExtension), S(u"üBER.äX")},
        {"invert", S(u"Ärger Xy.txt"), convert(CaseRule::Invert, ConvertTarget::Name),
         S(u"ÄRGER xY.txt")},
        {"chars", S(u"a-b_c.t-x_t"), remove(u"-_", false, false, nullptr, nullptr),
         S(u"abc.t-x_t")},
        {"chars from extension", S(u"a-b_c.t-x_t"), remove(u"-_", false, true, nullptr, nullptr),
         S(u"abc.txt")},
        {"chars unicode case", S(u"ÄäAa.txt"), remove(u"ä", false, false, nullptr, nullptr),
         S(u"Aa.txt")},
        {"chars exact", S(u"ÄäAa.txt"), remove(u"ä", true, false, nullptr, nullptr), S(u"ÄAa.txt")},
        {"from 9", S(u"abcdefghijkl.txt"), remove(u"", false, false, u"9", nullptr),
         S(u"abcdefgh.txt")},
        {"to 9", S(u"abcdefghijkl.txt"), remove(u"", false, false, nullptr, u"9"), S(u"ijkl.txt")},
        {"from 9 to 3", S(u"abcdefghijkl.txt"), remove(u"", false, false, u"9", u"3"),
         S(u"cdefgh.txt")},
        {"from 1", S(u"abc.txt"), remove(u"", false, false, u"1", nullptr), S(u".txt")},
        {"from 0", S(u"abc.txt"), remove(u"", false, false, u"0", nullptr), S(u".txt")},
        {"to 1", S(u"abc.txt"), remove(u"", false, false, nullptr, u"1"), S(u"abc.txt")},
        {"to 0", S(u"abc.txt"), remove(u"", false, false, nullptr, u"0"), S(u"abc.txt")},
        {"beyond the end", S(u"abc.txt"), remove(u"", false, false, u"99", u"99"), S(u".txt")},
        {"empty fields", S(u"abc.txt"), remove(u"", false, false, u"", u""), S(u"abc.txt")},
        {"no numbers", S(u"abc.txt"), remove(u"", false, false, u"x1", u"99999999999999999999"),
         S(u"abc.txt")},
        {"surrogate pairs stay whole", S(u"😀😀ab.txt"), remove(u"", false, false, u"2", u"2"),
         S(u".txt")},
        {"surrogate pair cut", S(u"a😀b.txt"), remove(u"", false, false, u"3", nullptr),
         S(u"a😀.txt")},
        {"removing a pair", S(u"a😀b😀.txt"), remove(u"😀", false, false, nullptr, nullptr),
         S(u"ab.txt")},
    };
    // Each row starts from default options and fresh facts, then applies its one change.
    for (const auto& c : cases) {
        IndividualOptions o;
        c.change(o);
        FakeFacts facts;
        EXPECT_EQ(BuildIndividualName(S(u"/d/") + c.name, 0, 1, o, facts), c.expected) << c.what;
    }

    // The three steps run in the order replace, convert, remove.
    IndividualOptions all;
    replace(u"b", u"x-y", 0, false, false)(all);
    convert(CaseRule::AllUpper, ConvertTarget::Name)(all);
    remove(u"-", false, false, nullptr, u"2")(all);
    FakeFacts facts;
    EXPECT_EQ(BuildIndividualName(S(u"/d/abc.txt"), 0, 1, all, facts), S(u"XYC.txt"));
}

// A template is accepted only if every angle bracket closes a known placeholder or a well-formed
// fallback within its own text, and a bar appears only inside a fallback. The template counts only
// while newOn is set, and the replacement only while replaceOn is set.
TEST(IndividualTemplateAccepted, RefusesStrayAngleBrackets) {
    struct Case {
        bool newOn;
        const char16_t* tmpl;
        bool replaceOn;
        const char16_t* replacement;
        bool accepted;
    } cases[] = {
        {true, u"<FILENAME>", false, u"", true},
        {true, u"no placeholder at all", false, u"", true},
        {true, u"", false, u"", true},
        {true, u"<filename>_<Md5>_<media_yr>", false, u"", true},
        {true, u"<ID3_GENRE> <ID3_ALBUMARTIST|ID3_ARTIST>", false, u"", true},
        {true, u"<ID3_MOOD>", false, u"", false},
        {true, u"<ID3_DISC|NOPE>", false, u"", false},
        {true, u"<ID3_DISC|>", false, u"", false},
        // A bar outside a fallback would reach the name.
        {true, u"<ID3_DISC>|<ID3_ARTIST>", false, u"", false},
        {false, u"", true, u"<id3_disc|filenumber>", true},
        {true, u"<FILENAME> <WORD>", false, u"", false},
        {true, u"a > b", false, u"", false},
        {true, u"<FILENAME", false, u"", false},
        {false, u"<WORD>", false, u"", true},
        {false, u"<WORD>", true, u"<ID3_TITLE>", true},
        {true, u"<FILENAME>", true, u"<x>", false},
        {true, u"<FILENAME>", false, u"<x>", true},
        // A bracket must close within its own text.
        {true, u"<FILE", true, u"NAME>", false},
    };
    // Only the four fields under test are set, and every other option keeps its default.
    for (const auto& c : cases) {
        IndividualOptions o;
        o.newOn = c.newOn;
        o.newFilename = S(c.tmpl);
        o.replaceOn = c.replaceOn;
        o.replaceNew = S(c.replacement);
        EXPECT_EQ(IndividualTemplateAccepted(o), c.accepted)
            << qPrintable(QString::fromUtf16(c.tmpl)) << " / "
            << qPrintable(QString::fromUtf16(c.replacement));
    }
}

// A date source and part map to their placeholder name, and an unknown source gives an empty
// string.
TEST(DatePlaceholder, FollowsTheChosenDateSource) {
    EXPECT_EQ(DatePlaceholder(DateSource::Change, DatePart::Month), S(u"<CHANGE_MONTH>"));
    EXPECT_EQ(DatePlaceholder(DateSource::Capture, DatePart::Yr), S(u"<IMG_YR>"));
    EXPECT_EQ(DatePlaceholder(DateSource::Today, DatePart::Second), S(u"<CURRENT_SECOND>"));
    EXPECT_EQ(DatePlaceholder(DateSource::Media, DatePart::Year), S(u"<MEDIA_YEAR>"));
    EXPECT_EQ(DatePlaceholder(DateSource(9), DatePart::Year), QString());
    // Every pair of the five sources and seven parts must name a placeholder that exists.
    for (int s = 0; s < 5; ++s) {
        for (int p = 0; p < 7; ++p)
            EXPECT_TRUE(
                IndividualPlaceholderNames().contains(DatePlaceholder(DateSource(s), DatePart(p))));
    }
}

// Hostile paths and out-of-range options must not stop any builder from returning. Only the number
// name being non-null and the long name are checked.
TEST(NameBuilders, SurviveHostileNamesAndOptions) {
    // Three hundred two-byte characters make a name far longer than 255 bytes.
    const QString longName = QString(300, u'ü') + S(u".txt"); // far beyond 255 bytes
    const QString paths[] = {
        QString(),
        S(u"/"),
        S(u"/d/"),
        S(u"."),
        S(u".."),
        S(u"/d/.hidden"),
        S(u"/d/") + longName,
        QFile::decodeName(QByteArray("/d/\xff\xfe\x80name.\xc3")), // not valid UTF-8
        S(u"/d/") + QChar(0xD800) + S(u"x.") + QChar(0xDC00),      // lone surrogates
        S(u"/d/<<<>>>.<>"),
    };
    IndividualOptions everything;
    // Joining all names with "<" leaves stray brackets between the placeholders.
    everything.newFilename = IndividualPlaceholderNames().join(u'<');
    everything.replaceOn = everything.convertOn = everything.removeOn = true;
    everything.replaceOld = S(u"");
    everything.replaceNew = S(u"<FILENAME><");
    everything.replaceCount = 42;
    // Enum values outside the declared ones.
    everything.convertOption = CaseRule(99);
    everything.convertApply = ConvertTarget(7);
    // A lone surrogate as the only character to remove.
    everything.removeChars = QString(QChar(0xD800));
    everything.removeFrom = everything.removeTo = true;
    // The extreme limits of a signed 64-bit integer as position texts.
    everything.removeFromNumber = S(u"-9223372036854775808");
    everything.removeToNumber = S(u"9223372036854775807");
    DateOptions date;
    date.format = S(u"<YEAR<<>");
    date.filename.setStoredCode(13);
    TagOptions tag;
    tag.format.clear();
    NumberOptions number;
    number.customWidth = true;
    number.width = 0;
    for (const QString& p : paths) {
        FakeFacts facts = RichFacts();
        // Each hostile path gets the full set of kPath's values, so every family has something to
        // read.
        facts.set(p) = facts.set(kPath);
        // A negative index and count with a custom width of 0 still give a non-null name.
        EXPECT_FALSE(BuildNumberName(p, -1, -1, number).isNull());
        BuildDateName(p, date, facts);
        BuildTagName(p, tag, facts);
        BuildIndividualName(p, -7, 0, everything, facts);
        BuildIndividualName(p, 0, 1, IndividualOptions{}, facts);
    }
    FakeFacts facts;
    // Default options give back the file name unchanged, even past 255 bytes.
    EXPECT_EQ(BuildIndividualName(S(u"/d/") + longName, 0, 1, IndividualOptions{}, facts),
              longName);
}
