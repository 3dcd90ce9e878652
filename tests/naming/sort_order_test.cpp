/*
 * Tests SortForPreview, which reorders a list of paths in place by a PreviewSortOrder and reads
 * file facts through the facts object it is given. Name orders compare the last path component
 * with only ASCII letters folded, then the folder, and must read no facts. Change and creation
 * orders read one time per file, and a file whose time cannot be read sorts first. A set cancel
 * flag makes the call return false with the list untouched. Name cases go through Sorted; time
 * cases use FakeFacts with set times or DiskTimesFacts over real files in a TempDir.
 */
#include "naming/sort_order.h"
#include "naming_test_util.h"
#include "support/fake_facts.h"
#include "support/temp_dir.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <random>

using namespace zarnex;
using zarnex::test::FakeFacts;
using zarnex::test::S;
using zarnex::test::TempDir;

namespace {

// The list is taken by value, so the caller's input stays as it was. The zero-read check means
// this helper fits name orders only.
QStringList Sorted(QStringList paths, PreviewSortOrder order) {
    FakeFacts facts;
    EXPECT_TRUE(SortForPreview(paths, order, facts));
    EXPECT_EQ(facts.totalReads(), 0) << "name orders read no file facts";
    return paths;
}

} // namespace

TEST(SortForPreview, NameOrdersFoldOnlyAsciiLettersThenCompareFolders) {
    // Letters fold to upper case and the rest compares by code unit. "file10" beats "file2"
    // because '1' < '2'. 'b' compares as 'B' (0x42) and so beats '_' (0x5F). "A" is a prefix of
    // "ab" and comes first. In "/Y/n" against "/x/n" the folder is folded too, 'X' < 'Y', so /x
    // wins. The bare name has an empty folder, which sorts first.
    struct Case {
        QStringList input, ascending;
    } cases[] = {
        {{S(u"/d/file2"), S(u"/d/file10")}, {S(u"/d/file10"), S(u"/d/file2")}},
        // B is U+0042, the underscore U+005F.
        {{S(u"/d/_a"), S(u"/d/b")}, {S(u"/d/b"), S(u"/d/_a")}},
        {{S(u"/d/B"), S(u"/d/a")}, {S(u"/d/a"), S(u"/d/B")}},
        // Only a-z fold: 'ä' (U+00E4) sorts after 'Ä' (U+00C4), both after 'z'.
        {{S(u"/d/ä"), S(u"/d/z"), S(u"/d/Ä")}, {S(u"/d/z"), S(u"/d/Ä"), S(u"/d/ä")}},
        {{S(u"/d/ab"), S(u"/d/A")}, {S(u"/d/A"), S(u"/d/ab")}},
        // Equal names: the folder decides; the folder is not part of the first key.
        {{S(u"/y/same.txt"), S(u"/x/same.txt"), S(u"/a/zzz.txt")},
         {S(u"/x/same.txt"), S(u"/y/same.txt"), S(u"/a/zzz.txt")}},
        {{S(u"/Y/n"), S(u"/x/n")}, {S(u"/x/n"), S(u"/Y/n")}},
        {{S(u"bare"), S(u"/abs/bare")}, {S(u"bare"), S(u"/abs/bare")}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sorted(c.input, PreviewSortOrder::NameAscending), c.ascending)
            << qPrintable(c.input.join(u' '));
        // Descending is the exact reverse of ascending, folder tie-break included, for every case
        // here because none has two equal full keys.
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(Sorted(c.input, PreviewSortOrder::NameDescending), descending);
    }
}

TEST(SortForPreview, NamesThatDifferOnlyInLetterCaseKeepTheirListOrder) {
    // "img.jpg" and "IMG.jpg" may stand side by side on Linux. Their numbers
    // must follow the file list, not whatever an unstable sort makes of them;
    // a few dozen are needed before an unstable sort shows.
    QStringList variants;
    // Each of the 64 masks upper-cases its own set of the six letters, e.g. bits = 5 (binary
    // 000101) gives "AbCdef". All fold to the same key in the same folder, so only stability
    // decides their order.
    for (int bits = 0; bits < 64; ++bits) {
        QString name = S(u"abcdef");
        for (int k = 0; k < 6; ++k) {
            if (bits & (1 << k))
                name[k] = name[k].toUpper();
        }
        variants << S(u"/d/") + name;
    }
    // The fixed seed makes the shuffle, and so any failure, repeatable.
    std::mt19937 shuffle(5);
    std::shuffle(variants.begin(), variants.end(), shuffle);
    QStringList input = variants;
    // "/d/b" in front and "/d/a" at the end must cross the whole tied block, so the sort really
    // has to move elements.
    input.prepend(S(u"/d/b"));
    input.append(S(u"/d/a"));
    QStringList ascending = variants;
    ascending.prepend(S(u"/d/a"));
    ascending.append(S(u"/d/b"));
    EXPECT_EQ(Sorted(input, PreviewSortOrder::NameAscending), ascending);
    // The tied block keeps its list order in descending too: the order is not a reversed ascending
    // result.
    QStringList descending = variants;
    descending.prepend(S(u"/d/b"));
    descending.append(S(u"/d/a"));
    EXPECT_EQ(Sorted(input, PreviewSortOrder::NameDescending), descending);
}

