#pragma once

#include "base/progress.h"
#include "run/folder_view.h"
#include "run/rows.h"

#include <QString>
#include <QStringList>

namespace zarnex {

struct Selection {
    QStringList files;          // absolute paths, in the order the rename wizard uses
    QStringList skippedFolders; // folders that could not be read, reported not fatal
    QStringList skippedEntries; // ticked paths that are missing or neither file nor folder
    ListedFolders folders;      // every folder that holds a listed file, as it was found
};

// Turns ticked entries (files and folders, in tick order) into the file list:
// ticked files first, then each ticked folder depth first, each file once.
// Within a folder, files and then subfolders come by name (A-Z folded
// ordinal). A file ticked inside a ticked folder comes where that folder's
// walk meets it, as if only the folder were ticked.
Selection ListSelection(const QStringList& tickedEntries, CancelFlag* cancel = nullptr,
                        const ProgressFn& progress = {});

// What the walk of a ticked folder makes of one of its entries, given its
// type as FolderEntries tells it: a subfolder to walk, a file to list, or
// neither. Links are never followed into folders.
enum class TakenAs { Folder, File, Neither };
TakenAs SelectionTakes(int folder, const char* name, unsigned char type);

} // namespace zarnex
