/*
 * Checks the pure text functions that turn a file path and option structs into a new file name.
 * Path splitting, literal replacement, case rules, character cleaning, number padding and template
 * checking are each tested apart, mostly through tables of input and expected output.
 * ComposeNewName and BuildNumberName are then tested with the pieces together: the base name is
 * changed first, then the number is placed with separator and clamps, and the extension is put
 * back. On failure, each table row prints its input so the failing row can be found.
 */
#include "naming/builders.h"
#include "naming/name_rules.h"

#include <gtest/gtest.h>

using namespace zarnex;

namespace {
// Builds a QString from a UTF-16 literal, so umlauts, ligatures and emoji can be written directly
// in the tables.
QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}
} // namespace

// Only the part after the last slash is split, so the dot in "/a.b/file" is ignored. A leading dot
// makes the whole name the extension. A trailing dot gives "." as the extension. Empty input and
// "/" give two empty parts.
TEST(SplitFileName, SplitsOnTheLastDotOfTheNameOnly) {
    struct Case {
        QString path, base, ext;
    } cases[] = {
        {S(u"/x/archive.tar.gz"), S(u"archive.tar"), S(u".gz")},
        {S(u"/x/README"), S(u"README"), {}},
        {S(u"/x/.htaccess"), {}, S(u".htaccess")},
        {S(u"name."), S(u"name"), S(u".")},
        {S(u"/a.b/file"), S(u"file"), {}},
        // A colon is an ordinary character of a Linux name.
        {S(u"/x/c:d.txt"), S(u"c:d"), S(u".txt")},
        {S(u"/x/a:b"), S(u"a:b"), {}},
        {S(u""), {}, {}},
        {S(u"/"), {}, {}},
    };
    for (const auto& c : cases) {
        const NameParts p = SplitFileName(c.path);
        EXPECT_EQ(p.baseName, c.base) << qPrintable(c.path);
        EXPECT_EQ(p.extension, c.ext) << qPrintable(c.path);
    }
    // A file at the root keeps "/" as its folder, while a bare name with no slash has an empty
    // folder.
    EXPECT_EQ(FolderOf(S(u"/top.txt")), S(u"/"));
    EXPECT_EQ(FileNameOf(S(u"/a/b:c")), S(u"b:c"));
    EXPECT_EQ(FolderOf(S(u"bare.txt")), QString());
}

TEST(ReplaceAll, MatchesPerCharacterWithoutShiftingPositions) {
    struct Case {
        QString text, old, replacement;
        // FullUnicode matches "ä" against "Ä". Exact and AsciiFold both leave "Ä" alone, because
        // AsciiFold folds only a to z.
        CaseMatch match;
        // Matches do not overlap: "aaaa" with "aa" becomes "bb". An empty search text changes
        // nothing, and an empty replacement deletes. The Straße rows show that case folding maps
        // positions one character to one character, so "ß" never equals "ss".
        QString expected;
    } cases[] = {
        {S(u"Banana"), S(u"A"), S(u"x"), CaseMatch::FullUnicode, S(u"Bxnxnx")},
        {S(u"Ärger ärger"), S(u"ä"), S(u"ae"), CaseMatch::FullUnicode, S(u"aerger aerger")},
        {S(u"Ärger ärger"), S(u"ä"), S(u"ae"), CaseMatch::Exact, S(u"Ärger aerger")},
        {S(u"Ärger ärger"), S(u"ä"), S(u"ae"), CaseMatch::AsciiFold, S(u"Ärger aerger")},
        {S(u"Banana"), S(u""), S(u"x"), CaseMatch::FullUnicode, S(u"Banana")},
        {S(u"Banana"), S(u"an"), S(u""), CaseMatch::FullUnicode, S(u"Ba")},
        {S(u"aaaa"), S(u"aa"), S(u"b"), CaseMatch::FullUnicode, S(u"bb")},
        // "ß" upper-cases to two letters: matches must still land on the right
        // characters, and "ss" is not "ß".
        {S(u"Straße a"), S(u"A"), S(u"#"), CaseMatch::FullUnicode, S(u"Str#ße #")},
        {S(u"ßßx"), S(u"X"), S(u"y"), CaseMatch::FullUnicode, S(u"ßßy")},
        {S(u"STRASSE"), S(u"ß"), S(u"y"), CaseMatch::FullUnicode, S(u"STRASSE")},
        {S(u"Straße"), S(u"SSE"), S(u"y"), CaseMatch::FullUnicode, S(u"Straße")},
        {S(u"ﬁle ﬁ"), S(u"ﬁ"), S(u"fi"), CaseMatch::FullUnicode, S(u"file fi")},
        // Characters outside the basic plane stay whole.
        {S(u"a😀b😀"), S(u"B"), S(u"c"), CaseMatch::FullUnicode, S(u"a😀c😀")},
        {S(u"a😀b"), S(u"😀"), S(u"-"), CaseMatch::FullUnicode, S(u"a-b")},
        {S(u"new<filename>"), S(u"<FILENAME>"), S(u"x"), CaseMatch::FullUnicode, S(u"newx")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.old, c.replacement, c.match), c.expected)
            << qPrintable(c.text) << " / " << qPrintable(c.old);
}

