#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <string>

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

    // A path by which a library that opens files itself reaches this very
    // file: the path's own bytes, or /proc/self/fd/N of this open file where
    // the path cannot be handed on as it is (too long for one system call, or,
    // for a library that takes text, holding bytes that are not UTF-8).
    std::string pathForLibrary(const QString& path, bool libraryTakesText = false) const;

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
