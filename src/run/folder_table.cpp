#include "run/folder_table.h"

#include <QHash>
#include <QStringView>

namespace zarnex {

FolderTable TabulateFolders(const QStringList& files) {
    FolderTable table;
    table.folderOf.resize(size_t(files.size()));
    // Files of one folder mostly stand together in a list: the previous
    // file's folder is tried before the table.
    QHash<QStringView, quint32> known;
    QStringView previous;
    quint32 previousId = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        const QStringView folder = QStringView(path).left(path.lastIndexOf(u'/') + 1);
        if (i == 0 || folder != previous) {
            auto it = known.constFind(folder);
            if (it == known.constEnd()) {
                it = known.insert(folder, quint32(table.folders.size()));
                table.folders.append(folder.toString());
            }
            previous = folder;
            previousId = *it;
        }
        table.folderOf[size_t(i)] = previousId;
    }
    return table;
}

} // namespace zarnex
