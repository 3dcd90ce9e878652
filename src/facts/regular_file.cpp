/*
 * Opens a path read-only and keeps the descriptor only when fstat on that same descriptor shows a
 * regular file. The type check and the later reads therefore concern one file. readAt uses pread,
 * which moves no shared offset, and pathForLibrary lets a library that opens by name reach the
 * same file.
 */
#include "facts/regular_file.h"

#include "base/native_name.h"
#include "base/path_open.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {

RegularFile::RegularFile(const QString& path) {
    const QByteArray name = NativePath(path);
    // O_NONBLOCK gets past a FIFO's open; on a regular file it changes nothing.
    const int fd = OpenAnyPath(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_size = st.st_size;
}

RegularFile::~RegularFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string RegularFile::pathForLibrary(const QString& path, bool libraryTakesText) const {
    const QByteArray bytes = NativePath(path);
    // Descriptor 7 with a path of PATH_MAX bytes or more gives "/proc/self/fd/7". An unopened file
    // always gives the path's own bytes.
    if (m_fd < 0 || (bytes.size() < PATH_MAX && !(libraryTakesText && HoldsRawBytes(path))))
        return bytes.toStdString();
    return "/proc/self/fd/" + std::to_string(m_fd);
}

bool RegularFile::readAt(qint64 offset, void* buffer, std::size_t n) const {
    if (m_fd < 0 || offset < 0)
        return false;
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(m_fd, out + done, n - done, offset + qint64(done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before n bytes.
        if (got <= 0)
            return false;
        done += std::size_t(got);
    }
    return true;
}

bool IsRegularFile(const QString& path) {
    struct stat st {};
    return StatAnyPath(NativePath(path), st, true) == 0 && S_ISREG(st.st_mode);
}

} // namespace zarnex
