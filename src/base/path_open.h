#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

namespace zarnex {

// Paths of any length. The kernel takes at most PATH_MAX bytes in one call,
// but folders nest deeper than that (an unpacked archive, a backup of a
// backup); such a path is opened part by part, each part relative to the
// folder opened before it.

// open(2) for a path of any length: the same flags, the same result (O_PATH |
// O_NOFOLLOW gives a link itself). -1 with errno set on failure.
int OpenAnyPath(const QByteArray& path, int flags, mode_t mode = 0);

// The folder at path, opened O_PATH without passing through any symbolic
// link on the way (openat2 with RESOLVE_NO_SYMLINKS where the kernel has it,
// else one part at a time with O_NOFOLLOW). -1 with errno ELOOP or ENOTDIR
// where a link stands in the way.
int OpenFolderWithoutLinks(const QByteArray& path);

// stat(2), or lstat(2) when followLinks is false, for a path of any length.
// 0, or -1 with errno set.
int StatAnyPath(const QByteArray& path, struct stat& st, bool followLinks);

// The two entries every folder lists that are not its content.
inline bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// A path ready for the *at() calls: a short path as it is beside AT_FDCWD; a
// longer one as its folder, opened part by part, and its last name.
class AtPath {
public:
    explicit AtPath(const QByteArray& path);
    ~AtPath();
    AtPath(const AtPath&) = delete;
    AtPath& operator=(const AtPath&) = delete;

    // False when the folder of a long path could not be opened (errno set).
    bool ok() const { return m_ok; }
    int dir() const { return m_dir; }
    const char* name() const { return m_name.constData(); }

private:
    int m_dir;
    bool m_ok = true;
    bool m_own = false;
    QByteArray m_name;
};

} // namespace zarnex
