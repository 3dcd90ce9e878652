#include "run/selection.h"

#include "base/native_name.h"

#include "run_support.h"
#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

using test::TempDir;

qsizetype IndexOf(const QStringList& list, const QString& path) {
    const qsizetype at = list.indexOf(path);
    EXPECT_GE(at, 0) << "missing: " << path.toStdString();
    return at;
}

void Symlink(const QString& target, const QString& link) {
    ASSERT_EQ(
        0, ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()));
}

TEST(Selection, FilesFirstThenEachFolderDepthFirst) {
    TempDir tmp;
    const QString t2 = tmp.write(QStringLiteral("loose/t2.txt"));
    const QString t1 = tmp.write(QStringLiteral("loose/t1.txt"));
    const QString own1 = tmp.write(QStringLiteral("tree/own1.jpg"));
    const QString hidden = tmp.write(QStringLiteral("tree/.hidden"));
    const QString a1 = tmp.write(QStringLiteral("tree/a/a1"));
    const QString a2 = tmp.write(QStringLiteral("tree/a/deep/a2"));
    const QString b1 = tmp.write(QStringLiteral("tree/b/b1"));
    tmp.mkdir(QStringLiteral("tree/empty"));
    const QString other = tmp.write(QStringLiteral("other/o1"));

    const Selection s = ListSelection(
        {t2, tmp.path(QStringLiteral("tree")), tmp.path(QStringLiteral("other")), t1});
    ASSERT_EQ(s.files.size(), 8) << s.files.join(u'\n').toStdString();
    // Ticked files in tick order, before any folder's content.
    EXPECT_EQ(s.files[0], t2);
    EXPECT_EQ(s.files[1], t1);
    // The folder's own files (hidden ones too) come before its subfolders' files.
    for (const QString& own : {own1, hidden})
        for (const QString& below : {a1, a2, b1})
            EXPECT_LT(IndexOf(s.files, own), IndexOf(s.files, below));
    // A subfolder is finished before the next one starts.
    const qsizetype ia1 = IndexOf(s.files, a1), ia2 = IndexOf(s.files, a2),
                    ib1 = IndexOf(s.files, b1);
    EXPECT_EQ(std::abs(ia1 - ia2), 1);
    EXPECT_TRUE(ib1 < std::min(ia1, ia2) || ib1 > std::max(ia1, ia2));
    // Folders in tick order.
    EXPECT_EQ(s.files.last(), other);
    EXPECT_TRUE(s.skippedFolders.isEmpty());
    EXPECT_TRUE(s.skippedEntries.isEmpty());
}

TEST(Selection, EveryFileOnceWhateverWasTickedTwice) {
    TempDir tmp;
    const QString f = tmp.write(QStringLiteral("d/f.txt"));
    const QString g = tmp.write(QStringLiteral("d/sub/g.txt"));
    const QString d = tmp.path(QStringLiteral("d"));
    const QString sub = tmp.path(QStringLiteral("d/sub"));

    // A file and the folder that holds it, the same file and folder spelled
    // differently, a subfolder of a ticked folder before and after it.
    const Selection s = ListSelection({sub, f, d + QStringLiteral("/./f.txt"), d + u'/',
                                       tmp.path(QStringLiteral("d/sub/../sub")), sub, d});
    EXPECT_EQ(s.files.size(), 2) << s.files.join(u'\n').toStdString();
    EXPECT_EQ(s.files.count(f), 1);
    EXPECT_EQ(s.files.count(g), 1);
    EXPECT_EQ(s.files.first(), f);
}

// Each folder's files, then its subfolders, by name with only A-Z folded,
// whatever order the file system keeps them in.
TEST(Selection, EachFolderListsByName) {
    TempDir tmp;
    QStringList want;
    for (const char* name : {"alpha.pdf", "bravo.pdf", "charlie.pdf", "Delta.pdf", "echo.pdf",
                             "foxtrot.pdf", "golf.pdf", "zulu", "\u00c4rger.pdf"})
        want << tmp.path(QStringLiteral("d/") + QString::fromUtf8(name));
    for (const char* name : {"A/x", "b/x", "b/y/x", "C/x"})
        want << tmp.path(QStringLiteral("d/") + QString::fromUtf8(name));
    QStringList shuffled = want;
    std::reverse(shuffled.begin(), shuffled.end());
    for (const QString& path : shuffled)
        tmp.write(path.mid(tmp.path().size() + 1));
    EXPECT_EQ(ListSelection({tmp.path(QStringLiteral("d"))}).files, want);
}

