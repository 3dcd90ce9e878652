#include "base/path_open.h"

#include "support/temp_dir.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

struct Opened {
    int fd = -1;
    int error = 0;
    ino_t inode = 0;
};

template <typename Open> Opened Try(Open open) {
    Opened o;
    o.fd = open();
    o.error = o.fd < 0 ? errno : 0;
    struct stat st;
    if (o.fd >= 0 && ::fstat(o.fd, &st) == 0)
        o.inode = st.st_ino;
    if (o.fd >= 0)
        ::close(o.fd);
    return o;
}

ino_t InodeOf(const QByteArray& path) {
    struct stat st;
    return StatAnyPath(path, st, true) == 0 ? st.st_ino : 0;
}

// Short and long paths, with and without a link on the way: the open that
// follows links reaches the folder either way; the one without refuses every
// path that passes through a link, whether the kernel walks it in one call or
// the folders are opened one by one.
TEST(PathOpen, FoldersOfAnyDepthWithAndWithoutLinks) {
    test::TempDir tmp;
    const QByteArray root = QFile::encodeName(tmp.path());
    ASSERT_EQ(0, ::symlink("real", root + "/link"));
    const QByteArray deep = QFile::encodeName(tmp.mkdirDeep(QStringLiteral("real/sub"), PATH_MAX));
    QByteArray deepViaLink = deep;
    deepViaLink.replace(root + "/real/", root + "/link/");
    struct Case {
        const char* what;
        QByteArray path;
        bool throughLink;
    };
    const Case cases[] = {
        {"short", root + "/real/sub", false},
        {"short, through a link", root + "/link/sub", true},
        {"long", deep, false},
        {"long, through a link", deepViaLink, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ino_t inode = InodeOf(c.path);
        ASSERT_NE(inode, 0u);
        const Opened following = Try([&] { return OpenAnyPath(c.path, O_PATH | O_DIRECTORY); });
        EXPECT_EQ(following.error, 0);
        EXPECT_EQ(following.inode, inode);
        const Opened strict = Try([&] { return OpenFolderWithoutLinks(c.path); });
        if (c.throughLink) {
            EXPECT_LT(strict.fd, 0);
            EXPECT_TRUE(strict.error == ELOOP || strict.error == ENOTDIR) << strict.error;
        } else {
            EXPECT_EQ(strict.error, 0);
            EXPECT_EQ(strict.inode, inode);
        }
    }
}

} // namespace
} // namespace zarnex
