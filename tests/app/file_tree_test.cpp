/*
 * Drives a shown FileTree over a real temporary folder with mouse clicks, keys, drag-and-drop and
 * changes on disk, and checks the ticked entries, the check states, the selected-folder signal and
 * the order of rows. The tree's view shows a proxy over a FileSystemTree that lists folders in the
 * background, so the helpers wait for listings before reading rows. They also map source indexes
 * before the view uses them. Paths are ticked through the check box's real screen rectangle, which
 * is taken from the style, and the sort of folder entries is also tested directly by locale.
 */
#include "app/filetree/checkable_file_model.h"
#include "app/filetree/file_system_tree.h"
#include "app/filetree/file_tree.h"
#include "app/filetree/file_tree_view.h"
#include "app/filetree/folder_listing.h"
#include "app/filetree/places_bar.h"

#include "base/native_name.h"
#include "run/selection.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

using test::TempDir;

// A shown tree over a small real folder:
//   root/a.txt, root/b.txt, root/sub/c.txt, root/sub/deep/d.txt, root/other/
class FileTreeTest : public ::testing::Test {
protected:
    // The tree must be shown and exposed before any test clicks, because visualRect and the
    // style's check-box rectangle need laid-out rows.
    void SetUp() override {
        a = tmp.write(QStringLiteral("root/a.txt"));
        b = tmp.write(QStringLiteral("root/b.txt"));
        c = tmp.write(QStringLiteral("root/sub/c.txt"));
        d = tmp.write(QStringLiteral("root/sub/deep/d.txt"));
        root = tmp.path(QStringLiteral("root"));
        sub = tmp.path(QStringLiteral("root/sub"));
        other = tmp.mkdir(QStringLiteral("root/other"));
        tree.resize(500, 700);
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    // The source model under the tree's proxy; its indexes must go through mapFromSource before
    // the view can use them.
    FileSystemTree* fs() const { return tree.model()->fileSystem(); }

    // Opens a folder and waits until our folder model has listed it on its worker.
    void open(const QString& folder) {
        // Counts the entries on disk, hidden and system ones included but not "." and "..". It
        // then waits until the model has nothing more to fetch and shows the same number of rows;
        // on timeout it prints the count and the names listed so far.
        ASSERT_TRUE(tree.setSelectedFolder(folder));
        const int onDisk = int(
            QDir(folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size());
        const QModelIndex index = fs()->index(folder);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !fs()->canFetchMore(index) && fs()->rowCount(index) == onDisk;
        })) << onDisk
            << " " << names(folder).join(u'|').toStdString();
    }

    // The names of a folder's rows, in the tree's order.
    QStringList names(const QModelIndex& folder) const {
        // Reads rowCount on each pass, so it reflects whatever the background listing has
        // delivered at that moment.
        QStringList list;
        for (int row = 0; row < fs()->rowCount(folder); ++row)
            list.append(fs()->index(row, 0, folder).data().toString());
        return list;
    }
    QStringList names(const QString& folder) const { return names(fs()->index(folder)); }

    // Waits until the tree shows these names in folder (it lists a folder in
    // the background, and again when it changes on disk).
    void expectNames(const QString& folder, const QStringList& expected) {
        (void)QTest::qWaitFor([&] { return names(folder) == expected; });
        // The wait's result is ignored, so a timeout is reported here with both the names found
        // and the names expected.
        EXPECT_EQ(names(folder), expected) << folder.toStdString();
    }

    // Scrolls the row into view so that its visualRect, and the clicks made on it, fall inside the
    // viewport.
    QModelIndex shown(const QString& path) {
        const QModelIndex index = tree.model()->indexOf(path);
        EXPECT_TRUE(index.isValid()) << path.toStdString();
        tree.view()->scrollTo(index);
        return index;
    }

    // Builds the same style option a row with a check box, an icon and text would have, and asks
    // the style where the check indicator goes. If any of the three features is missing, the
    // rectangle can come out elsewhere.
    QRect checkBoxOf(const QModelIndex& index) {
        QStyleOptionViewItem option;
        option.initFrom(tree.view()->viewport());
        option.rect = tree.view()->visualRect(index);
        option.features = QStyleOptionViewItem::HasCheckIndicator |
                          QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        option.decorationSize = tree.view()->iconSize();
        return tree.view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option,
                                                    tree.view());
    }

    void clickCheckBox(const QString& path) {
        const QModelIndex index = shown(path);
        // Clicks the centre of the indicator, which is what toggles the tick.
        QTest::mouseClick(tree.view()->viewport(), Qt::LeftButton, {}, checkBoxOf(index).center());
    }

    void clickName(const QString& path) {
        // Clicks 5 pixels in from the row's right end, well away from the check box, so the row is
        // selected without being ticked.
        const QRect row = tree.view()->visualRect(shown(path));
        QTest::mouseClick(tree.view()->viewport(), Qt::LeftButton, {},
                          QPoint(row.right() - 5, row.center().y()));
    }

    // Reads the state the model reports for painting, which covers partly ticked ancestors as well
    // as ticks.
    Qt::CheckState checkState(const QString& path) {
        const QModelIndex index = tree.model()->indexOf(path);
        return tree.model()->data(index, Qt::CheckStateRole).value<Qt::CheckState>();
    }

    // tmp is declared before tree, so the tree is destroyed first and never outlives the folder it
    // shows.
    TempDir tmp;
    QString a, b, c, d, root, sub, other;
    FileTree tree;
};

