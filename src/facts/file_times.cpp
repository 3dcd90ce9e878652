/*
 * Reads a directory entry's birth and last-write times with statx, following no symbolic link and
 * triggering no automount. Stat turns the path into a directory and a name through AtPath. Birth
 * and Modified give the zero value when statx did not fill the field. ReadFileTimes asks for both
 * times in one call, and the other two readers ask for one time each.
 */
#include "facts/file_times.h"

#include "base/native_name.h"
#include "base/path_open.h"

#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace zarnex {

namespace {

// Milliseconds since the epoch; nothing for seconds too far out to count in
// them (tmpfs keeps whatever a program sets), which are times that cannot be
// converted.
std::optional<qint64> ToMSecs(const struct statx_timestamp& t) {
    // The -1 leaves room for the up to 999 milliseconds added after the multiplication. For
    // example, tv_sec 1 with tv_nsec 500000000 gives 1500.
    constexpr qint64 kMaxSecs = std::numeric_limits<qint64>::max() / 1000 - 1;
    if (t.tv_sec > kMaxSecs || t.tv_sec < -kMaxSecs)
        return std::nullopt;
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

Timestamp Local(const struct statx_timestamp& t) {
    const std::optional<qint64> ms = ToMSecs(t);
    return ms ? Timestamp::fromUtcMSecs(*ms) : Timestamp::zero();
}

// An empty path fails at once; a path AtPath cannot resolve, or a statx error, also gives false.
bool Stat(const QString& path, unsigned int mask, struct statx& st) {
    if (path.isEmpty())
        return false;
    const AtPath at(NativePath(path));
    return at.ok() &&
           statx(at.dir(), at.name(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &st) == 0;
}

Timestamp Birth(const struct statx& st) {
    if (!(st.stx_mask & STATX_BTIME) || (st.stx_btime.tv_sec == 0 && st.stx_btime.tv_nsec == 0))
        return Timestamp::zero();
    return Local(st.stx_btime);
}

Timestamp Modified(const struct statx& st) {
    if (!(st.stx_mask & STATX_MTIME))
        return Timestamp::zero();
    return Local(st.stx_mtime);
}

} // namespace

FileTimes ReadFileTimes(const QString& path) {
    struct statx st {};
    if (!Stat(path, STATX_BTIME | STATX_MTIME, st))
        return {};
    return {Birth(st), Modified(st)};
}

Timestamp ReadCreationTime(const QString& path) {
    struct statx st {};
    return Stat(path, STATX_BTIME, st) ? Birth(st) : Timestamp::zero();
}

Timestamp ReadChangeTime(const QString& path) {
    struct statx st {};
    return Stat(path, STATX_MTIME, st) ? Modified(st) : Timestamp::zero();
}

} // namespace zarnex
