#include "app/filetree/folder_items.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace zarnex {
namespace {

bool TakenByWalk(const QFileInfo& info) {
    if (info.isSymLink())
        return !info.exists() || info.isFile(); // a dangling link is renamed like a file
    return info.isDir() || info.isFile();
}

} // namespace

QString ChildPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QStringList WalkedItemsOf(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (TakenByWalk(info))
            names.append(info.fileName());
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    for (QString& name : names)
        name = ChildPath(folder, name);
    return names;
}

} // namespace zarnex
