#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <atomic>
#include <vector>

namespace zarnex {

// One entry of a folder as the file tree shows it.
struct FolderEntry {
    QString name;        // as Qt spells file names (U+FFFD for bytes that are not UTF-8)
    QByteArray native;   // the exact bytes of the name
    bool folder = false; // a folder, or a link to one
    bool link = false;
};

struct FolderListing {
    bool readable = false;
    std::vector<FolderEntry> entries; // in the tree's order
};

// Every entry of a folder (hidden ones too, "." and ".." left out) in the
// order the tree shows them: folders first, then by name as people read it
// (case ignored, digits as numbers, the user's language), ties by bytes.
// Meant for a worker thread: a folder of 100,000 files takes a while. Stops
// early, unreadable, when cancel is set.
FolderListing ListFolder(const QByteArray& nativePath, const std::atomic<bool>& cancel);

// Sorts entries into the tree's order for the language of locale.
void SortFolderEntries(std::vector<FolderEntry>& entries, const QLocale& locale);

// The kind of one existing entry (lstat, and stat for a link); false when it
// does not exist.
bool ReadEntryKind(const QByteArray& nativePath, FolderEntry& entry);

} // namespace zarnex
