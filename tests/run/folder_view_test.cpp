#include "run/folder_view.h"

#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zarnex {
namespace {

using test::TempDir;

quint64 InodeOf(const QString& path) {
    struct stat st;
    EXPECT_EQ(0, ::lstat(QFile::encodeName(path).constData(), &st));
    return quint64(st.st_ino);
}

// Folders from empty to a few thousand entries, so that look-ups land in
// every part of the folder's listing: each name present is found as the file
// it is, each absent one is not, and a folder is told from a file.
TEST(DiskFolderView, FindsEveryEntryOfFoldersLargeAndSmall) {
    for (const int files : {0, 1, 2, 3, 17, 2500}) {
        SCOPED_TRACE(files);
        TempDir tmp;
        const QString folder = tmp.path() + u'/';
        for (int i = 0; i < files; ++i)
            tmp.write(QStringLiteral("f%1.dat").arg(i));
        tmp.mkdir(QStringLiteral("sub"));
        DiskFolderView view;
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("f%1.dat").arg(i);
            const FolderView::Entry e = view.lookup(folder, name);
            ASSERT_TRUE(e.exists) << name.toStdString();
            EXPECT_FALSE(e.isFolder);
            EXPECT_EQ(e.inode, InodeOf(folder + name));
        }
        for (const QString& absent :
             {QStringLiteral("f%1.dat").arg(files), QStringLiteral("F0.dat"), QStringLiteral("x")})
            EXPECT_FALSE(view.lookup(folder, absent).exists) << absent.toStdString();
        const FolderView::Entry sub = view.lookup(folder, QStringLiteral("sub"));
        EXPECT_TRUE(sub.exists);
        EXPECT_TRUE(sub.isFolder);
    }
}

} // namespace
} // namespace zarnex
