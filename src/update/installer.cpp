/*
 * Supplies the installer's file name and unattended arguments, and checks whether a cleaned
 * program path lies under /usr but outside /usr/local.
 */
#include "update/installer.h"

#include <QDir>

namespace zarnex {

QString InstallerFileName() {
    return QStringLiteral("zarnex-setup.run");
}

QStringList InstallerArguments() {
    return {QStringLiteral("/SP-"), QStringLiteral("/silent"), QStringLiteral("/noicons")};
}

bool IsDistributionInstall(const QString& programPath) {
    // cleanPath folds ".." first, so "/usr/local/../bin/x" counts as /usr/bin.
    const QString path = QDir::cleanPath(programPath);
    return path.startsWith(QStringLiteral("/usr/")) &&
           !path.startsWith(QStringLiteral("/usr/local/"));
}

} // namespace zarnex
