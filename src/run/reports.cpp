#include "run/reports.h"

#include "base/app_paths.h"
#include "base/ascii_fold.h"
#include "facts/regular_file.h"
#include "run/journal.h"
#include "run/protocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace zarnex {
namespace {

// The one header line a reader looks at is short; a file without a line break
// near its start is no protocol.
constexpr qint64 kMaxFirstLine = 64 * 1024;

QString FolderOrDefault(const QString& folder) {
    return folder.isEmpty() ? ProtocolFolder() : folder;
}

// Sort key of a protocol file name: its stem and the number of a same-second
// twin ("20261213102000-2.html" comes right after "20261213102000.html").
struct ReportKey {
    QStringView stem;
    qint64 twin = 1;
};

ReportKey KeyOf(const QString& name) {
    ReportKey key{QStringView(name).chopped(5)}; // ".html"
    const qsizetype dash = key.stem.lastIndexOf(u'-');
    if (dash > 0 && dash + 1 < key.stem.size()) {
        bool ok = false;
        const qint64 twin = key.stem.mid(dash + 1).toLongLong(&ok);
        if (ok && key.stem[dash + 1].isDigit()) {
            key.twin = twin;
            key.stem = key.stem.left(dash);
        }
    }
    return key;
}

// Visible *.html files of the folder, oldest first.
QFileInfoList ProtocolFiles(const QString& folder) {
    QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::NoSort);
    std::sort(files.begin(), files.end(), [](const QFileInfo& fa, const QFileInfo& fb) {
        const QString a = fa.fileName(), b = fb.fileName();
        const ReportKey ka = KeyOf(a), kb = KeyOf(b);
        if (const int c = CompareFoldedOrdinal(ka.stem, kb.stem))
            return c < 0;
        if (ka.twin != kb.twin)
            return ka.twin < kb.twin;
        return a < b;
    });
    return files;
}

QByteArray ReadLine(QFile& file) {
    QByteArray line = file.readLine(kMaxFirstLine);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The header line as it stands in the file: the first line, or the second
// after our declaration of the encoding (a byte-order mark is not dropped:
// such a file opens with no protocol header).
QByteArray FirstLine(const QString& path) {
    const RegularFile regular(path);
    QFile file;
    if (!regular.isOpen() ||
        !file.open(regular.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return QByteArray();
    const QByteArray first = ReadLine(file);
    return first == kProtocolCharsetLine ? ReadLine(file) : first;
}

bool OpensLikeAProtocol(const QByteArray& line) {
    static const QByteArray kOpening = QByteArrayLiteral("<font size=\"5\"><b>");
    if (line.size() < kOpening.size())
        return false;
    for (qsizetype i = 0; i < kOpening.size(); ++i) {
        const char c = line[i];
        if (AsciiLowerOf(char16_t(uchar(c))) != char16_t(uchar(kOpening[i])))
            return false;
    }
    return true;
}

// The caption of a tile: the line with its first large font made small.
QString CaptionOf(const QByteArray& first) {
    static const QString kLarge = QStringLiteral("<font size=\"5\">");
    static const QString kSmall = QStringLiteral("<font size=\"3\">");
    QString line = QString::fromUtf8(first);
    for (qsizetype at = 0; at + kLarge.size() <= line.size(); ++at) {
        if (CompareFoldedOrdinal(QStringView(line).mid(at, kLarge.size()), kLarge) == 0) {
            line.replace(at, kLarge.size(), kSmall);
            break;
        }
    }
    return line;
}

} // namespace

ReportCatalog::ReportCatalog(QString folder)
    : m_folder(std::move(folder)) {}

QVector<ReportEntry> ReportCatalog::list() {
    const QFileInfoList files = ProtocolFiles(FolderOrDefault(m_folder));
    QHash<QString, Known> known;
    known.reserve(files.size());
    QVector<ReportEntry> reports;
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        const QFileInfo& info = *it;
        Known now{info.size(), info.lastModified(), info.metadataChangeTime(), {}};
        const auto before = m_known.constFind(info.fileName());
        if (before != m_known.cend() && before->size == now.size &&
            before->modified == now.modified && before->statusChanged == now.statusChanged) {
            now.firstLine = before->firstLine;
        } else {
            now.firstLine = FirstLine(info.filePath());
            ++m_filesRead;
        }
        if (OpensLikeAProtocol(now.firstLine))
            reports.append({info.filePath(), CaptionOf(now.firstLine)});
        known.insert(info.fileName(), std::move(now));
    }
    // Files gone since the last listing are forgotten.
    m_known = std::move(known);
    return reports;
}

QVector<ReportEntry> ListReports(const QString& folder) {
    return ReportCatalog(folder).list();
}

int DeleteAllReports(const QString& folder) {
    // With the protocols go the journals: what is not listed cannot be undone.
    int failed = DeleteAllJournals(folder);
    for (const QFileInfo& file : ProtocolFiles(FolderOrDefault(folder)))
        if (!QFile::remove(file.filePath()))
            ++failed;
    return failed;
}

} // namespace zarnex
