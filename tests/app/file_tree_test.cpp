#include "app/filetree/checkable_file_model.h"
#include "app/filetree/file_tree.h"
#include "app/filetree/file_tree_view.h"
#include "app/filetree/places_bar.h"

#include "support/temp_dir.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

namespace zarnex {
namespace {

using test::TempDir;

// A shown tree over a small real folder:
//   root/a.txt, root/b.txt, root/sub/c.txt, root/sub/deep/d.txt, root/other/
class FileTreeTest : public ::testing::Test {
protected:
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

    QFileSystemModel* fs() const { return tree.model()->fileSystem(); }

    // Opens a folder and waits until the file system model has listed it.
    void open(const QString& folder) {
        ASSERT_TRUE(tree.setSelectedFolder(folder));
        const int onDisk = int(
            QDir(folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size());
        const QModelIndex index = fs()->index(folder);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !fs()->canFetchMore(index) && fs()->rowCount(index) == onDisk; }));
        QTest::qWait(20); // the model sorts the folder right after listing it
    }

    QModelIndex shown(const QString& path) {
        const QModelIndex index = tree.model()->indexOf(path);
        EXPECT_TRUE(index.isValid()) << path.toStdString();
        tree.view()->scrollTo(index);
        return index;
    }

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
        QTest::mouseClick(tree.view()->viewport(), Qt::LeftButton, {}, checkBoxOf(index).center());
    }

    void clickName(const QString& path) {
        const QRect row = tree.view()->visualRect(shown(path));
        QTest::mouseClick(tree.view()->viewport(), Qt::LeftButton, {},
                          QPoint(row.right() - 5, row.center().y()));
    }

    Qt::CheckState checkState(const QString& path) {
        const QModelIndex index = tree.model()->indexOf(path);
        return tree.model()->data(index, Qt::CheckStateRole).value<Qt::CheckState>();
    }

    TempDir tmp;
    QString a, b, c, d, root, sub, other;
    FileTree tree;
};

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
    EXPECT_EQ(tree.tickedEntries(), (QStringList{b, a, sub}));
    // A file inside the ticked folder adds nothing; its box already shows ticked.
    EXPECT_EQ(checkState(d), Qt::Checked);
    EXPECT_FALSE(tree.tickPaths({d}));
    EXPECT_EQ(tree.tickedEntries(), (QStringList{b, a, sub}));

    // Ancestors show a partly ticked box, up to "/"; a folder without ticks none.
    for (const QString& folder : {root, tmp.path(), QStringLiteral("/")})
        EXPECT_EQ(checkState(folder), Qt::PartiallyChecked) << folder.toStdString();
    EXPECT_EQ(checkState(other), Qt::Unchecked);

    // A click on a ticked file inside the ticked folder unticks just that file.
    clickCheckBox(c);
    EXPECT_EQ(checkState(c), Qt::Unchecked);
    EXPECT_EQ(checkState(d), Qt::Checked);
    EXPECT_EQ(checkState(sub), Qt::PartiallyChecked);
    EXPECT_EQ(tree.tickedEntries(), (QStringList{b, a, tmp.path(QStringLiteral("root/sub/deep"))}));

    // A click on a partly ticked folder ticks all of it.
    clickCheckBox(root);
    EXPECT_EQ(tree.tickedEntries(), QStringList{root});
    clickCheckBox(root);
    EXPECT_TRUE(tree.tickedEntries().isEmpty());
    EXPECT_EQ(checkState(QStringLiteral("/")), Qt::Unchecked);
}

TEST_F(FileTreeTest, AListedFolderIsSortedFoldersFirst) {
    for (int i = 30; i > 0; --i)
        tmp.write(QStringLiteral("root/sub/deep/f%1").arg(i, 2, 10, QLatin1Char('0')));
    open(root);
    open(tmp.path(QStringLiteral("root/sub/deep")));
    const auto names = [&](const QString& folder) {
        QStringList list;
        const QModelIndex parent = fs()->index(folder);
        for (int row = 0; row < fs()->rowCount(parent); ++row)
            list.append(fs()->index(row, 0, parent).data().toString());
        return list;
    };
    const QStringList top{QStringLiteral("other"), QStringLiteral("sub"), QStringLiteral("a.txt"),
                          QStringLiteral("b.txt")};
    // The model sorts a folder a moment after listing it; a loaded machine
    // may take longer than the short wait in open().
    (void)QTest::qWaitFor([&] {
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

TEST_F(FileTreeTest, SpaceTicksAndUnticksTheCurrentItem) {
    open(root);
    tree.view()->setFocus();
    tree.view()->setCurrentIndex(shown(b));
    QTest::keyClick(tree.view(), Qt::Key_Space);
    EXPECT_EQ(tree.tickedEntries(), QStringList{b});
    QTest::keyClick(tree.view(), Qt::Key_Space);
    EXPECT_TRUE(tree.tickedEntries().isEmpty());
}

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

TEST_F(FileTreeTest, SelectedFolderOpensExistingFoldersOnly) {
    QSignalSpy selected(&tree, &FileTree::selectedFolderChanged);
    EXPECT_TRUE(tree.setSelectedFolder(sub + QStringLiteral("/")));
    EXPECT_EQ(tree.selectedFolder(), sub);
    EXPECT_TRUE(tree.view()->isExpanded(tree.model()->indexOf(root)));
    EXPECT_TRUE(tree.view()->isExpanded(tree.model()->indexOf(sub)));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), sub);
    EXPECT_FALSE(selected[0][1].toBool()); // the program's choice, not the user's

    const QString gone = tmp.mkdir(QStringLiteral("gone"));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_FALSE(tree.setSelectedFolder(gone));
    EXPECT_FALSE(tree.setSelectedFolder(a)); // a file is no folder
    EXPECT_FALSE(tree.setSelectedFolder(QString()));
    EXPECT_EQ(tree.selectedFolder(), sub);
    EXPECT_EQ(selected.size(), 1);
}

TEST_F(FileTreeTest, TheUsersFolderChoiceIsToldFromTheProgramsOne) {
    open(root);
    QSignalSpy selected(&tree, &FileTree::selectedFolderChanged);

    clickName(other);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), other);
    EXPECT_TRUE(selected[0][1].toBool());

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

TEST_F(FileTreeTest, DroppedFilesAndFoldersAreTickedInDropOrder) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(sub), QUrl(QStringLiteral("https://example.org/x")),
                  QUrl::fromLocalFile(a), QUrl::fromLocalFile(d)});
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
    QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tree, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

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

} // namespace
} // namespace zarnex
