#include "app/filetree/folder_items.h"

#include "base/ascii_fold.h"
#include "base/path_open.h"

#include <QFile>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace zarnex {
namespace {

// The kind of entry a folder walk takes, told from the listing's own type
// where the file system gives one, so a big folder costs no stat per file.
bool TakenByWalk(const QByteArray& path, unsigned char type) {
    struct stat st;
    if (type == DT_UNKNOWN) {
        if (::lstat(path.constData(), &st) != 0)
            return false;
        type = S_ISDIR(st.st_mode)   ? DT_DIR
               : S_ISREG(st.st_mode) ? DT_REG
               : S_ISLNK(st.st_mode) ? DT_LNK
                                     : DT_FIFO;
    }
    if (type == DT_LNK) // a link counts when it points to a file or nowhere
        return ::stat(path.constData(), &st) != 0 || S_ISREG(st.st_mode);
    return type == DT_DIR || type == DT_REG;
}

} // namespace

QString ChildPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QStringList WalkedItemsOf(const QString& folder) {
    const QByteArray native = QFile::encodeName(ChildPath(folder, QString()));
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return {};
    std::vector<QString> names;
    QByteArray path = native;
    while (const struct dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (IsDotOrDotDot(name))
            continue;
        path.truncate(native.size());
        path.append(name);
        if (!TakenByWalk(path, entry->d_type))
            continue;
        names.push_back(QFile::decodeName(name));
    }
    ::closedir(dir);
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
