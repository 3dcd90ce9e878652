#include "base/natural_order.h"
#include "naming/builders.h"
#include "naming/name_rules.h"
#include "naming/regex_replace.h"
#include "naming/sort_order.h"
#include "naming/transliteration.h"
#include "naming_test_util.h"
#include "support/fake_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zarnex;
using zarnex::test::FakeFacts;
using zarnex::test::S;

TEST(RegexReplace, GroupsAnchorsCaseAndOccurrences) {
    struct Case {
        const char16_t *text, *pattern, *replacement;
        bool caseSensitive;
        int occurrence;
        const char16_t* expected;
    } cases[] = {
        // Groups by backslash and by dollar, the whole match as group 0.
        {u"IMG_0042", u"^IMG_(\\d+)$", u"photo-\\1", false, 0, u"photo-0042"},
        {u"2024-12-31 trip", u"(\\d+)-(\\d+)-(\\d+)", u"$3.$2.$1", false, 0, u"31.12.2024 trip"},
        {u"abc", u"b", u"[$0\\0]", false, 0, u"a[bb]c"},
        {u"abc", u"(b)", u"${1}x", false, 0, u"abxc"},
        // Anchors hold for the text in hand only.
        {u"aaa", u"^a", u"X", false, 0, u"Xaa"},
        {u"aaa", u"a$", u"X", false, 0, u"aaX"},
        {u"", u"^", u"new", false, 0, u"new"},
        // Letter case: ignored by default, also beyond ASCII; kept on request.
        {u"Apple apple", u"apple", u"pear", false, 0, u"pear pear"},
        {u"Apple apple", u"apple", u"pear", true, 0, u"Apple pear"},
        {u"ÄRGER", u"ä", u"ae", false, 0, u"aeRGER"},
        {u"Apple apple", u"(?-i)apple", u"pear", false, 0, u"Apple pear"},
        // Only the n-th match; fewer matches leave the text as it is.
        {u"a1 a2 a3", u"a(\\d)", u"<\\1>", false, 2, u"a1 2 a3"},
        {u"a1 a2", u"a\\d", u"x", false, 3, u"a1 a2"},
        // Escapes of the escapes; a group the pattern lacks is empty.
        {u"cost", u"cost", u"$$5 \\\\", false, 0, u"$5 "},
        {u"ab", u"(a)", u"$7|", false, 0, u"b"},
        // What no name may hold is cleaned out of each replacement, so a
        // replacement never makes a placeholder nor a path.
        {u"FILENAME", u"(.+)", u"<$1>", false, 0, u"FILENAME"},
        {u"a-b", u"-", u"/:*?", false, 0, u"ab"},
        // Empty matches put the text in between every character.
        {u"ab", u"", u"-", false, 0, u"ab"},
        {u"ab", u"x*", u"-", false, 0, u"-a-b-"},
    };
    for (const Case& c : cases) {
        const QRegularExpression& re = CompiledPattern(S(c.pattern), c.caseSensitive);
        EXPECT_EQ(RegexReplace(S(c.text), re, S(c.replacement), c.occurrence), S(c.expected))
            << qPrintable(S(c.text)) << " / " << qPrintable(S(c.pattern));
    }
}

TEST(RegexReplace, InvalidPatternsAreNamedWithTheirPlace) {
    struct Case {
        const char16_t* pattern;
        qsizetype offset;
    } cases[] = {
        {u"(ab", 3}, {u"a)b", 1}, {u"x[a-", 4}, {u"*abc", 0}, {u"ab\\", 3},
    };
    for (const Case& c : cases) {
        const PatternCheck check = CheckPattern(S(c.pattern));
        EXPECT_FALSE(check.valid) << qPrintable(S(c.pattern));
        EXPECT_EQ(check.offset, c.offset) << qPrintable(S(c.pattern));
        EXPECT_FALSE(check.error.isEmpty());
        // An invalid pattern changes nothing.
        EXPECT_EQ(RegexReplace(u"abc", CompiledPattern(S(c.pattern), false), S(u"x")), S(u"abc"));
    }
    EXPECT_TRUE(CheckPattern(S(u"^(\\w+)_\\d{2,}$")).valid);
}

