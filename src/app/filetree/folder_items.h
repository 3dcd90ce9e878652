#pragma once

#include <QString>
#include <QStringList>

namespace zarnex {

// The items of one folder that a folder walk of the selection takes: files,
// links to files or to nothing, and subfolders (links to folders, devices,
// pipes and sockets are left out). Absolute paths, sorted by name as the
// listing of a selection sorts them (A-Z folded, then ordinal). Empty when
// the folder cannot be read.
QStringList WalkedItemsOf(const QString& folder);

// "/a" + "b" -> "/a/b"; "/" + "b" -> "/b".
QString ChildPath(const QString& folder, const QString& name);

} // namespace zarnex