// Ticks are kept in the order they were clicked, and each click emits tickedEntriesChanged once.
TEST_F(FileTreeTest, MouseTicksInTickOrderAndFoldersTakeOverWhatIsBelow) {
    open(root);
    open(sub);
    QSignalSpy changed(&tree, &FileTree::tickedEntriesChanged);

    clickCheckBox(c);
    clickCheckBox(b);
    clickCheckBox(a);
    EXPECT_EQ(tree.tickedEntries(), (QStringList{c, b, a}));
    EXPECT_EQ(changed.size(), 3);

    // Ticking the folder that holds c replaces c by the folder.
    clickCheckBox(sub);
    // The folder goes to the end of the list, and c, now covered by it, is dropped from the list.
    EXPECT_EQ(tree.tickedEntries(), (QStringList{b, a, sub}));
    // A file inside the ticked folder adds nothing; its box already shows ticked.
    EXPECT_EQ(checkState(d), Qt::Checked);
    // tickPaths returns false when nothing is added, here because sub already covers d.
    EXPECT_FALSE(tree.tickPaths({d}));
    EXPECT_EQ(tree.tickedEntries(), (QStringList{b, a, sub}));

    // Ancestors show a partly ticked box, up to "/"; a folder without ticks none.
    for (const QString& folder : {root, tmp.path(), QStringLiteral("/")})
        EXPECT_EQ(checkState(folder), Qt::PartiallyChecked) << folder.toStdString();
    // A folder with nothing ticked at or below it stays unchecked, even though its siblings have
    // ticks.
    EXPECT_EQ(checkState(other), Qt::Unchecked);

    // A click on a ticked file inside the ticked folder unticks just that file.
    clickCheckBox(c);
    // Unticking c inside the ticked sub leaves the rest of sub ticked. The ticked entries then
    // name deep instead of sub, and sub turns partly checked.
    EXPECT_EQ(checkState(c), Qt::Unchecked);
    EXPECT_EQ(checkState(d), Qt::Checked);
    EXPECT_EQ(checkState(sub), Qt::PartiallyChecked);
    EXPECT_EQ(tree.tickedEntries(), (QStringList{b, a, tmp.path(QStringLiteral("root/sub/deep"))}));

    // A click on a partly ticked folder ticks all of it.
    clickCheckBox(root);
    // A click on a partly checked folder ticks the whole folder and replaces the entries below it.
    // A second click unticks everything, up to "/".
    EXPECT_EQ(tree.tickedEntries(), QStringList{root});
    clickCheckBox(root);
    EXPECT_TRUE(tree.tickedEntries().isEmpty());
    EXPECT_EQ(checkState(QStringLiteral("/")), Qt::Unchecked);
}

// The 30 files are written from f30 down to f01, zero-padded, so creation order is the reverse of
// the sorted order. Folder deep then holds d.txt plus these 30, which makes 31 rows.
TEST_F(FileTreeTest, AListedFolderIsSortedFoldersFirst) {
    for (int i = 30; i > 0; --i)
        tmp.write(QStringLiteral("root/sub/deep/f%1").arg(i, 2, 10, QLatin1Char('0')));
    open(root);
    open(tmp.path(QStringLiteral("root/sub/deep")));
    const QStringList top{QStringLiteral("other"), QStringLiteral("sub"), QStringLiteral("a.txt"),
                          QStringLiteral("b.txt")};
    // The model sorts a folder a moment after listing it; a loaded machine
    // may take longer than the short wait in open().
    (void)QTest::qWaitFor([&] {
        // Waits for both folders to be sorted, because each folder is sorted on its own after it
        // is listed.
        return names(root) == top &&
               names(tmp.path(QStringLiteral("root/sub/deep"))).value(1) == QStringLiteral("f01");
    });
    EXPECT_EQ(names(root), top);
    const QStringList deep = names(tmp.path(QStringLiteral("root/sub/deep")));
    ASSERT_EQ(deep.size(), 31);
    EXPECT_EQ(deep.first(), QStringLiteral("d.txt"));
    EXPECT_EQ(deep.at(1), QStringLiteral("f01"));
    EXPECT_EQ(deep.last(), QStringLiteral("f30"));
}

