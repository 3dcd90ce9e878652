/*
 * Prepares text so that a terminal or a script can see it without being driven by it, and writes
 * it to a file descriptor through a 64 KiB buffer. ShownName and VisibleEscapes build strings and
 * replace control characters with '?' or with visible escapes. OutputWriter encodes text to UTF-8
 * directly into its buffer and flushes when the next piece might not fit. It writes a piece larger
 * than the whole buffer directly, after a flush. EPIPE sets m_closed and any other write error
 * sets m_failed. After either one, writeOut sends nothing more, and the buffer is still filled and
 * dropped on each flush.
 */
#include "cli/output.h"

#include "base/native_name.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zarnex {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;

// C0, DEL and the C1 controls (U+0080..U+009F: U+009B acts as ESC [).
bool IsControl(char16_t c) {
    // Tests single UTF-16 code units, so surrogates and all characters from U+00A0 upward pass
    // unchanged.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}
// Bytes of a name that are not UTF-8 as visible escapes ("\xE9"); holder
// keeps the escaped text alive when there is one.
QStringView Readable(QStringView raw, QString& holder) {
    if (!HoldsRawBytes(raw))
        return raw;
    holder = TextWithByteEscapes(raw);
    return holder;
}
} // namespace

QString ShownName(QStringView text) {
    QString shown = TextWithByteEscapes(text);
    for (QChar& c : shown)
        if (IsControl(c.unicode()))
            c = u'?';
    return shown;
}

QString VisibleEscapes(QStringView text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!IsControl(u)) {
            shown += c;
            continue;
        }
        switch (u) {
        case u'\n':
            shown += QLatin1String("\\n");
            break;
        case u'\r':
            shown += QLatin1String("\\r");
            break;
        case u'\t':
            shown += QLatin1String("\\t");
            break;
        default:
            shown += u < 0x80 ? QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'))
                              : QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

OutputWriter::OutputWriter(int fd)
    : m_fd(fd)
    , m_buffer(new char[kBufferSize]) {}

OutputWriter::~OutputWriter() {
    flush();
}

void OutputWriter::writeOut(const char* data, std::size_t size) {
    // Loops because write may take only part of the data; EINTR retries the same remainder.
    while (size > 0 && !m_closed && !m_failed) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                m_closed = true;
            else
                m_failed = true;
            return;
        }
        data += n;
        size -= std::size_t(n);
    }
}

void OutputWriter::flush() {
    // m_used is reset even when nothing could be written, so a dead descriptor never leaves the
    // buffer full.
    writeOut(m_buffer.get(), m_used);
    m_used = 0;
}

void OutputWriter::reserve(std::size_t bytes) {
    if (kBufferSize - m_used < bytes)
        flush();
}

OutputWriter& OutputWriter::operator<<(QStringView text) {
    const std::size_t worst = std::size_t(m_encoder.requiredSpace(text.size()));
    // requiredSpace is an upper bound on the UTF-8 size. Text whose bound exceeds the whole buffer
    // is encoded on its own after a flush, so the order of output is kept.
    if (worst > kBufferSize) {
        flush();
        const QByteArray bytes = text.toUtf8();
        writeOut(bytes.constData(), std::size_t(bytes.size()));
        return *this;
    }
    reserve(worst);
    char* end = m_encoder.appendToBuffer(m_buffer.get() + m_used, text);
    m_used = std::size_t(end - m_buffer.get());
    return *this;
}

OutputWriter& OutputWriter::operator<<(const char* ascii) {
    const std::size_t n = std::strlen(ascii);
    if (n > kBufferSize) {
        flush();
        writeOut(ascii, n);
        return *this;
    }
    reserve(n);
    std::memcpy(m_buffer.get() + m_used, ascii, n);
    m_used += n;
    return *this;
}

OutputWriter& OutputWriter::operator<<(char c) {
    reserve(1);
    m_buffer[m_used++] = c;
    return *this;
}

OutputWriter& OutputWriter::operator<<(long long n) {
    char digits[24];
    int len = 0;
    const bool negative = n < 0;
    // Negating in unsigned arithmetic also covers the lowest long long, whose magnitude
    // 9223372036854775808 does not fit in long long.
    unsigned long long u =
        negative ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    // Produces digits lowest first and copies them back in reverse. Zero still yields the single
    // digit "0", and 24 bytes hold the 20 digits of the largest value.
    do {
        digits[len++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    reserve(std::size_t(len) + 1);
    if (negative)
        m_buffer[m_used++] = '-';
    while (len)
        m_buffer[m_used++] = digits[--len];
    return *this;
}

void OutputWriter::name(QStringView raw) {
    QString decoded;
    const QStringView text = Readable(raw, decoded);
    qsizetype runStart = 0;
    // Writes each run between control characters in one piece, with '?' for each control, so
    // "a\nb" comes out as "a?b", as ShownName gives it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsControl(text[i].unicode()))
            continue;
        *this << text.mid(runStart, i - runStart) << '?';
        runStart = i + 1;
    }
    *this << text.mid(runStart);
}

void OutputWriter::jsonString(QStringView raw) {
    QString decoded;
    const QStringView text = Readable(raw, decoded);
    *this << '"';
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Escapes only what JSON requires: code units below 0x20, the quote and the backslash. DEL
        // and C1 controls pass through as they are.
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        *this << text.mid(runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case u'"':
            *this << "\\\"";
            break;
        case u'\\':
            *this << "\\\\";
            break;
        case u'\n':
            *this << "\\n";
            break;
        case u'\r':
            *this << "\\r";
            break;
        case u'\t':
            *this << "\\t";
            break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF], 0};
            *this << escaped;
        }
        }
    }
    *this << text.mid(runStart);
    *this << '"';
}

} // namespace zarnex
