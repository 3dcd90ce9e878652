#include "run/file_checks.h"

#include "base/ascii_fold.h"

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

namespace {
MoveHook g_moveHook = nullptr;
inline void BeforeMove() {
    if (g_moveHook)
        g_moveHook();
}
} // namespace

void SetMoveHook(MoveHook hook) {
    g_moveHook = hook;
}

int RenameByLink(int dir, const char* from, const char* to) {
    BeforeMove();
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
    BeforeMove();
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
    BeforeMove();
    return ::renameat(dir, from, dir, to) == 0 ? 0 : errno;
}

int RenameExchange(int dir, const char* a, const char* b) {
    BeforeMove();
    return ::renameat2(dir, a, dir, b, RENAME_EXCHANGE) == 0 ? 0 : errno;
}

QByteArray NextTemporaryName() {
    static std::atomic<unsigned> counter{0};
    return ".zarnex-" + QByteArray::number(qint64(::getpid())) + '-' +
           QByteArray::number(counter.fetch_add(1)) + ".tmp";
}

int RenameToTemporary(int dir, const char* from, QByteArray& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = NextTemporaryName();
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
    const char16_t* units = QStringView(name).utf16();
    const qsizetype length = name.size();
    if (length == 0 || (units[0] == u'.' && (length == 1 || (length == 2 && units[1] == u'.'))))
        return EINVAL;
    // Most names are short ASCII: one pass over four units at a time settles them.
    quint64 seen = 0;
    qsizetype i = 0;
    const auto hasZeroUnit = [](quint64 four) {
        return ((four - 0x0001000100010001ull) & ~four & 0x8000800080008000ull) != 0;
    };
    for (; i + 4 <= length; i += 4) {
        quint64 four;
        std::memcpy(&four, units + i, 8);
        if (hasZeroUnit(four) || hasZeroUnit(four ^ 0x002F002F002F002Full))
            return EINVAL;
        seen |= four;
    }
    for (; i < length; ++i) {
        if (units[i] == u'/' || units[i] == 0)
            return EINVAL;
        seen |= units[i];
    }
    if (UnitsWereAscii(seen))
        return length > NAME_MAX ? ENAMETOOLONG : 0;
    bool surrogates = false;
    qsizetype bytes = 0;
    for (const QChar c : name) {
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
