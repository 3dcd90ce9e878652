#include "run/folder_view.h"

#include "base/path_open.h"
#include "run/file_checks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

FolderView::Entry Lookup(int dir, const char* name) {
    FolderView::Entry entry;
    struct stat st;
    if (dir < 0 || ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return entry;
    entry.exists = true;
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    return entry;
}

// The name with every ASCII letter in the other case; empty when it has none.
QByteArray OtherCase(const QByteArray& name) {
    QByteArray flipped = name;
    bool changed = false;
    for (char& c : flipped) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            c ^= 0x20;
            changed = true;
        }
    }
    return changed ? flipped : QByteArray();
}

// Whether the folder's file system ignores letter case: an entry with letters
// found again under the other case, as the same file, that the folder does not
// list under that spelling. No file is created to find out.
bool ProbeFoldsCase(int dir) {
    DIR* listing = ::fdopendir(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return false;
    QByteArray probe;
    while (const dirent* e = ::readdir(listing)) {
        probe = OtherCase(QByteArray(e->d_name));
        if (!probe.isEmpty()) {
            probe.prepend(QByteArray(e->d_name) + '\0'); // name, zero, other case
            break;
        }
    }
    ::closedir(listing);
    if (probe.isEmpty())
        return false;
    const char* name = probe.constData();
    const char* other = name + std::strlen(name) + 1;
    const FolderView::Entry a = Lookup(dir, name);
    const FolderView::Entry b = Lookup(dir, other);
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode &&
           !FolderListsName(dir, other);
}

quint64 NameHash(const char* name, std::size_t length) {
    quint64 h = 14695981039346656037ull; // FNV-1a
    for (std::size_t i = 0; i < length; ++i)
        h = (h ^ (unsigned char)name[i]) * 1099511628211ull;
    return h;
}

} // namespace

bool FolderListsName(int dir, const char* name) {
    DIR* listing = ::fdopendir(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return false;
    bool found = false;
    while (const dirent* e = ::readdir(listing)) {
        if (std::strcmp(e->d_name, name) == 0) {
            found = true;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

DiskFolderView::~DiskFolderView() {
    for (const Folder& f : std::as_const(m_folders))
        if (f.fd >= 0)
            ::close(f.fd);
}

// A folder is opened without passing through a link, so that a link put in
// the place of a folder since the listing leads nowhere. A path the user
// ticked through a link of his own is opened as he gave it; then, as always
// where the listing saw the folder, the folder must be the one listed.
DiskFolderView::Folder DiskFolderView::openAsListed(const QString& folder) const {
    Folder f;
    const QByteArray native = NativePath(folder);
    f.fd = OpenFolderWithoutLinks(native);
    if (f.fd < 0 && (errno == ELOOP || errno == ENOTDIR))
        f.fd = OpenAnyPath(native, O_PATH | O_DIRECTORY);
    const auto listed = m_listed ? m_listed->constFind(folder) : ListedFolders::const_iterator();
    if (f.fd < 0 || !m_listed || listed == m_listed->constEnd())
        return f;
    struct stat st;
    if (::fstat(f.fd, &st) != 0 || !(FolderId{quint64(st.st_dev), quint64(st.st_ino)} == *listed)) {
        ::close(f.fd);
        f.fd = -1;
        f.replaced = true;
    }
    return f;
}

DiskFolderView::Folder& DiskFolderView::open(const QString& folder) {
    auto it = m_folders.find(folder);
    if (it == m_folders.end())
        it = m_folders.insert(folder, openAsListed(folder));
    return *it;
}

void DiskFolderView::list(Folder& f) {
    f.listed = true;
    struct stat st;
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0)
        return;
    f.device = st.st_dev;
    DIR* listing = ::fdopendir(::openat(f.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return;
    while (const dirent* e = ::readdir(listing)) {
        bool isFolder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat est;
            if (::fstatat(f.fd, e->d_name, &est, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            isFolder = S_ISDIR(est.st_mode);
        }
        const quint64 hash = NameHash(e->d_name, std::strlen(e->d_name));
        f.entries.push_back({(hash << 1) | (isFolder ? 1 : 0), e->d_ino});
    }
    ::closedir(listing);
    std::sort(f.entries.begin(), f.entries.end());
    f.entries.shrink_to_fit();
}

FolderView::Entry DiskFolderView::lookup(const QString& folder, const QString& name) {
    Folder& f = open(folder);
    m_name.truncate(0);
    AppendNative(m_name, name);
    if (!f.listed)
        list(f);
    const quint64 hash = NameHash(m_name.constData(), std::size_t(m_name.size())) << 1;
    const auto it = std::lower_bound(f.entries.begin(), f.entries.end(), Listed{hash, 0});
    if (it != f.entries.end() && it->hash() == hash >> 1) {
        // A mount point lists the inode below it; the file itself is asked then.
        if (!it->isFolder())
            return {true, false, f.device, it->inode};
    } else if (!foldsCase(folder)) {
        return {};
    }
    return Lookup(f.fd, m_name.constData());
}

bool DiskFolderView::foldsCase(const QString& folder) {
    Folder& f = open(folder);
    if (f.folds < 0)
        f.folds = f.fd >= 0 && ProbeFoldsCase(f.fd) ? 1 : 0;
    return f.folds == 1;
}

} // namespace zarnex
