#include "base/path_open.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zarnex {
namespace {

void CloseKeepingErrno(int fd) {
    if (fd < 0 || fd == AT_FDCWD)
        return;
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Folder by folder from the root (or the working folder), each part a whole
// name; at the end the last name opened with flags.
int OpenPartByPart(const QByteArray& path, int flags, mode_t mode, bool followLinks) {
    int dir = AT_FDCWD;
    qsizetype at = 0;
    if (path.startsWith('/')) {
        dir = ::open("/", kFolderFlags);
        if (dir < 0)
            return -1;
        at = 1;
    }
    const int partFlags = kFolderFlags | (followLinks ? 0 : O_NOFOLLOW);
    while (true) {
        while (at < path.size() && path[at] == '/')
            ++at;
        const qsizetype rest = path.size() - at;
        const qsizetype slash = path.indexOf('/', at);
        // Following links, the kernel walks what is left in one call once it
        // is short enough; without, every name is opened on its own.
        if (followLinks ? rest < PATH_MAX : slash < 0) {
            const QByteArray last = rest > 0 ? path.mid(at) : QByteArray(".");
            const int fd = ::openat(dir, last.constData(),
                                    flags | (followLinks ? 0 : O_NOFOLLOW) | O_CLOEXEC, mode);
            CloseKeepingErrno(dir);
            return fd;
        }
        // The longest run of whole names one call takes, or the next name.
        const qsizetype cut = followLinks ? path.lastIndexOf('/', at + PATH_MAX - 2) : slash;
        if (cut <= at) {
            CloseKeepingErrno(dir);
            errno = ENAMETOOLONG;
            return -1;
        }
        const int next = ::openat(dir, path.mid(at, cut - at).constData(), partFlags);
        CloseKeepingErrno(dir);
        if (next < 0)
            return -1;
        dir = next;
        at = cut + 1;
    }
}

} // namespace

int OpenAnyPath(const QByteArray& path, int flags, mode_t mode) {
    if (path.size() < PATH_MAX)
        return ::open(path.constData(), flags | O_CLOEXEC, mode);
    return OpenPartByPart(path, flags, mode, true);
}

int OpenFolderWithoutLinks(const QByteArray& path) {
    if (path.size() < PATH_MAX) {
        open_how how{};
        how.flags = kFolderFlags;
        how.resolve = RESOLVE_NO_SYMLINKS;
        const long fd = ::syscall(SYS_openat2, AT_FDCWD, path.constData(), &how, sizeof how);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != E2BIG))
            return int(fd);
        // A kernel before 5.6, or a sandbox that refuses the call.
    }
    return OpenPartByPart(path, O_PATH | O_DIRECTORY, 0, false);
}

int StatAnyPath(const QByteArray& path, struct stat& st, bool followLinks) {
    const AtPath at(path);
    if (!at.ok())
        return -1;
    return ::fstatat(at.dir(), at.name(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW);
}

AtPath::AtPath(const QByteArray& path)
    : m_dir(AT_FDCWD)
    , m_name(path) {
    if (path.size() < PATH_MAX)
        return;
    qsizetype slash = path.lastIndexOf('/');
    while (slash > 0 && slash == path.size() - 1) // "a/b/" names b
        slash = path.lastIndexOf('/', slash - 1);
    m_name = path.mid(slash + 1);
    m_dir = OpenAnyPath(slash <= 0 ? QByteArray("/") : path.left(slash), kFolderFlags);
    m_ok = m_dir >= 0;
    m_own = m_ok;
}

AtPath::~AtPath() {
    if (m_own)
        ::close(m_dir);
}

} // namespace zarnex
