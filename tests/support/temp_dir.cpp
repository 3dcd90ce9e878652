/*
 * Builds test fixtures on a QTemporaryDir. write, mkdir and mkdirDeep lay out files and folders
 * below it, while setModified and read work on any absolute path. The destructor empties the
 * directory through descriptors, and it does so before QTemporaryDir's own removal runs, because a
 * destructor body runs before its members are destroyed. RemoveAllBelow lists a folder into memory
 * and only then removes its entries, descending into subfolders by descriptor so that no path has
 * to be spelled in full. That is how trees from mkdirDeep, longer than any one path a system call
 * accepts, still get removed.
 */
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex::test {

TempDir::TempDir() {
    EXPECT_TRUE(m_dir.isValid());
}

TempDir::~TempDir() {
    // O_NOFOLLOW makes the open fail when a symbolic link stands in the directory's place. When
    // the open fails, nothing is removed here and only QTemporaryDir's clean-up is left.
    const int dir = ::open(QFile::encodeName(m_dir.path()).constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    RemoveAllBelow(dir);
    ::close(dir);
}

void RemoveAllBelow(int dir) {
    // fdopendir takes over the fresh descriptor from openat(dir, ".") and closedir closes it, so
    // the caller's dir stays open. If opening or listing fails, listing is null, the loop runs
    // zero times and the folder's entries stay.
    DIR* listing = ::fdopendir(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Names are gathered first and removed afterwards, so no unlink changes a listing that readdir
    // is still walking.
    std::vector<std::pair<std::string, bool>> entries;
    while (const dirent* e = listing ? ::readdir(listing) : nullptr) {
        // d_type is taken as the file system reports it. An entry reported as DT_UNKNOWN is
        // treated as a file.
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            entries.emplace_back(e->d_name, e->d_type == DT_DIR);
    }
    if (listing)
        ::closedir(listing);
    for (const auto& [name, isFolder] : entries) {
        if (isFolder) {
            // Emptied files may not be removable until their folder is writable again.
            ::fchmodat(dir, name.c_str(), 0700, 0);
            const int sub =
                ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                // Each subfolder is emptied through its own descriptor before AT_REMOVEDIR removes
                // it. A failed removal is not reported, and the next entry is tried.
                RemoveAllBelow(sub);
                ::close(sub);
            }
        }
        ::unlinkat(dir, name.c_str(), isFolder ? AT_REMOVEDIR : 0);
    }
}

QString TempDir::path(const QString& relative) const {
    return m_dir.filePath(relative);
}

QString TempDir::write(const QString& relative, const QByteArray& contents) {
    const QString full = path(relative);
    // Missing parent folders are made first. A failed open is reported as a test failure, but the
    // path is still returned.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << full.toStdString();
    f.write(contents);
    return full;
}

QString TempDir::mkdir(const QString& relative) {
    const QString full = path(relative);
    EXPECT_TRUE(QDir().mkpath(full));
    return full;
}

QString TempDir::mkdirDeep(const QString& relative, int bytes, int* bottom) {
    QString folder = mkdir(relative) + u'/';
    int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(dir, 0);
    // Each level adds 241 bytes (a 240-byte name and '/'), and the loop stops at the first path
    // longer than bytes. For example, a 60-byte start with bytes 4096 takes 17 levels and ends at
    // 4157 bytes.
    for (int level = 0; QFile::encodeName(folder).size() <= bytes; ++level) {
        // Level 3 gives 239 'd's followed by '3', so every level's name differs from the others.
        const QByteArray name = QByteArray::number(level).rightJustified(240, 'd');
        EXPECT_EQ(::mkdirat(dir, name.constData(), 0755), 0);
        // Each folder is made and opened relative to the descriptor before it, and that descriptor
        // is then closed, so at most two are open at a time.
        const int next = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(next, 0);
        ::close(dir);
        dir = next;
        folder += QString::fromLatin1(name) + u'/';
    }
    // With bottom given, the last descriptor passes to the caller. Otherwise it is closed here.
    if (bottom)
        *bottom = dir;
    else
        ::close(dir);
    return folder;
}

void TempDir::setModified(const QString& absolutePath, const QDateTime& when) {
    const qint64 ms = when.toMSecsSinceEpoch();
    // Floor division: a time before 1970 still needs a nanosecond part in 0..999,999,999.
    qint64 secs = ms / 1000;
    qint64 rest = ms % 1000;
    // ms = -1500 truncates to secs -1 and rest -500, which becomes secs -2 and rest 500, that is
    // 1.5 s before the epoch.
    if (rest < 0) {
        rest += 1000;
        --secs;
    }
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(secs);
    times[0].tv_nsec = times[1].tv_nsec = long(rest) * 1000000L;
    // AT_SYMLINK_NOFOLLOW sets the times of a link itself, not of its target.
    EXPECT_EQ(0, utimensat(AT_FDCWD, QFile::encodeName(absolutePath).constData(), times,
                           AT_SYMLINK_NOFOLLOW));
}

QByteArray TempDir::read(const QString& absolutePath) {
    QFile f(absolutePath);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace zarnex::test
