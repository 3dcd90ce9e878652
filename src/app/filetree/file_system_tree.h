#pragma once

#include "app/filetree/plain_icon_provider.h"

#include <QAbstractItemModel>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <memory>

class QFileSystemWatcher;
class QThread;
class QTimer;

namespace zarnex {

struct FolderEntry;

// The file system from "/" as a tree of one column, every entry shown
// (hidden ones too). A folder is listed when a view opens it: a worker reads
// and sorts it (folders first, then names as people read them) and the whole
// folder arrives in one step, so a folder of 100,000 files neither stalls
// the window nor is sorted again and again while it comes in. Listed folders
// are watched and listed again when they change on disk; entries that stay
// keep their rows' identity (selection, expanded folders) unless a great
// many entries of a big folder changed at once.
class FileSystemTree : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit FileSystemTree(QObject* parent = nullptr);
    ~FileSystemTree() override;

    using QAbstractItemModel::index;
    // The node of an existing clean absolute path; nodes of a folder not
    // listed yet are added on the way. Invalid when the path does not exist.
    QModelIndex index(const QString& path);
    QString filePath(const QModelIndex& index) const;
    bool isDir(const QModelIndex& index) const; // a folder or a link to one
    bool isLink(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // A folder's listing (the first or a later one) has been taken in.
    void directoryLoaded(const QString& path);

private:
    struct Node;
    struct ListingResult;

    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node) const;
    QString pathOf(const Node* node) const;
    QByteArray nativePathOf(const Node* node) const;
    Node* childNamed(const Node* folder, const QString& name) const;
    Node* addUnlisted(Node* folder, const QString& name);
    Node* findFolder(const QString& path) const;
    Node* nodeAtNative(const QByteArray& path) const;

    void startListing(Node* folder);
    static int runsOf(const ListingResult& result);
    void takeListing(ListingResult& result);
    void mergeListing(Node* folder, ListingResult& result);
    void dropRows(Node* folder, int first, int last);
    void sortKept(Node* folder, std::vector<int>& places);
    void replaceAll(Node* folder, ListingResult& result);
    void insertRun(Node* folder, int first, int last, std::vector<std::unique_ptr<Node>>& made);
    void takeKind(Node* node, const FolderEntry& entry, bool announce);
    void watch(const QString& path, bool on);
    void forgetWatches(Node* node);
    void relistChanged();

    std::unique_ptr<Node> m_root; // holds "/" as its only child
    PlainIconProvider m_icons;
    QThread* m_watchThread;
    QFileSystemWatcher* m_watcher; // lives in m_watchThread
    QTimer* m_relistTimer;
    QSet<QString> m_changed; // watched folders that changed on disk
    std::shared_ptr<std::atomic<bool>> m_cancel;
    quint64 m_generation = 0;
    QThreadPool m_workers;
};

} // namespace zarnex
