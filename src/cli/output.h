#pragma once

#include <QString>
#include <QStringConverter>
#include <QStringView>

#include <cstddef>
#include <memory>

namespace zarnex {

// A name for a human reader: control characters (a line break in a file name,
// a terminal escape) become '?', so that a name stays on its line and cannot
// drive the terminal.
QString ShownName(QStringView text);

// Text from outside (a protocol's caption) for a human reader, with every
// control character written as a visible escape ("\n", "\x1b", "\u009b"),
// so that it cannot drive the terminal and what it held can still be seen.
QString VisibleEscapes(QStringView text);

// A buffered UTF-8 writer on a file descriptor: rows of a million-file preview
// go out in large writes, not one system call per row. A closed pipe ends the
// output silently (the work goes on; its record is the protocol).
class OutputWriter {
public:
    explicit OutputWriter(int fd);
    ~OutputWriter();
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    OutputWriter& operator<<(QStringView text);
    OutputWriter& operator<<(const QString& text) { return *this << QStringView(text); }
    OutputWriter& operator<<(const char* ascii);
    OutputWriter& operator<<(char c);
    OutputWriter& operator<<(long long n);
    OutputWriter& operator<<(int n) { return *this << static_cast<long long>(n); }

    // A name for a human reader, as ShownName gives it.
    void name(QStringView text);

    // The text as a JSON string literal, quotes included.
    void jsonString(QStringView text);

    void flush();
    int fd() const { return m_fd; }
    // False once a write failed for another reason than a closed reader.
    bool ok() const { return !m_failed; }

private:
    void reserve(std::size_t bytes);
    void writeOut(const char* data, std::size_t size);

    int m_fd;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    bool m_closed = false; // the reader went away
    bool m_failed = false;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
};

} // namespace zarnex
