/*
 * Builds the program's file locations from the executable's folder and Qt's standard paths.
 * ProgramDataFolder tries, in order, the environment override, a share folder beside a bin folder,
 * the configured install folder, then the executable's own folder. ProtocolFolder depends on
 * DataFolder always ending in a slash.
 */
#include "base/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zarnex {

QString ProgramDataFolder() {
    const QString overridden = qEnvironmentVariable("ZARNEX_DATA_DIR");
    if (!overridden.isEmpty())
        return QDir(overridden).absolutePath();
    const QString exeDir = QCoreApplication::applicationDirPath();
    // An installed program lives in <prefix>/bin with its data in <prefix>/share/zarnex.
    const QString installed = QDir(exeDir).absoluteFilePath(QStringLiteral("../share/zarnex"));
    if (QFileInfo(installed).isDir())
        return QDir(installed).absolutePath();
    const QString configured = QStringLiteral(ZARNEX_DATA_INSTALL_DIR);
    // A de.ini beside the executable marks a build tree, whose files then win over an installed
    // copy at the configured folder.
    if (!QFileInfo::exists(exeDir + QStringLiteral("/de.ini")) && QFileInfo(configured).isDir())
        return configured;
    return exeDir;
}

QString DataFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("Brisko Software/Zarnex/");
}

QString UserSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Brisko/Zarnex.conf");
}

QString ProtocolFolder() {
    return DataFolder() + QStringLiteral("Logs/");
}

} // namespace zarnex