// Space on the current row toggles its tick, just as a click on the box does.
TEST_F(FileTreeTest, SpaceTicksAndUnticksTheCurrentItem) {
    open(root);
    tree.view()->setFocus();
    tree.view()->setCurrentIndex(shown(b));
    QTest::keyClick(tree.view(), Qt::Key_Space);
    EXPECT_EQ(tree.tickedEntries(), QStringList{b});
    QTest::keyClick(tree.view(), Qt::Key_Space);
    EXPECT_TRUE(tree.tickedEntries().isEmpty());
}

// clearChecks emits once when there is something to clear and not at all when nothing is ticked,
// so the count stays 1 after the second call.
TEST_F(FileTreeTest, ClearChecksRemovesEveryMark) {
    ASSERT_TRUE(tree.tickPaths({a, sub}));
    QSignalSpy changed(&tree, &FileTree::tickedEntriesChanged);
    tree.clearChecks();
    EXPECT_TRUE(tree.tickedEntries().isEmpty());
    EXPECT_EQ(changed.size(), 1);
    for (const QString& path : {a, sub, d, root})
        EXPECT_EQ(checkState(path), Qt::Unchecked) << path.toStdString();
    tree.clearChecks();
    EXPECT_EQ(changed.size(), 1);
}

// The trailing slash is dropped, and every ancestor on the way is expanded. The signal carries the
// path and false, meaning the program made the choice.
TEST_F(FileTreeTest, SelectedFolderOpensExistingFoldersOnly) {
    QSignalSpy selected(&tree, &FileTree::selectedFolderChanged);
    EXPECT_TRUE(tree.setSelectedFolder(sub + QStringLiteral("/")));
    EXPECT_EQ(tree.selectedFolder(), sub);
    EXPECT_TRUE(tree.view()->isExpanded(tree.model()->indexOf(root)));
    EXPECT_TRUE(tree.view()->isExpanded(tree.model()->indexOf(sub)));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), sub);
    EXPECT_FALSE(selected[0][1].toBool()); // the program's choice, not the user's

    // A folder that no longer exists, a file and an empty path are each refused; the selection
    // stays sub and no signal is sent.
    const QString gone = tmp.mkdir(QStringLiteral("gone"));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_FALSE(tree.setSelectedFolder(gone));
    EXPECT_FALSE(tree.setSelectedFolder(a)); // a file is no folder
    EXPECT_FALSE(tree.setSelectedFolder(QString()));
    EXPECT_EQ(tree.selectedFolder(), sub);
    EXPECT_EQ(selected.size(), 1);
}

// Clicks, arrow keys and the places bar all report true as the signal's second argument, which
// marks the user's own choice.
TEST_F(FileTreeTest, TheUsersFolderChoiceIsToldFromTheProgramsOne) {
    open(root);
    QSignalSpy selected(&tree, &FileTree::selectedFolderChanged);

    clickName(other);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), other);
    EXPECT_TRUE(selected[0][1].toBool());

    // Selecting a file clears selectedFolder, but the test expects no further signal for it.
    clickName(a); // a file is no folder: nothing to remember
    EXPECT_EQ(selected.size(), 1);
    EXPECT_TRUE(tree.selectedFolder().isEmpty());

    tree.view()->setCurrentIndex(shown(other));
    selected.clear();
    QTest::keyClick(tree.view(), Qt::Key_Down); // "sub" follows "other" in any order
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), sub);
    EXPECT_TRUE(selected[0][1].toBool());

    // A shortcut button is the user's choice too.
    QAction* home = tree.placesBar()->actions().value(0);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->data().toString(), QDir::homePath());
    home->trigger();
    EXPECT_EQ(tree.selectedFolder(), QDir::homePath());
    EXPECT_TRUE(selected.last()[1].toBool());
}

// Only local files and folders are ticked, in drop order: the web URL is skipped, and d adds
// nothing because sub already covers it.
TEST_F(FileTreeTest, DroppedFilesAndFoldersAreTickedInDropOrder) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(sub), QUrl(QStringLiteral("https://example.org/x")),
                  QUrl::fromLocalFile(a), QUrl::fromLocalFile(d)});
    // QDragEnterEvent takes an integer point and QDropEvent a floating one, so the same position
    // is passed in both forms.
    const QPointF at(100, 100);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tree, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tree, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // d lies inside the dropped folder, so it adds nothing.
    EXPECT_EQ(tree.tickedEntries(), (QStringList{sub, a}));

    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    // A drag that carries text without URLs is refused when it enters.
    QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tree, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// Link up points to sub's parent, an ancestor, so it shows no children and cannot open into a