TEST(SortForPreview, TimeOrdersReadEachFileOnceAndPutUnreadableFirst) {
    TempDir dir;
    auto at = [](int y) { return QDateTime(QDate(y, 6, 1), QTime(12, 0), QTimeZone::utc()); };
    QStringList files;
    // The years are written out of order so that ascending has to reorder them.
    for (int y : {2013, 2011, 2015, 2012, 2014}) {
        const QString f = dir.write(QStringLiteral("f%1.txt").arg(y));
        TempDir::setModified(f, at(y));
        files << f;
    }
    // The file is made and removed, so its time cannot be read. At index 2 it sits in the middle
    // and must move to the front.
    const QString gone = dir.write(QStringLiteral("gone.txt"));
    ASSERT_TRUE(QFile::remove(gone));
    files.insert(2, gone);

    zarnex::test::DiskTimesFacts facts;
    QStringList asc = files;
    ASSERT_TRUE(SortForPreview(asc, PreviewSortOrder::ChangedAscending, facts));
    const QStringList expected = {gone,
                                  dir.path(QStringLiteral("f2011.txt")),
                                  dir.path(QStringLiteral("f2012.txt")),
                                  dir.path(QStringLiteral("f2013.txt")),
                                  dir.path(QStringLiteral("f2014.txt")),
                                  dir.path(QStringLiteral("f2015.txt"))};
    EXPECT_EQ(asc, expected);
    // Each path is read exactly once, including the removed one, so times are fetched once per
    // file rather than once per comparison.
    for (const QString& f : files)
        EXPECT_EQ(facts.reads(FakeFacts::Change, f), 1) << qPrintable(f);
    EXPECT_EQ(facts.reads(FakeFacts::Creation), 0);

    // The same facts object is reused; read counts are not checked again after this point.
    QStringList desc = files;
    ASSERT_TRUE(SortForPreview(desc, PreviewSortOrder::ChangedDescending, facts));
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(desc, reversed);
}

// When the clocks go back, 02:00 to 03:00 comes twice: a file written at 02:10
// of the second pass is 40 minutes younger than one of 02:30 of the first.
TEST(SortForPreview, TimeOrdersFollowTheInstantsAcrossTheRepeatedHour) {
    // The local zone is set for the test so that the hour check below sees Berlin wall time.
    const zarnex::test::ScopedTimeZone berlin("Europe/Berlin");
    TempDir dir;
    const QString first = dir.write(QStringLiteral("first.txt"));
    const QString second = dir.write(QStringLiteral("second.txt"));
    // 00:30 UTC is 02:30 summer time; 01:10 UTC is 02:10 winter time.
    TempDir::setModified(first, QDateTime(QDate(2023, 10, 29), QTime(0, 30), QTimeZone::utc()));
    TempDir::setModified(second, QDateTime(QDate(2023, 10, 29), QTime(1, 10), QTimeZone::utc()));
    zarnex::test::DiskTimesFacts facts;
    // Both files show 02 as the local hour, so wall-clock fields cannot order them. 00:30 UTC is
    // before 01:10 UTC, so first is the older file.
    ASSERT_EQ(facts.changeTime(first).hour, 2);
    ASSERT_EQ(facts.changeTime(second).hour, 2);
    for (const auto& [order, want] :
         {std::pair{PreviewSortOrder::ChangedAscending, QStringList{first, second}},
          std::pair{PreviewSortOrder::ChangedDescending, QStringList{second, first}}}) {
        // The list starts reversed, so ascending must swap it.
        QStringList paths = {second, first};
        ASSERT_TRUE(SortForPreview(paths, order, facts));
        EXPECT_EQ(paths, want);
    }
}

TEST(SortForPreview, CreationOrdersUseTheCreationTime) {
    FakeFacts facts;
    // /a and /b differ only in the last field (5 against 4), so that field must take part in the
    // comparison. /c has the oldest creation time but the newest change time; if the sort used the
    // change time, /c would end last.
    facts.set(S(u"/a")).creation = {2001, 1, 1, 0, 0, 0, 5};
    facts.set(S(u"/b")).creation = {2001, 1, 1, 0, 0, 0, 4};
    facts.set(S(u"/c")).creation = {2000, 1, 1, 0, 0, 0, 0};
    facts.set(S(u"/c")).change = {2030, 1, 1, 0, 0, 0, 0};
    QStringList paths = {S(u"/a"), S(u"/b"), S(u"/c")};
    ASSERT_TRUE(SortForPreview(paths, PreviewSortOrder::CreatedAscending, facts));
    EXPECT_EQ(paths, (QStringList{S(u"/c"), S(u"/b"), S(u"/a")}));
    ASSERT_TRUE(SortForPreview(paths, PreviewSortOrder::CreatedDescending, facts));
    EXPECT_EQ(paths, (QStringList{S(u"/a"), S(u"/b"), S(u"/c")}));
    EXPECT_EQ(facts.reads(FakeFacts::Change), 0);
}

TEST(SortForPreview, ACancelLeavesTheListAsItWas) {
    FakeFacts facts;
    // The flag is set before any call, so every order must stop before it reorders anything or
    // reads any fact.
    CancelFlag cancel{true};
    QStringList paths = {S(u"/b"), S(u"/a")};
    // Values 0 to 5 are cast to PreviewSortOrder, so each is checked with the same unchanged list.
    for (int o = 0; o < 6; ++o) {
        EXPECT_FALSE(SortForPreview(paths, PreviewSortOrder(o), facts, &cancel));
        EXPECT_EQ(paths, (QStringList{S(u"/b"), S(u"/a")}));
    }
    EXPECT_EQ(facts.totalReads(), 0);
}
