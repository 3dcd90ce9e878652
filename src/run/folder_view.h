#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <functional>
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

// The hash a folder listing keeps of a name: of its bytes on disk.
quint64 NativeNameHash(QStringView name);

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
    // The same, where the caller has the name's NativeNameHash at hand.
    virtual Entry lookupHashed(const QString& folder, const QString& name, quint64 nameHash) {
        Q_UNUSED(nameHash);
        return lookup(folder, name);
    }
    virtual bool foldsCase(const QString& folder) = 0;
    // A number that moves whenever what the view shows may have changed;
    // 0 when the view shows the disk as it is at each call.
    virtual quint64 state() const { return 0; }
};

// The folder view of the real disk. Each folder is opened and listed once (one
// pass over a folder of 100,000 files costs less than a tenth of the look-ups
// of its names one by one); a name the listing lacks is looked up itself,
// since a file system that ignores letter case finds it under other spellings.
// A selection may span more folders than the process may hold open: at most
// a bounded number of folders stay open, the longest unused one is closed
// when another is needed, and a folder closed so is opened again only as the
// same folder (device and inode), else it counts as replaced.
class DiskFolderView : public FolderView {
public:
    // A number that moves whenever an entry of the folder is added, removed
    // or renamed; 0 when nobody can vouch for the folder.
    using FolderStamp = std::function<quint64(const QString& folder)>;

    // listed: the folders as the listing found them (none: taken as found now).
    // openAtMost: folders held open at once; 0: half the open-files limit.
    explicit DiskFolderView(const ListedFolders* listed = nullptr, int openAtMost = 0);
    ~DiskFolderView() override;
    DiskFolderView(const DiskFolderView&) = delete;
    DiskFolderView& operator=(const DiskFolderView&) = delete;

    Entry lookup(const QString& folder, const QString& name) override;
    Entry lookupHashed(const QString& folder, const QString& name, quint64 nameHash) override;
    bool foldsCase(const QString& folder) override;
    // The folder as it was opened first (-1 when it could not be): a folder
    // replaced by another or by a link afterwards does not redirect what is
    // done through this descriptor.
    int folderFd(const QString& folder) { return open(folder).fd; }
    // True when the folder is no longer the one listed; it is not opened then.
    bool replaced(const QString& folder) { return open(folder).replaced; }

    // A view kept from one check to the next: folders are listed again only
    // where their stamp moved since, or where it is 0.
    void setFolderStamp(FolderStamp stamp) { m_stamp = std::move(stamp); }
    // Drops the folders whose stamp moved since they were opened.
    void forgetChangedFolders();
    // Moves whenever a folder is opened or dropped: a view without stamps
    // drops every folder at each forgetChangedFolders().
    quint64 state() const override { return m_state; }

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
        bool opened = false;
        bool closedForRoom = false; // opened, then closed to stay below the bound
        int fd = -1;
        quint64 openedDevice = 0, openedInode = 0; // the folder it was opened as
        quint64 generation = 0;                    // of its place in m_openOrder
        int folds = -1;                            // -1: not probed yet
        bool replaced = false;
        quint64 device = 0;
        quint64 stamp = 0;
        bool listed = false;
        std::vector<Listed> entries; // sorted by hash
        // Where the entries whose hash begins with each run of top bits begin.
        std::vector<quint32> buckets;
        int bucketShift = 64;
        QByteArray probeName; // the first name listed that has letters
    };
    Folder openAsListed(const QString& folder) const;
    Folder& open(const QString& folder);
    Folder& listed(const QString& folder);
    void list(Folder& f);
    static void indexBuckets(Folder& f);
    static std::size_t bucketOf(const Folder& f, quint64 hashAndFolder);
    const Listed* find(const Folder& f, quint64 hash) const;
    bool probeFoldsCase(Folder& f);
    void close(Folder& f);
    Folder openCounted(const QString& folder);
    void reopen(Folder& f, const QString& folder);
    void holdOpen(int index);
    bool closeLongestUnused();

    const ListedFolders* m_listed;
    FolderStamp m_stamp;
    // Folders by text; callers name one folder many times in a row.
    QHash<QString, int> m_index;
    std::vector<Folder> m_folders;
    QString m_lastText;
    int m_last = -1;
    quint64 m_state = 1;
    QByteArray m_name;
    int m_openAtMost;
    int m_openCount = 0;
    quint64 m_generation = 0;
    std::vector<std::pair<int, quint64>> m_openOrder; // index and generation, oldest first
    std::size_t m_openOrderStart = 0;
};

// True when the folder (a descriptor) lists exactly this name; a look-up on a
// file system that ignores letter case cannot tell.
bool FolderListsName(int dir, const char* name);

} // namespace zarnex
