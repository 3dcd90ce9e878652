#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace zarnex {

// A folder as the listing found it. The run renames in a folder only while it
// is still this one: a folder moved away, or replaced by another or by a link
// since, has another device or inode.
struct FolderId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FolderId& o) const { return device == o.device && inode == o.inode; }
};
using ListedFolders = QHash<QString, FolderId>; // by folder text, ending in '/'

// What planning a run needs to know of the disk: one entry of a folder, looked
// up by its exact name without following a link, and whether the folder's file
// system takes names that differ only in letter case for one name.
class FolderView {
public:
    struct Entry {
        bool exists = false;
        bool isFolder = false;
        quint64 device = 0;
        quint64 inode = 0;
    };

    virtual ~FolderView() = default;
    // folder ends in '/'.
    virtual Entry lookup(const QString& folder, const QString& name) = 0;
    virtual bool foldsCase(const QString& folder) = 0;
};

// The folder view of the real disk. Each folder is opened and listed once (one
// pass over a folder of 100,000 files costs less than a tenth of the look-ups
// of its names one by one); a name the listing lacks is looked up itself,
// since a file system that ignores letter case finds it under other spellings.
class DiskFolderView : public FolderView {
public:
    // listed: the folders as the listing found them (none: taken as found now).
    explicit DiskFolderView(const ListedFolders* listed = nullptr)
        : m_listed(listed) {}
    ~DiskFolderView() override;
    DiskFolderView(const DiskFolderView&) = delete;
    DiskFolderView& operator=(const DiskFolderView&) = delete;

    Entry lookup(const QString& folder, const QString& name) override;
    bool foldsCase(const QString& folder) override;
    // The folder as it was opened first (-1 when it could not be): a folder
    // replaced by another or by a link afterwards does not redirect what is
    // done through this descriptor.
    int folderFd(const QString& folder) { return open(folder).fd; }
    // True when the folder is no longer the one listed; it is not opened then.
    bool replaced(const QString& folder) { return open(folder).replaced; }

private:
    // One entry of a listing in 16 bytes (a million of them are held at once):
    // the hash of its name in the upper 63 bits (two names of one folder
    // sharing one are not expected in practice), whether it is a folder in the
    // lowest bit, and its inode.
    struct Listed {
        quint64 hashAndFolder;
        quint64 inode;
        quint64 hash() const { return hashAndFolder >> 1; }
        bool isFolder() const { return hashAndFolder & 1; }
        bool operator<(const Listed& o) const { return hash() < o.hash(); }
    };
    struct Folder {
        int fd = -1;
        int folds = -1; // -1: not probed yet
        bool replaced = false;
        quint64 device = 0;
        bool listed = false;
        std::vector<Listed> entries; // sorted by hash
    };
    Folder openAsListed(const QString& folder) const;
    Folder& open(const QString& folder);
    void list(Folder& f);

    const ListedFolders* m_listed;
    QHash<QString, Folder> m_folders;
    QByteArray m_name;
};

// True when the folder (a descriptor) lists exactly this name; a look-up on a
// file system that ignores letter case cannot tell.
bool FolderListsName(int dir, const char* name);

} // namespace zarnex