// loop. Link side points to the sibling other and still opens.
TEST_F(FileTreeTest, ALinkBackToItsOwnFolderIsNotOpened) {
    ASSERT_EQ(0, ::symlink("..", QFile::encodeName(tmp.path(QStringLiteral("root/sub/up")))));
    ASSERT_EQ(0,
              ::symlink("../other", QFile::encodeName(tmp.path(QStringLiteral("root/sub/side")))));
    open(root);
    open(sub);
    EXPECT_FALSE(tree.model()->hasChildren(shown(tmp.path(QStringLiteral("root/sub/up")))));
    EXPECT_TRUE(tree.model()->hasChildren(shown(tmp.path(QStringLiteral("root/sub/side")))));
    EXPECT_TRUE(tree.model()->hasChildren(shown(tmp.path(QStringLiteral("root/sub/deep")))));
}

// Folders first, then names as the user's language reads them: case
// ignored, digits as numbers; the C locale compares case-folded text.
TEST(FolderOrderTest, FoldersFirstThenNamesAsTheLanguageReadsThem) {
    // One locale, with the order its names must come out in.
    struct Case {
        QLocale locale;
        std::vector<const char*> expected;
    };
    // In English, case is ignored and digits compare as numbers, so F2, f9, f10 follow each other
    // and the accented name sorts among the letters. In the C locale the case-folded names compare
    // code point by code point: f10 comes before f2 because '1' < '2', and the accented name comes
    // last because its first code point is above ASCII.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {"alpha", "Zeta", "b.txt", "\u00E9t\u00E9.txt", "F2.txt", "f9.txt", "f10.txt", "z.txt"}},
        {QLocale::c(),
         {"alpha", "Zeta", "b.txt", "f10.txt", "F2.txt", "f9.txt", "z.txt", "\u00E9t\u00E9.txt"}},
    };
    for (const Case& c : cases) {
        std::vector<FolderEntry> entries;
        for (const char* name : {"f10.txt", "z.txt", "F2.txt", "Zeta", "\u00E9t\u00E9.txt",
                                 "f9.txt", "alpha", "b.txt"}) {
            FolderEntry entry;
            entry.name = QString::fromUtf8(name);
            // The native bytes are the UTF-8 of the name here, so this test checks the order only
            // and not byte handling.
            entry.native = entry.name.toUtf8();
            // Only alpha and Zeta are folders, so they come first in both locales.
            entry.folder = entry.name == u"Zeta" || entry.name == u"alpha";
            entries.push_back(entry);
        }
        SortFolderEntries(entries, c.locale);
        QStringList names, expected;
        for (const FolderEntry& entry : entries)
            names.append(entry.name);
        for (const char* name : c.expected)
            expected.append(QString::fromUtf8(name));
        EXPECT_EQ(names, expected) << c.locale.name().toStdString();
    }
}

// A link to a folder sorts among the folders and a link to a file among the files. Case is
// ignored, so alpha, to-folder, Zeta.
TEST_F(FileTreeTest, AFolderIsShownFoldersFirstThenByNameCaseIgnored) {
    const QString mixed = tmp.mkdir(QStringLiteral("mixed"));
    for (const char* name : {"F3.txt", "f2.txt", "b.txt"})
        tmp.write(QStringLiteral("mixed/") + QLatin1String(name));
    tmp.mkdir(QStringLiteral("mixed/Zeta"));
    const QString inner = tmp.mkdir(QStringLiteral("mixed/alpha/inner"));
    ASSERT_EQ(0, ::symlink("alpha", QFile::encodeName(mixed + QStringLiteral("/to-folder"))));
    ASSERT_EQ(0, ::symlink("b.txt", QFile::encodeName(mixed + QStringLiteral("/to-file"))));

    // Opened from below before "mixed" is listed: the folder on the way is
    // shown at once and takes its place when "mixed" comes in.
    ASSERT_TRUE(tree.setSelectedFolder(inner));
    // The wait also covers the step where the folder on the way to inner, shown early, is replaced
    // by the full listing of mixed.
    expectNames(mixed, {QStringLiteral("alpha"), QStringLiteral("to-folder"),
                        QStringLiteral("Zeta"), QStringLiteral("b.txt"), QStringLiteral("f2.txt"),
                        QStringLiteral("F3.txt"), QStringLiteral("to-file")});
    EXPECT_EQ(tree.selectedFolder(), inner);
    EXPECT_TRUE(tree.view()->isExpanded(tree.model()->indexOf(mixed + QStringLiteral("/alpha"))));
}