// Ticking a file inside a ticked folder adds nothing: the file comes where the
// folder's walk meets it, whether it was ticked before or after the folder.
TEST(Selection, FileTickedInsideATickedFolderComesInTheWalk) {
    TempDir tmp;
    const QString a = tmp.write(QStringLiteral("d/a.txt"));
    const QString z = tmp.write(QStringLiteral("d/sub/z.txt"));
    const QString loose = tmp.write(QStringLiteral("loose.txt"));
    const QString d = tmp.path(QStringLiteral("d"));
    EXPECT_EQ(ListSelection({z, d, loose}).files, QStringList({loose, a, z}));
    EXPECT_EQ(ListSelection({d, z}).files, QStringList({a, z}));

    // A file that the walk does not reach (behind a link to a folder) keeps its place after it.
    const QString x = tmp.write(QStringLiteral("elsewhere/x.txt"));
    Symlink(tmp.path(QStringLiteral("elsewhere")), tmp.path(QStringLiteral("d/link")));
    EXPECT_EQ(ListSelection({tmp.path(QStringLiteral("d/link/x.txt")), d}).files,
              QStringList({a, z, tmp.path(QStringLiteral("d/link/x.txt"))}));
    Q_UNUSED(x);
}

// A folder ticked before the folder that holds it is taken into the outer
// folder: its files come where the outer walk meets them, as if only the outer
// folder were ticked. One that the outer walk cannot reach keeps its files.
TEST(Selection, FolderInsideATickedFolderTakesItsPlaceThere) {
    TempDir tmp;
    tmp.write(QStringLiteral("d/f1"));
    tmp.write(QStringLiteral("d/f2"));
    tmp.write(QStringLiteral("d/a/a1"));
    tmp.write(QStringLiteral("d/sub/g1"));
    tmp.write(QStringLiteral("d/sub/deep/g2"));
    tmp.write(QStringLiteral("d/z/z1"));
    const QString d = tmp.path(QStringLiteral("d"));
    const QString sub = tmp.path(QStringLiteral("d/sub"));
    const QStringList outerOnly = ListSelection({d}).files;
    ASSERT_EQ(outerOnly.size(), 6);
    const auto lines = [](const QStringList& files) { return files.join(u'\n').toStdString(); };
    EXPECT_EQ(lines(ListSelection({sub, d}).files), lines(outerOnly));
    EXPECT_EQ(lines(ListSelection({tmp.path(QStringLiteral("d/sub/deep")), sub, d}).files),
              lines(outerOnly));

    // Reached through a link only: not part of the outer walk.
    tmp.write(QStringLiteral("elsewhere/x"));
    Symlink(tmp.path(QStringLiteral("elsewhere")), tmp.path(QStringLiteral("d/link")));
    const QStringList viaLink = ListSelection({tmp.path(QStringLiteral("d/link")), d}).files;
    EXPECT_EQ(lines(viaLink.mid(0, 6)), lines(outerOnly));
    EXPECT_EQ(viaLink.mid(6), QStringList({tmp.path(QStringLiteral("d/link/x"))}));
}

TEST(Selection, LinksAndSpecialEntries) {
    TempDir tmp;
    const QString real = tmp.write(QStringLiteral("d/real.txt"));
    const QString outside = tmp.write(QStringLiteral("elsewhere/x.txt"));
    Symlink(tmp.path(QStringLiteral("d")), tmp.path(QStringLiteral("d/loop")));
    Symlink(tmp.path(QStringLiteral("elsewhere")), tmp.path(QStringLiteral("d/tofolder")));
    Symlink(real, tmp.path(QStringLiteral("d/tofile")));
    Symlink(tmp.path(QStringLiteral("nowhere")), tmp.path(QStringLiteral("d/dangling")));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(tmp.path(QStringLiteral("d/fifo"))).constData(), 0600));

    const QString missing = tmp.path(QStringLiteral("no/such/file"));
    const QString fifo = tmp.path(QStringLiteral("d/fifo"));
    const Selection s = ListSelection({missing, fifo, tmp.path(QStringLiteral("d"))});

    // Links to files (or to nothing) are entries of their own; links to
    // folders are neither followed nor listed, so the loop ends.
    QStringList files = s.files;
    files.sort();
    EXPECT_EQ(files, QStringList({tmp.path(QStringLiteral("d/dangling")), real,
                                  tmp.path(QStringLiteral("d/tofile"))}));
    EXPECT_FALSE(s.files.contains(outside));
    EXPECT_EQ(s.skippedEntries, QStringList({missing, fifo}));

    // A link the user ticks is taken for the folder it points to.
    const Selection viaLink = ListSelection({tmp.path(QStringLiteral("d/tofolder"))});
    EXPECT_EQ(viaLink.files, QStringList({tmp.path(QStringLiteral("d/tofolder/x.txt"))}));
}

