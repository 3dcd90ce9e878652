/*
 * Wraps one POSIX directory stream. Every way of opening ends in a single DIR handle that only
 * this object closes, and a move hands it on. Entries come from readdir, with fstatat supplying a
 * type when the listing gives none.
 */
#include "base/folder_entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {

FolderEntries::FolderEntries(const QByteArray& nativePath)
    : m_dir(::opendir(nativePath.constData())) {}

FolderEntries FolderEntries::Of(int folderFd) {
    // Opening "." relative to folderFd gives a new descriptor with its own read position, so
    // folderFd's stream is not disturbed.
    return Adopting(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FolderEntries FolderEntries::Adopting(int fd) {
    // fdopendir takes over fd only when it succeeds, so a failed call must close fd here; a
    // negative fd yields a listing that is not open.
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir && fd >= 0)
        ::close(fd);
    return FolderEntries(dir);
}

FolderEntries::FolderEntries(FolderEntries&& other) noexcept
    : m_dir(other.m_dir) {
    other.m_dir = nullptr;
}

FolderEntries::~FolderEntries() {
    if (m_dir)
        ::closedir(m_dir);
}

int FolderEntries::fd() const {
    return m_dir ? ::dirfd(m_dir) : -1;
}

const dirent* FolderEntries::next() {
    return m_dir ? ::readdir(m_dir) : nullptr;
}

unsigned char FolderEntries::typeOf(const dirent& entry) const {
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type;
    struct stat st;
    if (::fstatat(::dirfd(m_dir), entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return DT_UNKNOWN;
    return IFTODT(st.st_mode);
}

} // namespace zarnex