TEST(RegexReplace, TheFileNameBlockAndIndividualUseIt) {
    FilenameOptions block;
    block.choice = FilenameChoice::Replace;
    block.replaceOld = S(u"^(\\w+?)_(\\d+)$");
    block.replaceNew = S(u"$2-$1");
    block.replaceRegex = true;
    block.useClamps = false;
    EXPECT_EQ(ComposeNewName(S(u"/p/img_7.jpg"), block, S(u"1")), S(u"7-img_1.jpg"));
    block.replaceRegex = false; // the same text taken literally matches nothing
    EXPECT_EQ(ComposeNewName(S(u"/p/img_7.jpg"), block, S(u"1")), S(u"img_7_1.jpg"));

    // Individual: placeholders of the replacement are filled first; the
    // extension only on request; the n-th match.
    FakeFacts facts;
    IndividualOptions o;
    o.replaceOn = true;
    o.replaceRegex = true;
    o.replaceOld = S(u"(\\d+)");
    o.replaceNew = S(u"<FOLDERNAME>\\1");
    EXPECT_EQ(BuildIndividualName(S(u"/p/Trip/a1b22.mp3"), 0, 1, o, facts),
              S(u"aTrip1bTrip22.mp3"));
    o.replaceCount = 2;
    o.replaceExtension = true;
    EXPECT_EQ(BuildIndividualName(S(u"/p/Trip/a1b22.mp3"), 0, 1, o, facts), S(u"a1bTrip22.mp3"));
    o.replaceCount = 0;
    EXPECT_EQ(BuildIndividualName(S(u"/p/Trip/a1b22.mp3"), 0, 1, o, facts),
              S(u"aTrip1bTrip22.mpTrip3"));
    o.replaceExtension = false;
    o.replaceOld = S(u"A");
    o.replaceNew = S(u"x");
    o.replaceCaseSensitive = true;
    EXPECT_EQ(BuildIndividualName(S(u"/p/Trip/aA.txt"), 0, 1, o, facts), S(u"ax.txt"));
    o.replaceCaseSensitive = false;
    EXPECT_EQ(BuildIndividualName(S(u"/p/Trip/aA.txt"), 0, 1, o, facts), S(u"xx.txt"));
}

TEST(CompareNatural, DigitRunsByValue) {
    // Each list in ascending natural order.
    const std::vector<std::vector<const char16_t*>> orders = {
        {u"IMG_1", u"IMG_2", u"IMG_10", u"IMG_100"},
        // Leading zeros: the value decides, fewer zeros first among equal values.
        {u"a1", u"a01", u"a001", u"a2", u"a010"},
        {u"x0", u"x00", u"x1"},
        // Runs longer than any machine number.
        {u"n9", u"n99999999999999999999", u"n100000000000000000000",
         u"n100000000000000000000000000000001", u"n200000000000000000000000000000000"},
        // Only a-z fold: mixed case sorts by the letters, then by digits.
        {u"file2", u"FILE3", u"File10", u"file11"},
        {u"a2b", u"A2c", u"a10b"},
        // Text before digits as in the ordinal order: '.' < '0' < 'A' < '_'.
        {u"a.txt", u"a1.txt", u"a2.txt", u"aB", u"a_"},
        // Non-ASCII letters keep their code order, after z; digits inside them still count.
        {u"z", u"Ä2", u"Ä10", u"ä1", u"é9", u"é10"},
        {u"", u"0", u"a"},
    };
    for (const auto& order : orders) {
        for (size_t i = 0; i < order.size(); ++i)
            for (size_t j = 0; j < order.size(); ++j) {
                const int c = CompareNatural(S(order[i]), S(order[j]));
                const int expected = i < j ? -1 : (i > j ? 1 : 0);
                EXPECT_EQ(c < 0 ? -1 : (c > 0 ? 1 : 0), expected)
                    << qPrintable(S(order[i])) << " vs " << qPrintable(S(order[j]));
            }
    }
    EXPECT_EQ(CompareNatural(u"abc12", u"ABC12"), 0);
}

