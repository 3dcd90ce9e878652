#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace zarnex {

// A file opened for reading only when it is a regular file. Folders, FIFOs and
// devices are refused without blocking: the open never waits for a writer.
class RegularFile {
public:
    explicit RegularFile(const QString& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The size when the file was opened.
    qint64 size() const { return m_size; }

    // Reads exactly n bytes at offset; false on a short read or an error.
    bool readAt(qint64 offset, void* buffer, std::size_t n) const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
};

// True when the path (after following links) names a regular file. Libraries
// that open files by path are asked only about such files.
bool IsRegularFile(const QString& path);

} // namespace zarnex
