#pragma once

#include <QStringList>

#include <vector>

namespace zarnex {

// The folders of a file list, each once, and the folder of every file: rows
// of one folder share one folder text, and a folder is looked at once, not
// once per file.
struct FolderTable {
    QStringList folders;           // each with its trailing '/' ("" for a bare name)
    std::vector<quint32> folderOf; // files[i] lies in folders[folderOf[i]]

    const QString& folderOfFile(qsizetype i) const { return folders[folderOf[size_t(i)]]; }
};

FolderTable TabulateFolders(const QStringList& files);

} // namespace zarnex