TEST(CompareNatural, NumberingAndFileNumbersFollowIt) {
    QStringList paths = {S(u"/d/IMG_10.jpg"), S(u"/d/IMG_2.jpg"), S(u"/d/img_1.jpg"),
                         S(u"/d/IMG_010.jpg")};
    FakeFacts facts;
    QStringList natural = paths;
    ASSERT_TRUE(SortForPreview(natural, PreviewSortOrder::NameAscending, facts, nullptr, true));
    EXPECT_EQ(natural, (QStringList{S(u"/d/img_1.jpg"), S(u"/d/IMG_2.jpg"), S(u"/d/IMG_10.jpg"),
                                    S(u"/d/IMG_010.jpg")}));
    QStringList descending = paths;
    ASSERT_TRUE(SortForPreview(descending, PreviewSortOrder::NameDescending, facts, nullptr, true));
    std::reverse(natural.begin(), natural.end());
    EXPECT_EQ(descending, natural);
    QStringList ordinal = paths;
    ASSERT_TRUE(SortForPreview(ordinal, PreviewSortOrder::NameAscending, facts));
    EXPECT_EQ(ordinal.first(), S(u"/d/IMG_010.jpg"));

    // A folder's listing (in name order) is counted in natural order; files
    // ticked one by one keep their tick order, other folders their places.
    const QStringList list = {S(u"/t/z9.txt"), S(u"/d/p10.txt"), S(u"/d/p100.txt"),
                              S(u"/d/p9.txt"), S(u"/e/q2.txt"),  S(u"/e/q1.txt")};
    const std::vector<quint32> ranks = NaturalListRanks(list);
    EXPECT_EQ(ranks, (std::vector<quint32>{0, 2, 3, 1, 4, 5}));
}

TEST(CompareNatural, SortsAHundredThousandNamesConsistently) {
    // A strict weak order over many names: sorting shuffled copies gives one result.
    QStringList names;
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i)
        names << QStringLiteral("/d/%1_%2%3.jpg")
                     .arg(random() % 2 ? QStringLiteral("IMG") : QStringLiteral("img"))
                     .arg(QString(int(random() % 3), u'0'))
                     .arg(random() % 5000);
    FakeFacts facts;
    QStringList first = names;
    std::shuffle(names.begin(), names.end(), random);
    QStringList second = names;
    ASSERT_TRUE(SortForPreview(first, PreviewSortOrder::NameAscending, facts, nullptr, true));
    ASSERT_TRUE(SortForPreview(second, PreviewSortOrder::NameAscending, facts, nullptr, true));
    for (qsizetype i = 1; i < first.size(); ++i)
        ASSERT_LE(CompareNatural(first[i - 1], first[i]), 0) << qPrintable(first[i]);
    // Names equal under the fold keep their list order: compare under the fold.
    for (qsizetype i = 0; i < first.size(); ++i)
        ASSERT_EQ(CompareNatural(first[i], second[i]), 0);
}

TEST(TransliterateLatin, SpellsOutUmlautsAndDropsAccents) {
    struct Case {
        const char16_t *in, *out;
    } cases[] = {
        {u"Müller Straße", u"Mueller Strasse"},
        {u"ÄÖÜäöü", u"AeOeUeaeoeue"},
        {u"Café crème brûlée", u"Cafe creme brulee"},
        {u"Ångström Ñandú Řehoř Şişli Łódź", u"Angstroem Nandu Rehor Sisli Lodz"},
        {u"Æsir Øre Œuvre æøœ ß ẞ", u"AEsir Ore OEuvre aeooe ss SS"},
        {u"Þór Đorđe ð ħ ı", u"Thor Dorde d h i"},
        // Decomposed input is treated as the composed one.
        {u"Cafe\u0301", u"Cafe"},
        // Other scripts keep their marks; digits and signs stay.
        {u"Ελλάδα Москва́ 日本", u"Ελλάδα Москва́ 日本"},
        {u"x_1-2 (3).", u"x_1-2 (3)."},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransliterateLatin(S(c.in)), S(c.out)) << qPrintable(S(c.in));
    // As a convert item of both the Individual mode and the file-name block.
    EXPECT_EQ(ApplyCaseRule(CaseRule::Transliterate, S(u"Göße")), S(u"Goesse"));
    FilenameOptions block;
    block.setStoredCode(4 + int(NameConversion::NameTransliterate));
    block.useClamps = false;
    EXPECT_EQ(ComposeNewName(S(u"/x/Übung é.TXT"), block, S(u"1")), S(u"Uebung e_1.TXT"));
}
