#include "run/file_checks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {

bool FileExistsPlain(const QString& path) {
    if (path.isEmpty())
        return false;
    QByteArray native = NativePath(path);
    if (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    struct stat st;
    return ::lstat(native.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const QString& path) {
    if (path.isEmpty())
        return false;
    struct stat st;
    return ::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

int RenameByLink(int dir, const char* from, const char* to) {
    if (::linkat(dir, from, dir, to, 0) != 0)
        return errno;
    if (::unlinkat(dir, from, 0) != 0) {
        const int error = errno;
        ::unlinkat(dir, to, 0); // keep the file under its old name only
        return error;
    }
    return 0;
}

int RenameNoReplace(int dir, const char* from, const char* to) {
    if (::renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    // The file system does not know the flag.
    const int linkError = RenameByLink(dir, from, to);
    if (linkError != EPERM && linkError != EOPNOTSUPP)
        return linkError;
    // Nor hard links (FAT and the like): test, then move. The gap between the
    // two calls is the best such a file system allows.
    struct stat st;
    if (::fstatat(dir, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(dir, from, dir, to) == 0 ? 0 : errno;
}

int RenameReplace(int dir, const char* from, const char* to) {
    return ::renameat(dir, from, dir, to) == 0 ? 0 : errno;
}

int RenameExchange(int dir, const char* a, const char* b) {
    return ::renameat2(dir, a, dir, b, RENAME_EXCHANGE) == 0 ? 0 : errno;
}

int RenameToTemporary(int dir, const char* from, QByteArray& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = ".zarnex-" + QByteArray::number(qint64(::getpid())) + '-' +
                    QByteArray::number(counter.fetch_add(1)) + ".tmp";
        const int error = RenameNoReplace(dir, from, temporary.constData());
        if (error != EEXIST) {
            if (error)
                temporary.clear();
            return error;
        }
    }
    temporary.clear();
    return EEXIST;
}

int EntryNameProblem(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return EINVAL;
    bool surrogates = false;
    qsizetype bytes = 0;
    for (const QChar c : name) {
        if (c == u'/' || c.unicode() == 0)
            return EINVAL;
        surrogates = surrogates || c.isSurrogate();
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3; // a pair counts 3 + 3 >= 4
    }
    // Bytes that are not UTF-8 stand for themselves; any other lone half of a
    // pair has no bytes at all.
    if (surrogates && !DisplayText(name).isValidUtf16())
        return EILSEQ;
    if (bytes > NAME_MAX && NativePath(name).size() > NAME_MAX)
        return ENAMETOOLONG;
    return 0;
}

} // namespace zarnex
