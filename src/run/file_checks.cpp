#include "run/file_checks.h"

#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {

void AppendNative(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        // Most names are ASCII: their bytes are their code units, no encoder needed.
        out.resize(start + text.size());
        std::copy(text.utf16(), text.utf16() + text.size(), out.data() + start);
        return;
    }
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    out.resize(start + encoder.requiredSpace(text.size()));
    char* end = encoder.appendToBuffer(out.data() + start, text);
    out.truncate(end - out.constData());
}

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
    if (::renameat(dir, from, dir, to) != 0)
        return errno;
    // When both names are links to one file, rename succeeds without doing
    // anything; dropping the old name finishes the move and loses nothing.
    struct stat fromSt, toSt;
    if (std::strcmp(from, to) != 0 && ::fstatat(dir, from, &fromSt, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::fstatat(dir, to, &toSt, AT_SYMLINK_NOFOLLOW) == 0 && fromSt.st_dev == toSt.st_dev &&
        fromSt.st_ino == toSt.st_ino)
        return ::unlinkat(dir, from, 0) == 0 ? 0 : errno;
    return 0;
}

} // namespace zarnex
