#include "run/reports.h"

#include "base/ascii_fold.h"
#include "settings/app_paths.h"

#include <QDir>
#include <QFile>

#include <algorithm>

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
QStringList ProtocolFiles(const QString& folder) {
    QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const ReportKey ka = KeyOf(a), kb = KeyOf(b);
        if (const int c = CompareFoldedOrdinal(ka.stem, kb.stem))
            return c < 0;
        if (ka.twin != kb.twin)
            return ka.twin < kb.twin;
        return a < b;
    });
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : std::as_const(names))
        paths.append(dir.filePath(name));
    return paths;
}

// The first line as it stands in the file (a byte-order mark is not dropped:
// such a file opens with no protocol header).
QByteArray FirstLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray line = file.readLine(kMaxFirstLine);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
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

} // namespace

QVector<ReportEntry> ListReports(const QString& folder) {
    static const QString kLarge = QStringLiteral("<font size=\"5\">");
    static const QString kSmall = QStringLiteral("<font size=\"3\">");
    const QStringList files = ProtocolFiles(FolderOrDefault(folder));
    QVector<ReportEntry> reports;
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        const QByteArray first = FirstLine(*it);
        if (!OpensLikeAProtocol(first))
            continue;
        QString line = QString::fromUtf8(first);
        for (qsizetype at = 0; at + kLarge.size() <= line.size(); ++at) {
            if (CompareFoldedOrdinal(QStringView(line).mid(at, kLarge.size()), kLarge) == 0) {
                line.replace(at, kLarge.size(), kSmall);
                break;
            }
        }
        reports.append({*it, line});
    }
    return reports;
}

int DeleteAllReports(const QString& folder) {
    int failed = 0;
    for (const QString& path : ProtocolFiles(FolderOrDefault(folder)))
        if (!QFile::remove(path))
            ++failed;
    return failed;
}

} // namespace zarnex
