#include "run/protocol.h"

#include "base/app_paths.h"
#include "i18n/message_table.h"
#include "run/file_checks.h"
#include "run/mode.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace zarnex {
namespace {

// Grey of a window border, standing in for the system colour of the header row.
constexpr char kHeaderColour[] = "#B4B4B4";
constexpr int kFlushSize = 1 << 16;

// QByteArray::append goes through insert(); a protocol makes about twenty
// appends per row, so they grow the buffer and copy instead.
void Put(QByteArray& out, const char* data, qsizetype n) {
    const qsizetype at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, data, size_t(n));
}
void Put(QByteArray& out, const char* text) {
    Put(out, text, qsizetype(std::strlen(text)));
}

// Appends one data cell line: the text as the reader sees it, never as markup.
void AppendCell(QByteArray& out, const QString& text, const char* empty) {
    Put(out, "<td nowrap>");
    if (text.isEmpty()) {
        Put(out, empty);
    } else {
        bool plain = true;
        bool ascii = true;
        for (const QChar c : text) {
            plain = plain && c != u'<' && c != u'>' && c != u'&' && c != u'"';
            ascii = ascii && c.unicode() < 0x80;
        }
        if (plain && ascii) { // most names: the bytes are the code units
            const qsizetype at = out.size();
            out.resize(at + text.size());
            std::copy(text.utf16(), text.utf16() + text.size(), out.data() + at);
        } else {
            // A byte that is not UTF-8 shows as an escape ("\xE9"); the file stays UTF-8.
            const QString shown = TextWithByteEscapes(text);
            AppendNative(out, plain ? shown : shown.toHtmlEscaped());
        }
    }
    Put(out, "</td>\r\n");
}

// Writes through one buffer and remembers the first error.
class ProtocolFile {
public:
    explicit ProtocolFile(int fd)
        : m_fd(fd) {
        m_buffer.reserve(kFlushSize + 4096);
    }
    ~ProtocolFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void line(const QString& text) { line(text.toUtf8()); }
    void line(const QByteArray& text) {
        Put(m_buffer, text.constData(), text.size());
        Put(m_buffer, "\r\n", 2);
        flushWhenFull();
    }
    void cell(const QString& text, const char* empty) {
        AppendCell(m_buffer, text, empty);
        flushWhenFull();
    }
    // Rows of one folder repeat the same cell; it is escaped once.
    void folderCell(const QString& folder) {
        if (m_folderCell.isEmpty() || folder != m_folder) {
            m_folder = folder;
            m_folderCell.truncate(0);
            AppendCell(m_folderCell, folder, "<BR>");
        }
        Put(m_buffer, m_folderCell.constData(), m_folderCell.size());
        flushWhenFull();
    }

    // Returns 0 or the errno of the first failure.
    int finish() {
        flush();
        if (::close(m_fd) != 0 && !m_error)
            m_error = errno;
        m_fd = -1;
        return m_error;
    }

private:
    void flushWhenFull() {
        if (m_buffer.size() >= kFlushSize)
            flush();
    }
    void flush() {
        const char* data = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0 && !m_error) {
            const ssize_t written = ::write(m_fd, data, size_t(left));
            if (written < 0) {
                if (errno != EINTR)
                    m_error = errno;
                continue;
            }
            data += written;
            left -= written;
        }
        m_buffer.truncate(0);
    }

    int m_fd;
    int m_error = 0;
    QByteArray m_buffer;
    QString m_folder;
    QByteArray m_folderCell;
};

QString ErrorText(const QString& path, int error) {
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ProtocolOutcome WriteProtocol(const RunResult& run, RenameMode mode, const MessageTable& messages,
                              const QStringList& captions, const QDateTime& finished,
                              const QString& folder, const QLocale& locale) {
    return WriteProtocol(run, Describe(mode).protocolTitle, messages, captions, finished, folder,
                         locale, QString());
}

ProtocolOutcome WriteProtocol(const RunResult& run, Msg title, const MessageTable& messages,
                              const QStringList& captions, const QDateTime& finished,
                              const QString& folder, const QLocale& locale, const QString& named) {
    ProtocolOutcome outcome;
    QString dir = folder.isEmpty() ? ProtocolFolder() : folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    errno = 0;
    if (!FolderExists(dir) && !QDir().mkpath(dir)) {
        outcome.error = ErrorText(dir, errno ? errno : EACCES);
        return outcome;
    }
    if (run.rows.empty())
        return outcome;

    // A run that ends in the same second as the one before gets a name of its
    // own, so the record of the earlier run stays.
    const QString stamp =
        named.isEmpty() ? finished.toString(QStringLiteral("yyyyMMddhhmmss")) : named;
    QString path;
    int fd = -1;
    if (!named.isEmpty()) {
        path = dir + named + QStringLiteral(".html");
        fd = ::open(NativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    for (int n = 1; fd < 0; ++n) {
        path = dir + stamp + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n)) +
               QStringLiteral(".html");
        fd = ::open(NativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && (errno != EEXIST || n >= 10000)) {
            outcome.error = ErrorText(path, errno);
            return outcome;
        }
    }

    ProtocolFile file(fd);
    file.line(QByteArray(kProtocolCharsetLine));
    file.line(messages.text(title) +
              locale.toString(finished.date(), QStringLiteral("dd. MMMM yyyy")) +
              messages.text(Msg::ProtocolAfterDate) + finished.toString(QStringLiteral("hh:mm")) +
              messages.text(Msg::ProtocolAfterTime) + QString::number(run.successCount) +
              messages.text(Msg::ProtocolAfterSuccesses) + QString::number(run.failureCount) +
              messages.text(Msg::ProtocolAfterFailures));
    file.line(QByteArrayLiteral("<table border=\"1\" cellspacing=\"0\" width=\"100%\">"));
    file.line(QByteArrayLiteral("<tr>"));
    const QByteArray headOpen =
        QByteArrayLiteral("<td nowrap BGCOLOR=\"") + kHeaderColour + QByteArrayLiteral("\"><B>");
    file.line(headOpen + QByteArrayLiteral("<BR></B></td>"));
    for (int i = 0; i < 4; ++i) {
        const QString caption = captions.value(i);
        file.line(
            headOpen +
            (caption.isEmpty() ? QByteArrayLiteral("<BR>") : caption.toHtmlEscaped().toUtf8()) +
            QByteArrayLiteral("</B></td>"));
    }
    file.line(QByteArrayLiteral("</tr>"));
    for (const ResultRow& row : run.rows) {
        file.line(QByteArrayLiteral("<tr>"));
        file.cell(QString(), "<br>");
        file.folderCell(row.folder);
        file.cell(row.oldName, "<BR>");
        file.cell(row.newName, "<BR>");
        file.cell(row.errorText, "<BR>");
        file.line(QByteArrayLiteral("</tr>"));
    }
    file.line(QByteArrayLiteral("</table><p>"));

    if (const int error = file.finish()) {
        // A cut-off protocol would be listed as if it were whole.
        ::unlink(NativePath(path).constData());
        outcome.error = ErrorText(path, error);
        return outcome;
    }
    outcome.path = path;
    return outcome;
}

} // namespace zarnex
