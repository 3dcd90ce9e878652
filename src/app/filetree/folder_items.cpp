#include "app/filetree/folder_items.h"

#include "base/ascii_fold.h"
#include "base/folder_entries.h"
#include "base/path_open.h"
#include "run/selection.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace zarnex {

QString ChildPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QStringList WalkedItemsOf(const QString& folder) {
    std::vector<QString> names;
    FolderEntries entries(QFile::encodeName(ChildPath(folder, QString())));
    entries.forEach([&](const dirent& entry, unsigned char type) {
        if (!IsDotOrDotDot(entry.d_name) &&
            SelectionTakes(entries.fd(), entry.d_name, type) != TakenAs::Neither)
            names.push_back(QFile::decodeName(entry.d_name));
        return true;
    });
    // The order of the selection's own listing, so that a folder split into
    // its items lists them as the folder itself would have been listed.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = CompareFoldedOrdinal(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    QStringList items;
    items.reserve(qsizetype(names.size()));
    for (const QString& name : names)
        items.append(ChildPath(folder, name));
    return items;
}

} // namespace zarnex
