#include "app/desktop_open.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace zarnex {

namespace {

// The freedesktop opener starts whatever it finds and reports a missing
// program only in its own exit status, which the hand-over never sees; the
// registry of default programs answers at once.
bool DesktopHasProgramFor(const QString& path) {
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true; // nothing to ask: the hand-over decides
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return true;
    }
    return process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
           !process.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool OpenWithDesktop(const QUrl& url) {
    if (url.isLocalFile() && !DesktopHasProgramFor(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace zarnex
