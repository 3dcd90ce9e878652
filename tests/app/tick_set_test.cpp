/*
 * Tests the tick set a file tree keeps: an ordered list of ticked paths, the Ticked, Partly or
 * Unticked state each path gets from that list, and how unticking below a ticked folder splits the
 * folder into its other items. A TickSet is built with a child lister. The lister is only
 * consulted when a folder has to be split, so the pure ordering and state rules use one that
 * returns nothing, while the splitting tests use WalkedItemsOf on a real temporary folder. Files()
 * expands entries through ListSelection so coverage can be compared whatever the entry order.
 */
#include "app/filetree/folder_items.h"
#include "app/filetree/tick_set.h"
#include "run/selection.h"

#include "support/temp_dir.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

using test::TempDir;
using State = TickSet::State;

// For the rules that never split a folder, so never look at the disk.
TickSet::ChildLister NoChildren() {
    // Returns an empty list for any path, so no test using it depends on what is on disk.
    return [](const QString&) { return QStringList(); };
}

// Compares entry lists by the files they expand to, so "top" and "a2, a1, top/c, b2" count as
// equal when they cover the same files.
QSet<QString> Files(const QStringList& entries) {
    const QStringList files = ListSelection(entries).files;
    return QSet<QString>(files.begin(), files.end());
}

TEST(TickSet, KeepsTickOrderAndNeverHoldsAnItemTwice) {
    TickSet ticks(NoChildren());
    EXPECT_TRUE(ticks.tick(QStringLiteral("/p/z.txt")));
    EXPECT_TRUE(ticks.tick(QStringLiteral("/p/a/x.txt")));
    EXPECT_TRUE(ticks.tick(QStringLiteral("/q")));
    EXPECT_TRUE(ticks.tick(QStringLiteral("/p/b.txt")));
    EXPECT_EQ(ticks.entries(),
              (QStringList{QStringLiteral("/p/z.txt"), QStringLiteral("/p/a/x.txt"),
                           QStringLiteral("/q"), QStringLiteral("/p/b.txt")}));

    // Inside a ticked folder, or ticked already: nothing changes.
    EXPECT_FALSE(ticks.tick(QStringLiteral("/q/inner/file")));
    EXPECT_FALSE(ticks.tick(QStringLiteral("/q")));
    EXPECT_FALSE(ticks.tick(QStringLiteral("/p/b.txt")));
    EXPECT_EQ(ticks.entries().size(), 4);

    // A folder takes the place of everything ticked below it, as the newest entry.
    EXPECT_TRUE(ticks.tick(QStringLiteral("/p")));
    // Ticking /p removed /p/z.txt, /p/a/x.txt and /p/b.txt, so four entries became two, with /p
    // last after /q.
    EXPECT_EQ(ticks.entries(), (QStringList{QStringLiteral("/q"), QStringLiteral("/p")}));
    // A name that only starts like a ticked folder is not inside it.
    EXPECT_TRUE(ticks.tick(QStringLiteral("/qq")));
    // "/" covers every path, so each earlier entry, including /qq, collapses into this single
    // entry.
    EXPECT_TRUE(ticks.tick(QStringLiteral("/")));
    EXPECT_EQ(ticks.entries(), QStringList{QStringLiteral("/")});
}

TEST(TickSet, StatesComeFromTheEntries) {
    TickSet ticks(NoChildren());
    ticks.tick(QStringLiteral("/home/u/pics/a.jpg"));
    ticks.tick(QStringLiteral("/home/u/music"));
    const struct {
        const char* path;
        State state;
    } cases[] = {
        {"/", State::Partly},
        {"/home", State::Partly},
        {"/home/u", State::Partly},
        {"/home/u/pics", State::Partly},
        {"/home/u/pics/a.jpg", State::Ticked},
        {"/home/u/pics/b.jpg", State::Unticked},
        {"/home/u/music", State::Ticked},
        {"/home/u/music/deep/song.mp3", State::Ticked},
        {"/home/u/musicbox", State::Unticked},
        {"/etc", State::Unticked},
    };
    // Ancestors of a ticked entry are Partly, a ticked path and anything beneath a ticked folder
    // is Ticked, and a sibling such as /home/u/musicbox (a prefix match only) is Unticked.
    for (const auto& c : cases)
        EXPECT_EQ(ticks.state(QString::fromUtf8(c.path)), c.state) << c.path;

    // Unticking a partly ticked folder drops what lies below it.
    EXPECT_TRUE(ticks.untick(QStringLiteral("/home/u")));
    // Both entries lay below /home/u, so the set is empty; a second untick returns false because
    // nothing changes.
    EXPECT_TRUE(ticks.isEmpty());
    EXPECT_EQ(ticks.state(QStringLiteral("/")), State::Unticked);
    EXPECT_FALSE(ticks.untick(QStringLiteral("/home/u")));
}