// Only the n-th match is replaced, and matches are counted overlapping. In "aaaa", "aa" is found
// at 0, 1 and 2, so n=2 replaces characters 1–2 to give "aXa". If n exceeds the number of matches,
// or the search text is longer than the text, the input comes back unchanged.
TEST(ReplaceOccurrence, CountsOverlappingMatchesWithAsciiFolding) {
    struct Case {
        QString text, old, replacement;
        // n is counted from 1. With an empty search text, n=2 falls between "a" and "b" to give
        // "aXbc", while n=4 on "abc" changes nothing.
        int n;
        // When false, only ASCII letters fold, so "ä" never matches "Ä".
        bool caseSensitive;
        QString expected;
    } cases[] = {
        {S(u"aaaa"), S(u"aa"), S(u"X"), 2, false, S(u"aXa")},
        {S(u"aaaa"), S(u"aa"), S(u"X"), 3, false, S(u"aaX")},
        {S(u"abab"), S(u"ab"), S(u"X"), 3, false, S(u"abab")},
        {S(u"Ärger"), S(u"ä"), S(u"X"), 1, false, S(u"Ärger")},
        {S(u"aBAb"), S(u"ab"), S(u"X"), 2, false, S(u"aBX")},
        {S(u"aBAb"), S(u"ab"), S(u"X"), 1, true, S(u"aBAb")},
        {S(u"abAB"), S(u"AB"), S(u"X"), 1, true, S(u"abX")},
        {S(u"abc"), S(u""), S(u"X"), 2, false, S(u"aXbc")},
        {S(u"abc"), S(u""), S(u"X"), 4, false, S(u"abc")},
        {S(u"ab"), S(u"abc"), S(u"X"), 1, false, S(u"ab")},
        {S(u""), S(u"a"), S(u"X"), 1, false, S(u"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceOccurrence(c.text, c.old, c.replacement, c.n, c.caseSensitive), c.expected)
            << qPrintable(c.text) << " / " << qPrintable(c.old) << " #" << c.n;
}

// The upper, lower and invert rules change only ASCII letters: "müller" keeps its "ü" and "Ä"
// stays as it is. StartUpper starts a new word after any character that is not an ASCII letter,
// which is why "mp3player", "don't" and "straße" gain a capital after "3", "'" and "ß". The
// first-letter rules skip leading digits and spaces.
TEST(CaseRules, KeepTheirOwnKindOfCaseHandling) {
    struct Case {
        CaseRule rule;
        QString text, expected;
    } cases[] = {
        {CaseRule::AllUpper, S(u"müller"), S(u"MüLLER")},
        {CaseRule::AllUpper, S(u"über"), S(u"üBER")},
        {CaseRule::AllLower, S(u"ÄPFEL"), S(u"Äpfel")},
        {CaseRule::StartUpper, S(u"mp3player"), S(u"Mp3Player")},
        {CaseRule::StartUpper, S(u"don't stop"), S(u"Don'T Stop")},
        {CaseRule::StartUpper, S(u"über straße"), S(u"Über StraßE")},
        {CaseRule::StartUpper, S(u"über äpfel"), S(u"Über Äpfel")},
        {CaseRule::StartUpper, S(u"hello world-wide 2nd"), S(u"Hello World-Wide 2Nd")},
        {CaseRule::StartUpper, S(u"ÉCOLE"), S(u"ÉCole")},
        {CaseRule::StartUpper, S(u".TXT"), S(u".Txt")},
        {CaseRule::FirstUpper, S(u"ÉCOLE"), S(u"ÉCole")},
        {CaseRule::FirstUpper, S(u"3 LITTLE PIGS"), S(u"3 Little pigs")},
        {CaseRule::FirstUpper, S(u"123 hello WORLD"), S(u"123 Hello world")},
        {CaseRule::StartLower, S(u"Hello World"), S(u"hELLO wORLD")},
        {CaseRule::FirstLower, S(u"Hello World"), S(u"hELLO WORLD")},
        {CaseRule::Invert, S(u"aBc"), S(u"AbC")},
        {CaseRule::Invert, S(u"Ärger Xy"), S(u"ÄRGER xY")},
        {CaseRule::StartUpper, S(u""), S(u"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyCaseRule(c.rule, c.text), c.expected)
            << int(c.rule) << " " << qPrintable(c.text);
}

TEST(RemoveInvalidChars, DeletesTheNineForbiddenCharacters) {
    EXPECT_EQ(RemoveInvalidChars(S(u"AC/DC: Live?")), S(u"ACDC Live"));
    EXPECT_EQ(RemoveInvalidChars(S(u"a\\b*c\"d<e>f|g")), S(u"abcdefg"));
}

// Every character that steers or hides text goes; its neighbours stay.
TEST(CleanFileValue, DropsEveryCharacterThatSteersOrHidesText) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"plain", u"plain"},
        {u"b\u001fc\u007fd/e", u"bcde"},              // C0, DEL, a forbidden character
        {u"a\u0080b\u0085c\u009Bd\u009Fe", u"abcde"}, // C1 controls, CSI among them
        {u"ann\u202Egpj.exe", u"anngpj.exe"},         // right-to-left override
        {u"\u202Aa\u202Bb\u202Cc\u202Dd", u"abcd"},   // embeddings, pop
        {u"\u200Ex\u200Fy", u"xy"},                   // direction marks
        {u"\u2066a\u2067b\u2068c\u2069", u"abc"},     // isolates
        {u"line\u2028para\u2029end", u"lineparaend"}, // separators
        {u"\uFEFFtitle", u"title"},                   // byte order mark
        {u"\u00A0caf\u00E9 \u200D\u2024", u"\u00A0caf\u00E9 \u200D\u2024"}, // kept
    };
    // Each case prints its raw input on failure. The last table row lists characters that must
    // pass through unchanged, so a broader filter would fail it.
    for (const Case& c : cases)
        EXPECT_EQ(CleanFileValue(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    // A NUL cannot sit inside the null-terminated literals of the table, so it is added with
    // QChar(0) and must be removed too.
    EXPECT_EQ(CleanFileValue(S(u"a") + QChar(0) + S(u"b")), S(u"ab"));
}

// With default options, the name becomes base, "_", the number in round brackets, then the
// extension. Choice New drops the old base, Replace and Add work on the base only, and the
// extension is kept as written unless a stored code changes it.
TEST(ComposeNewName, AppliesChoiceThenPlacesTheInsertedText) {
    // Starts from the default FilenameOptions and applies one change, so each case lists only the
    // fields that differ.
    auto opts = [](auto change) {
        FilenameOptions o;
        change(o);
        return o;
    };
    struct Case {
        QString path;
        FilenameOptions options;
        QString expected;
    } cases[] = {
        {S(u"/d/photo.jpg"), FilenameOptions{}, S(u"photo_(001).jpg")},
        {S(u"/d/name.txt"), opts([](FilenameOptions& o) {
             o.position = Position::Front;
             o.separator = S(u"-");
             o.clamps = Clamps::Square;
         }),
         S(u"[001]-name.txt")},
        {S(u"/d/old.txt"), opts([](FilenameOptions& o) { o.choice = FilenameChoice::New; }),
         S(u"_(001).txt")},
        {S(u"/d/archive.tar.gz"), opts([](FilenameOptions& o) {
             o.setStoredCode(5); // extension upper case
             // With separator and clamps both off, the number joins the base directly.
             // SplitFileName keeps ".tar" in the base, so the number lands after it.
             o.useSeparator = false;
             o.useClamps = false;
         }),
         S(u"archive.tar001.GZ")},
        {S(u"/d/Banana.txt"), opts([](FilenameOptions& o) {
             o.choice = FilenameChoice::Replace;
             o.replaceOld = S(u"A");
             o.replaceNew = S(u"x");
             o.clamps = Clamps::Curly;
         }),
         S(u"Bxnxnx_{001}.txt")},
        {S(u"/d/b.TXT"), opts([](FilenameOptions& o) {
             o.choice = FilenameChoice::Add;
             o.addFront = S(u"<");
             o.addEnd = S(u">");
             o.useSeparator = false;
             o.useClamps = false;
         }),
         S(u"<b>001.TXT")},
        {S(u"/d/müller.ÄX"), opts([](FilenameOptions& o) { o.setStoredCode(6); }),
         S(u"MüLLER_(001).ÄX")},
        {S(u"/d/über straße.txt"), opts([](FilenameOptions& o) { o.setStoredCode(10); }),
         S(u"Über StraßE_(001).txt")},
        {S(u"/d/3 LITTLE.TXT"), opts([](FilenameOptions& o) { o.setStoredCode(11); }),
         S(u"3 Little_(001).TXT")},
        // Out-of-range choices from a damaged settings file do no harm.
        {S(u"/d/a.txt"), opts([](FilenameOptions& o) {
             o.choice = FilenameChoice::Convert;
             // Neither value is an enumerator, and the expected output equals the default one: the
             // base is left as it is and round brackets are used.
             o.conversion = NameConversion(42);
             o.clamps = Clamps(9);
         }),
         S(u"a_(001).txt")},
    };
    // The number is passed as the ready string "001". ComposeNewName only places it and does no
    // padding.
    for (const auto& c : cases)
        EXPECT_EQ(ComposeNewName(c.path, c.options, S(u"001")), c.expected) << qPrintable(c.path);
}

// The width is the digit count of the file count itself. Zero still needs one digit, and the width
// is capped at nine: 999999999 and 2^40 both give 9.
TEST(AutoDigitCount, FollowsTheNumberOfFiles) {
    const std::pair<qint64, int> cases[] = {
        {0, 1},        {1, 1},         {9, 1},         {10, 2},        {99, 2},
        {100, 3},      {9999, 4},      {10000, 5},     {999999, 6},    {1000000, 7},
        {99999999, 8}, {100000000, 9}, {999999999, 9}, {1LL << 40, 9},
    };
    for (const auto& [count, digits] : cases)
        EXPECT_EQ(AutoDigitCount(count), digits) << count;
}

TEST(BuildNumberName, NumbersFromTheStartWithThePaddingOfTheFileCount) {
    NumberOptions defaults;
    // The number is the start plus the index, padded to AutoDigitCount of the file count. Nine
    // files give "1", ten give "01", and index 99 of 100 files gives "100".
    EXPECT_EQ(BuildNumberName(S(u"/p/photo.jpg"), 0, 9, defaults), S(u"photo_(1).jpg"));
    EXPECT_EQ(BuildNumberName(S(u"/p/photo.jpg"), 0, 10, defaults), S(u"photo_(01).jpg"));
    EXPECT_EQ(BuildNumberName(S(u"photo.jpg"), 99, 100, defaults), S(u"photo_(100).jpg"));

    // Start 95, ten files: the width follows the count, not the largest number.
    NumberOptions from95;
    // Ten files give width 2, so 95 to 99 fill it exactly, and got[5] = 95 + 5 = 100 grows past
    // the width without being cut.
    from95.startNumber = 95;
    QStringList got;
    for (int i = 0; i < 10; ++i)
        got << BuildNumberName(S(u"a"), i, 10, from95);
    EXPECT_EQ(got.first(), S(u"a_(95)"));
    EXPECT_EQ(got[5], S(u"a_(100)"));
    EXPECT_EQ(got.last(), S(u"a_(104)"));

    NumberOptions custom;
    // A custom width overrides the automatic one: 5 turns 1 into "00001". Without useNulls no
    // zeros are added, so index 1 gives "2".
    custom.customWidth = true;
    custom.width = 5;
    EXPECT_EQ(BuildNumberName(S(u"a.b"), 0, 3, custom), S(u"a_(00001).b"));
    custom.useNulls = false;
    EXPECT_EQ(BuildNumberName(S(u"a.b"), 1, 3, custom), S(u"a_(2).b"));

    NumberOptions noStart;
    // With setStart off, the stored 500 is ignored and numbering starts at 1.
    noStart.setStart = false;
    noStart.startNumber = 500;
    EXPECT_EQ(BuildNumberName(S(u"a"), 0, 1, noStart), S(u"a_(1)"));

    // Nine-digit start numbers and large indexes do not overflow.
    NumberOptions big;
    big.startNumber = 999'999'999;
    // 999999999 + 1 gives the ten-digit 1000000000, printed in full beyond the nine-digit cap.
    // Clamps and separator are off, so the number follows the base directly.
    big.filename.useClamps = big.filename.useSeparator = false;
    EXPECT_EQ(BuildNumberName(S(u"a"), 1, 2, big), S(u"a1000000000"));
}

TEST(BuildNumberName, OutOfRangeFieldsGiveANameNotACrash) {
    NumberOptions o;
    o.filename.useClamps = o.filename.useSeparator = false;
    o.startNumber = -5;
    o.customWidth = true;
    o.width = 100000;
    const QString n = BuildNumberName(S(u"a"), 0, 1, o);
    // "a" plus 99 characters: a width of 100000 is capped at 99.
    EXPECT_EQ(n.size(), 1 + 99);
    o.width = -3;
    // The number shown is 0, not -5, and a negative width adds no padding.
    EXPECT_EQ(BuildNumberName(S(u"a"), 0, 1, o), S(u"a0"));
}

// Placeholder names match in any letter case, and at least one placeholder is required. Every <…>
// must name an entry of the given table, and any stray or doubled angle bracket makes the template
// invalid.
TEST(CheckNameTemplate, NeedsAPlaceholderAndNoStrayAngleBracket) {
    struct Case {
        QString text;
        bool accepted;
    } cases[] = {
        {S(u"<YEAR>-<MONTH>-<DAY> <HOUR>-<MINUTE>"), true},
        {S(u"<year><month><day>"), true},
        {S(u"Foto <YEAR>"), true},
        {S(u"<YeAr>"), true},
        {S(u"abc"), false},
        {S(u"<DATE>"), false},
        {S(u"<YEAR> <x>"), false},
        {S(u"<YEAR>>"), false},
        {S(u"<<YEAR>"), false},
        {S(u""), false},
        {S(u"<YEAR"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNameTemplate(c.text, DatePlaceholders()), c.accepted) << qPrintable(c.text);
    // The tag table is checked apart from the date table: <YEAR> is refused against it.
    // Alternatives joined by "|" must all come from that table and none may be empty.
    EXPECT_TRUE(CheckNameTemplate(S(u"<id3_title>"), TagPlaceholders()));
    // Genre has become a tag placeholder; a name no table holds is still refused.
    EXPECT_TRUE(CheckNameTemplate(S(u"<ID3_GENRE>"), TagPlaceholders()));
    EXPECT_FALSE(CheckNameTemplate(S(u"<ID3_MOOD>"), TagPlaceholders()));
    EXPECT_TRUE(CheckNameTemplate(S(u"<ID3_ALBUMARTIST|ID3_ARTIST>"), TagPlaceholders()));
    EXPECT_FALSE(CheckNameTemplate(S(u"<ID3_ARTIST|YEAR>"), TagPlaceholders()));
    EXPECT_FALSE(CheckNameTemplate(S(u"<ID3_ARTIST|>"), TagPlaceholders()));
    EXPECT_FALSE(CheckNameTemplate(S(u"<ID3_TITLE> <x>"), TagPlaceholders()));
    EXPECT_FALSE(CheckNameTemplate(S(u"<YEAR>"), TagPlaceholders()));
}

TEST(FillTemplate, NeverScansTheValuesItPutsIn) {
    const QStringList names = {S(u"<A>"), S(u"<B>")};
    // <a> is filled from the name <A> in any case, and the inserted "<B>" is not scanned again.
    // <c> is not in the list, so it stays as text.
    EXPECT_EQ(FillTemplate(S(u"<a>-<B>-<c>"), names, {S(u"<B>"), S(u"2")}), S(u"<B>-2-<c>"));
    // The inner <a> is replaced and the outer brackets stay as plain characters.
    EXPECT_EQ(FillTemplate(S(u"<<a>>"), names, {S(u"1"), S(u"2")}), S(u"<1>"));
}
