/*
 * Reads one folder's entries on a worker thread and sorts them into the tree's order;
 * ReadEntryKind fills the same folder and link flags for a single path. ListFolder takes each
 * entry's kind from the type the directory read reports and calls stat only for links, so plain
 * files need no extra system call. The cancel flag is checked before every entry, and a cancelled
 * listing comes back empty and unreadable, never partial. Sorting makes one collation key per name
 * and then sorts indices, so names are never collated more than once.
 */
#include "app/filetree/folder_listing.h"

#include "base/folder_entries.h"
#include "base/path_open.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <numeric>

#include <dirent.h>
#include <sys/stat.h>

namespace zarnex {
namespace {

// stat follows links: a link to a folder gives true, a dangling link gives false.
bool PointsAtFolder(const QByteArray& path) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool ReadEntryKind(const QByteArray& nativePath, FolderEntry& entry) {
    struct stat st;
    if (::lstat(nativePath.constData(), &st) != 0)
        return false;
    entry.link = S_ISLNK(st.st_mode);
    // lstat says whether the entry itself is a link; whether it counts as a folder comes from its
    // target.
    entry.folder = entry.link ? PointsAtFolder(nativePath) : S_ISDIR(st.st_mode);
    return true;
}

FolderListing ListFolder(const QByteArray& nativePath, const std::atomic<bool>& cancel) {
    FolderListing listing;
    FolderEntries entries(nativePath);
    // An unopenable folder comes back unreadable with no entries, which callers can tell apart
    // from an empty readable folder.
    if (!entries.isOpen())
        return listing;
    // One path buffer is reused for every entry: it is cut back to folderLength and the name
    // appended, so "/home" gives "/home/a" and "/" gives "/a".
    QByteArray path = nativePath;
    if (!path.endsWith('/'))
        path.append('/');
    const qsizetype folderLength = path.size();
    bool stopped = false;
    entries.forEach([&](const dirent& e, unsigned char type) {
        if (cancel.load(std::memory_order_relaxed)) {
            stopped = true;
            return false;
        }
        if (IsDotOrDotDot(e.d_name))
            return true;
        FolderEntry entry;
        entry.native = QByteArray(e.d_name);
        path.truncate(folderLength);
        path.append(entry.native);
        entry.link = type == DT_LNK;
        entry.folder = type == DT_DIR || (entry.link && PointsAtFolder(path));
        entry.name = QFile::decodeName(entry.native);
        listing.entries.push_back(std::move(entry));
        return true;
    });
    // Entries gathered before the stop are discarded; readable stays false.
    if (stopped)
        return {};
    listing.readable = true;
    SortFolderEntries(listing.entries, QLocale());
    return listing;
}

// Collation keys are made once per name; comparing two names as people read
// them is far dearer than comparing their keys, and a sort compares each
// name some twenty times. The C locale has no collation: there names compare
// by their case-folded UTF-16 units.
void SortFolderEntries(std::vector<FolderEntry>& entries, const QLocale& locale) {
    // The collator is still built in the C case but left unused.
    const bool plain = locale.language() == QLocale::C;
    QCollator collator(locale);
    // Numeric mode puts "file2" before "file10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    std::vector<QString> folded;
    if (plain)
        folded.reserve(entries.size());
    else
        keys.reserve(entries.size());
    for (const FolderEntry& entry : entries) {
        if (plain)
            folded.push_back(entry.name.toCaseFolded());
        else
            keys.push_back(collator.sortKey(entry.name));
    }
    const auto compare = [&](size_t a, size_t b) {
        return plain ? folded[a].compare(folded[b]) : keys[a].compare(keys[b]);
    };
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (entries[a].folder != entries[b].folder)
            return entries[a].folder;
        const int c = compare(a, b);
        // Names equal apart from case fall back to raw bytes: "README" sorts before "Readme"
        // because 'E' (0x45) is below 'e' (0x65), so the order is the same on every listing.
        return c != 0 ? c < 0 : entries[a].native < entries[b].native;
    });
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries.size());
    // Entries are moved out in sorted order, and the moved-from vector is then replaced.
    for (size_t i : order)
        sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

} // namespace zarnex