TEST(TickSet, UntickingInsideATickedFolderLeavesTheRestTicked) {
    TempDir tmp;
    const QString top = tmp.mkdir(QStringLiteral("top"));
    const QString a1 = tmp.write(QStringLiteral("top/a1"));
    const QString a2 = tmp.write(QStringLiteral("top/.a2"));
    const QString b1 = tmp.write(QStringLiteral("top/B/b1"));
    const QString b2 = tmp.write(QStringLiteral("top/B/b2"));
    const QString c1 = tmp.write(QStringLiteral("top/c/c1"));
    const QString before = tmp.write(QStringLiteral("before"));
    const QString after = tmp.write(QStringLiteral("after"));

    // Splitting a ticked folder needs its real contents, so this set lists them from the disk.
    TickSet ticks(WalkedItemsOf);
    ticks.tick(before);
    ticks.tick(top);
    ticks.tick(after);
    const QSet<QString> all = Files(ticks.entries());

    // Before: before, top, after. Top's slot becomes a2, a1 and top/c, followed by b2 from
    // splitting B, and after stays last.
    ASSERT_TRUE(ticks.untick(b1));
    // The folder's place in the order goes to its other items, name order.
    EXPECT_EQ(ticks.entries(),
              (QStringList{before, a2, a1, tmp.path(QStringLiteral("top/c")), b2, after}));
    EXPECT_EQ(ticks.state(b1), State::Unticked);
    EXPECT_EQ(ticks.state(b2), State::Ticked);
    EXPECT_EQ(ticks.state(tmp.path(QStringLiteral("top/B"))), State::Partly);
    EXPECT_EQ(ticks.state(top), State::Partly);
    // The same files as before, but for the one unticked.
    QSet<QString> expected = all;
    expected.remove(b1);
    EXPECT_EQ(Files(ticks.entries()), expected);
    // c1 is not an entry itself but is still covered through the top/c entry.
    EXPECT_TRUE(expected.contains(c1));

    // Unticking a whole subfolder works the same way.
    TickSet again(WalkedItemsOf);
    again.tick(top);
    // B goes as a whole, so only top is split, into a2, a1 and top/c, with nothing left from B.
    ASSERT_TRUE(again.untick(tmp.path(QStringLiteral("top/B"))));
    EXPECT_EQ(again.entries(), (QStringList{a2, a1, tmp.path(QStringLiteral("top/c"))}));
}

TEST(FolderItems, TakesWhatAFolderWalkTakes) {
    TempDir tmp;
    const QString dir = tmp.mkdir(QStringLiteral("d"));
    const QString file = tmp.write(QStringLiteral("d/Zeta.txt"));
    const QString hidden = tmp.write(QStringLiteral("d/.hidden"));
    const QString sub = tmp.mkdir(QStringLiteral("d/alpha"));
    const QString toFile = tmp.path(QStringLiteral("d/link-to-file"));
    const QString dangling = tmp.path(QStringLiteral("d/dangling"));
    ASSERT_EQ(0, ::symlink("Zeta.txt", QFile::encodeName(toFile).constData()));
    ASSERT_EQ(0, ::symlink("nowhere", QFile::encodeName(dangling).constData()));
    ASSERT_EQ(0, ::symlink("..", QFile::encodeName(tmp.path(QStringLiteral("d/up"))).constData()));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(tmp.path(QStringLiteral("d/pipe"))).constData(), 0600));

    // The walk keeps the hidden file, the subfolder, the dangling link and the link to a file, in
    // name order regardless of case. It leaves out the link to ".." and the fifo. A missing folder
    // yields an empty list.
    EXPECT_EQ(WalkedItemsOf(dir), (QStringList{hidden, sub, dangling, toFile, file}));
    EXPECT_TRUE(WalkedItemsOf(tmp.path(QStringLiteral("missing"))).isEmpty());
    // Joining onto the root adds no second slash.
    EXPECT_EQ(ChildPath(QStringLiteral("/"), QStringLiteral("x")), QStringLiteral("/x"));
}

} // namespace
} // namespace zarnex