// Names that are not UTF-8 are listed as their bytes, and a path spelled
// the way Qt spells it (U+FFFD per bad byte, as the window's tree hands it
// on) is found again when exactly one name of its folder reads like that.
TEST(Selection, NamesThatAreNotUtf8) {
    TempDir tmp;
    tmp.mkdir(QStringLiteral("d"));
    const QByteArray d = QFile::encodeName(tmp.path(QStringLiteral("d"))) + '/';
    const std::vector<QByteArray> names = {"caf\xE9.txt", "a\xE8", "a\xE9", "sub\xFC"};
    for (const QByteArray& name : names)
        ASSERT_EQ(0, ::mkdir(d + name, 0755));
    ASSERT_EQ(0, ::rmdir(d + "caf\xE9.txt"));
    ASSERT_EQ(0, ::close(::open(d + "caf\xE9.txt", O_CREAT | O_WRONLY, 0644)));
    ASSERT_EQ(0, ::close(::open(d + "sub\xFC/in\xE9", O_CREAT | O_WRONLY, 0644)));
    const QString cafe = NameToText(d + "caf\xE9.txt");
    const QString inner = NameToText(d + "sub\xFC/in\xE9");

    const Selection walked = ListSelection({tmp.path(QStringLiteral("d"))});
    EXPECT_EQ(walked.files, QStringList({cafe, inner}));
    for (const QString& file : walked.files) {
        struct stat st;
        EXPECT_EQ(0, ::lstat(NativePath(file).constData(), &st));
    }

    const QString lossy = QFile::decodeName(d + "caf\xE9.txt");
    const QString lossyInner = QFile::decodeName(d + "sub\xFC/in\xE9");
    const QString ambiguous = QFile::decodeName(d + "a\xE9");
    const Selection ticked = ListSelection({lossy, lossyInner, ambiguous});
    EXPECT_EQ(ticked.files, QStringList({cafe, inner}));
    EXPECT_EQ(ticked.skippedEntries, QStringList({ambiguous}));
}

TEST(Selection, UnreadableFolderIsSkippedAndReported) {
    TempDir tmp;
    const QString keep = tmp.write(QStringLiteral("d/keep.txt"));
    tmp.write(QStringLiteral("d/locked/secret.txt"));
    const QString locked = tmp.path(QStringLiteral("d/locked"));
    ASSERT_EQ(0, ::chmod(QFile::encodeName(locked).constData(), 0));
    Selection s;
    {
        test::WithoutDacOverride noOverride;
        if (!noOverride.active()) {
            ::chmod(QFile::encodeName(locked).constData(), 0700);
            GTEST_SKIP() << "file modes do not apply to this process";
        }
        s = ListSelection({tmp.path(QStringLiteral("d"))});
    }
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    EXPECT_EQ(s.files, QStringList({keep}));
    EXPECT_EQ(s.skippedFolders, QStringList({locked + u'/'}));
}

TEST(Selection, EmptyFoldersGiveNoFiles) {
    TempDir tmp;
    tmp.mkdir(QStringLiteral("d/e1/e2"));
    tmp.mkdir(QStringLiteral("d/e3"));
    const Selection s = ListSelection({tmp.path(QStringLiteral("d"))});
    EXPECT_TRUE(s.files.isEmpty());
    EXPECT_TRUE(s.skippedFolders.isEmpty());
}

TEST(Selection, StopsWhenCancelled) {
    TempDir tmp;
    for (int i = 0; i < 5; ++i) {
        tmp.write(QStringLiteral("a/f%1").arg(i));
        tmp.write(QStringLiteral("b/f%1").arg(i));
    }
    CancelFlag cancel{false};
    QStringList folders;
    const Selection s =
        ListSelection({tmp.path(QStringLiteral("a")), tmp.path(QStringLiteral("b"))}, &cancel,
                      [&](qint64, qint64, const QString& folder) {
                          folders.append(folder);
                          cancel = true;
                      });
    // The stop is seen before the first file of the first folder.
    EXPECT_EQ(folders, QStringList({tmp.path(QStringLiteral("a/"))}));
    EXPECT_TRUE(s.files.isEmpty());
}

} // namespace
} // namespace zarnex