// Creates two files: one whose name holds a byte that is not valid UTF-8 on its own, and its UTF-8
// look-alike. It also creates a folder whose name holds such a byte, with x.txt inside it.
TEST_F(FileTreeTest, ANameThatIsNotUtf8IsShownLossyYetItsFolderOpensAndItsTickFindsIt) {
    const QString odd = tmp.mkdir(QStringLiteral("odd"));
    const QByteArray folder = QFile::encodeName(odd);
    QFile file(QString::fromUtf8(folder + "/caf\xc3\xa9.txt")); // its look-alike in UTF-8
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const int fd = ::open(folder + "/caf\xe9.txt", O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(0, ::mkdir(folder + "/d\xe9p", 0755));
    ASSERT_EQ(0, ::close(::open(folder + "/d\xe9p/x.txt", O_CREAT | O_WRONLY, 0644)));

    // The expected display name, with U+FFFD where the invalid byte sits.
    const QString lossy = QStringLiteral("caf\uFFFD.txt");
    // (Qt's own folder listing leaves such names out, so open() would not do.)
    ASSERT_TRUE(tree.setSelectedFolder(odd));
    // The folder comes first, then the look-alike, then the lossy name, as the sort places them.
    expectNames(odd, {QStringLiteral("d\uFFFDp"), QStringLiteral("caf\u00E9.txt"), lossy});

    // The folder is listed by its real bytes.
    const QModelIndex dep = fs()->index(0, 0, fs()->index(odd));
    ASSERT_TRUE(fs()->canFetchMore(dep));
    fs()->fetchMore(dep);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs()->rowCount(dep) == 1; }));
    EXPECT_EQ(fs()->index(0, 0, dep).data().toString(), QStringLiteral("x.txt"));

    // A tick names the file as shown; the selection finds the real one.
    const QModelIndex shownLossy = tree.model()->mapFromSource(fs()->index(2, 0, fs()->index(odd)));
    tree.view()->scrollTo(shownLossy);
    QTest::mouseClick(tree.view()->viewport(), Qt::LeftButton, {}, checkBoxOf(shownLossy).center());
    ASSERT_EQ(tree.tickedEntries(), QStringList{odd + u'/' + lossy});
    // The tick names the lossy shown path, yet ListSelection resolves it to the one real file, and
    // NativePath gives back the original bytes.
    const Selection selection = ListSelection(tree.tickedEntries());
    ASSERT_EQ(selection.files.size(), 1);
    EXPECT_EQ(NativePath(selection.files.first()), folder + "/caf\xe9.txt");
}

// Removing a file and adding a file and a folder must reach the listing in sorted order. The
// current index and the expansion stay, and no selected-folder signal is sent.
TEST_F(FileTreeTest, ChangesOnDiskComeInInOrderAndTheSelectionStays) {
    open(root);
    open(sub);
    tree.view()->setCurrentIndex(shown(c));
    QSignalSpy selected(&tree, &FileTree::selectedFolderChanged);

    ASSERT_TRUE(QFile::remove(a));
    tmp.write(QStringLiteral("root/c.txt"));
    tmp.mkdir(QStringLiteral("root/aaa"));
    expectNames(root, {QStringLiteral("aaa"), QStringLiteral("other"), QStringLiteral("sub"),
                       QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    EXPECT_EQ(tree.model()->filePath(tree.view()->currentIndex()), c);
    EXPECT_TRUE(tree.view()->isExpanded(tree.model()->indexOf(sub)));
    EXPECT_TRUE(selected.isEmpty());

    // So many scattered changes that the folder's rows are replaced at once.
    const QString many = tmp.mkdir(QStringLiteral("many"));
    // Every even-numbered file of 3000 is removed, which scatters 1500 deletions across the
    // folder; the odd-numbered names must remain in order.
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i)
        tmp.write(QStringLiteral("many/n%1").arg(i, 4, 10, QLatin1Char('0')));
    open(many);
    QStringList expected;
    for (int i = 0; i < kFiles; ++i) {
        if (i % 2 == 0)
            ASSERT_TRUE(QFile::remove(
                tmp.path(QStringLiteral("many/n%1").arg(i, 4, 10, QLatin1Char('0')))));
        else
            expected.append(QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0')));
    }
    expectNames(many, expected);
}

} // namespace
} // namespace zarnex
