#pragma once

#include <QString>
#include <QStringList>

namespace zarnex {

// The installer on the update server and in the data folder: the
// self-extracting installer our packaging builds (see the README's section
// for packagers).
QString InstallerFileName();

// Switches for an unattended update: no start prompt, no wizard pages, no
// menu entries added anew.
QStringList InstallerArguments();

// Files of 2200 bytes or fewer are error pages or stubs, never an installer.
inline constexpr qint64 kSmallestInstallerSize = 2201;

// True for a program installed by the distribution's package manager (below
// /usr, but not /usr/local): such a copy is updated by the package manager,
// never by a download of ours.
bool IsDistributionInstall(const QString& programPath);

} // namespace zarnex
