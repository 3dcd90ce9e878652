#include "app/filetree/file_system_tree.h"

#include "app/filetree/folder_items.h"
#include "app/filetree/folder_listing.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QHash>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <utility>

namespace zarnex {

struct FileSystemTree::Node {
    enum class Listing { None, Pending, Done };

    QString name;
    QByteArray native;
    Node* parent = nullptr;
    int row = 0;
    bool folder = false;
    bool link = false;
    bool watched = false;
    Listing listing = Listing::None;
    quint64 generation = 0; // changes whenever the children change
    std::vector<std::unique_ptr<Node>> children;

    void renumberFrom(int first) {
        for (int row = first; row < int(children.size()); ++row) {
            children[size_t(row)]->row = row;
            children[size_t(row)]->parent = this;
        }
    }
};

// What a worker hands back for one folder: the new listing in the tree's
// order and, for every child the folder had when the listing began, its
// place in the new listing (-1 when it is gone). Nodes for new entries are
// made by the worker too.
struct FileSystemTree::ListingResult {
    QByteArray folder;
    quint64 generation = 0;
    bool readable = false;
    std::vector<FolderEntry> entries;
    std::vector<int> oldToNew;
    std::vector<std::unique_ptr<Node>> made; // null where a child stays
};

namespace {

// How long the tree gathers changes on disk before it lists folders again.
constexpr int kRelistDelayMs = 200;
// Each separate run of rows a listing removes or adds moves the rows after
// it; past this many row moves a changed folder's rows are replaced at once
// (a folder of 100,000 files where every other file was renamed).
constexpr double kMostRowMoves = 2e6;

} // namespace

// Separate runs of rows the listing removes or adds.
int FileSystemTree::runsOf(const ListingResult& result) {
    int runs = 0;
    for (size_t i = 0; i < result.oldToNew.size(); ++i)
        runs += result.oldToNew[i] < 0 && (i == 0 || result.oldToNew[i - 1] >= 0);
    for (size_t i = 0; i < result.made.size(); ++i)
        runs += result.made[i] && (i == 0 || !result.made[i - 1]);
    return runs;
}

FileSystemTree::FileSystemTree(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<Node>())
    , m_watchThread(new QThread(this))
    , m_watcher(new QFileSystemWatcher)
    , m_relistTimer(new QTimer(this))
    , m_cancel(std::make_shared<std::atomic<bool>>(false)) {
    auto top = std::make_unique<Node>();
    top->name = QStringLiteral("/");
    top->native = QByteArrayLiteral("/");
    top->folder = true;
    top->parent = m_root.get();
    m_root->folder = true;
    m_root->listing = Node::Listing::Done;
    m_root->children.push_back(std::move(top));
    m_workers.setMaxThreadCount(2);
    m_relistTimer->setSingleShot(true);
    m_relistTimer->setInterval(kRelistDelayMs);
    connect(m_relistTimer, &QTimer::timeout, this, &FileSystemTree::relistChanged);
    // Watching a folder makes the kernel walk the names of it it holds in
    // memory, tens of milliseconds for a folder of 100,000 files: the watcher
    // has a thread of its own.
    m_watcher->moveToThread(m_watchThread);
    connect(m_watchThread, &QThread::finished, m_watcher, &QObject::deleteLater);
    m_watchThread->start();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& path) {
        m_changed.insert(path);
        if (!m_relistTimer->isActive())
            m_relistTimer->start();
    });
}

FileSystemTree::~FileSystemTree() {
    m_cancel->store(true);
    m_workers.waitForDone();
    m_watchThread->quit();
    m_watchThread->wait();
}

void FileSystemTree::watch(const QString& path, bool on) {
    QMetaObject::invokeMethod(m_watcher, [watcher = m_watcher, path, on] {
        if (on)
            watcher->addPath(path);
        else
            watcher->removePath(path);
    });
}

FileSystemTree::Node* FileSystemTree::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

QModelIndex FileSystemTree::indexOf(const Node* node) const {
    if (!node || node == m_root.get())
        return {};
    return createIndex(node->row, 0, node);
}

QString FileSystemTree::pathOf(const Node* node) const {
    if (!node || node == m_root.get())
        return {};
    if (node->parent == m_root.get())
        return node->name;
    return ChildPath(pathOf(node->parent), node->name);
}

QByteArray FileSystemTree::nativePathOf(const Node* node) const {
    if (!node || node == m_root.get())
        return {};
    if (node->parent == m_root.get())
        return node->native;
    QByteArray path = nativePathOf(node->parent);
    if (!path.endsWith('/'))
        path.append('/');
    return path.append(node->native);
}

FileSystemTree::Node* FileSystemTree::childNamed(const Node* folder, const QString& name) const {
    for (const auto& child : folder->children) {
        if (child->name == name)
            return child.get();
    }
    return nullptr;
}

// A node for an entry of a folder the tree has not (or not yet) seen listed,
// so that a path can be opened before its folders are. It takes its place
// in order when the folder is listed.
FileSystemTree::Node* FileSystemTree::addUnlisted(Node* folder, const QString& name) {
    if (!folder->folder || name.contains(QChar(QChar::ReplacementCharacter)))
        return nullptr; // such a name no longer tells its bytes
    auto node = std::make_unique<Node>();
    node->native = QFile::encodeName(name);
    QByteArray path = nativePathOf(folder);
    if (!path.endsWith('/'))
        path.append('/');
    FolderEntry kind;
    if (!ReadEntryKind(path + node->native, kind))
        return nullptr;
    node->name = QFile::decodeName(node->native);
    node->folder = kind.folder;
    node->link = kind.link;
    node->parent = folder;
    node->row = int(folder->children.size());
    Node* added = node.get();
    beginInsertRows(indexOf(folder), added->row, added->row);
    folder->children.push_back(std::move(node));
    folder->generation = ++m_generation;
    endInsertRows();
    return added;
}

QModelIndex FileSystemTree::index(const QString& path) {
    if (!path.startsWith(u'/'))
        return {};
    Node* node = m_root->children.front().get();
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        Node* child = childNamed(node, part);
        if (!child)
            child = addUnlisted(node, part);
        if (!child)
            return {};
        node = child;
    }
    return indexOf(node);
}

// The node of a folder the tree holds, never adding one.
FileSystemTree::Node* FileSystemTree::findFolder(const QString& path) const {
    if (!path.startsWith(u'/'))
        return nullptr;
    Node* node = m_root->children.front().get();
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        node = childNamed(node, part);
        if (!node)
            return nullptr;
    }
    return node;
}

QString FileSystemTree::filePath(const QModelIndex& index) const {
    return index.isValid() ? pathOf(nodeOf(index)) : QString();
}

bool FileSystemTree::isDir(const QModelIndex& index) const {
    return index.isValid() && nodeOf(index)->folder;
}

bool FileSystemTree::isLink(const QModelIndex& index) const {
    return index.isValid() && nodeOf(index)->link;
}

QModelIndex FileSystemTree::index(int row, int column, const QModelIndex& parent) const {
    const Node* folder = nodeOf(parent);
    if (column != 0 || row < 0 || row >= int(folder->children.size()))
        return {};
    return createIndex(row, 0, folder->children[size_t(row)].get());
}

QModelIndex FileSystemTree::parent(const QModelIndex& child) const {
    return child.isValid() ? indexOf(nodeOf(child)->parent) : QModelIndex();
}

int FileSystemTree::rowCount(const QModelIndex& parent) const {
    return parent.column() > 0 ? 0 : int(nodeOf(parent)->children.size());
}

int FileSystemTree::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant FileSystemTree::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Node* node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->name;
    case Qt::DecorationRole:
        return node->parent == m_root.get() ? m_icons.drive()
                                            : m_icons.entry(node->folder, node->link);
    default:
        return {};
    }
}

Qt::ItemFlags FileSystemTree::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!nodeOf(index)->folder)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

bool FileSystemTree::hasChildren(const QModelIndex& parent) const {
    const Node* node = nodeOf(parent);
    if (!node->folder)
        return false;
    return node->listing != Node::Listing::Done || !node->children.empty();
}

bool FileSystemTree::canFetchMore(const QModelIndex& parent) const {
    const Node* node = nodeOf(parent);
    return parent.isValid() && node->folder && node->listing == Node::Listing::None;
}

void FileSystemTree::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent))
        startListing(nodeOf(parent));
}

void FileSystemTree::startListing(Node* folder) {
    folder->listing = Node::Listing::Pending;
    auto result = std::make_shared<ListingResult>();
    result->folder = nativePathOf(folder);
    result->generation = folder->generation;
    std::vector<QByteArray> old;
    old.reserve(folder->children.size());
    for (const auto& child : folder->children)
        old.push_back(child->native);
    m_workers.start([this, cancel = m_cancel, result, old = std::move(old)] {
        FolderListing listing = ListFolder(result->folder, *cancel);
        if (cancel->load())
            return;
        result->readable = listing.readable;
        result->entries = std::move(listing.entries);
        QHash<QByteArray, int> places;
        places.reserve(qsizetype(result->entries.size()));
        for (size_t i = 0; i < result->entries.size(); ++i)
            places.insert(result->entries[i].native, int(i));
        result->oldToNew.reserve(old.size());
        for (const QByteArray& native : old)
            result->oldToNew.push_back(places.value(native, -1));
        std::vector<bool> kept(result->entries.size());
        for (int place : result->oldToNew) {
            if (place >= 0)
                kept[size_t(place)] = true;
        }
        result->made.resize(result->entries.size());
        for (size_t i = 0; i < result->entries.size(); ++i) {
            if (kept[i])
                continue;
            const FolderEntry& entry = result->entries[i];
            auto node = std::make_unique<Node>();
            node->name = entry.name;
            node->native = entry.native;
            node->folder = entry.folder;
            node->link = entry.link;
            result->made[i] = std::move(node);
        }
        QMetaObject::invokeMethod(
            this, [this, result] { takeListing(*result); }, Qt::QueuedConnection);
    });
}

FileSystemTree::Node* FileSystemTree::nodeAtNative(const QByteArray& path) const {
    Node* node = m_root->children.front().get();
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty())
            continue;
        const auto& children = node->children;
        const auto found = std::find_if(children.begin(), children.end(),
                                        [&](const auto& child) { return child->native == part; });
        if (found == children.end())
            return nullptr;
        node = found->get();
    }
    return node;
}

// Takes a folder's listing in with as few row changes as it needs: gone
// entries leave, entries that stay keep their nodes (and with them the
// view's selection and expanded folders), new entries come in runs.
void FileSystemTree::takeListing(ListingResult& result) {
    Node* folder = nodeAtNative(result.folder);
    if (!folder || folder->listing != Node::Listing::Pending)
        return;
    if (folder->generation != result.generation) {
        startListing(folder); // its rows changed while it was read
        return;
    }
    if (result.readable) {
        const size_t rows = std::max(folder->children.size(), result.entries.size());
        if (double(runsOf(result)) * double(rows) > kMostRowMoves)
            replaceAll(folder, result);
        else
            mergeListing(folder, result);
    }
    folder->listing = Node::Listing::Done;
    folder->generation = ++m_generation;
    const QString path = pathOf(folder);
    if (!folder->watched && !path.contains(QChar(QChar::ReplacementCharacter))) {
        watch(path, true);
        folder->watched = true;
    }
    emit directoryLoaded(path);
}

void FileSystemTree::mergeListing(Node* folder, ListingResult& result) {
    const std::vector<int>& oldToNew = result.oldToNew;
    for (int last = int(oldToNew.size()) - 1; last >= 0; --last) {
        if (oldToNew[size_t(last)] >= 0)
            continue;
        int first = last;
        while (first > 0 && oldToNew[size_t(first - 1)] < 0)
            --first;
        dropRows(folder, first, last);
        last = first;
    }
    std::vector<int> places;
    for (int place : oldToNew) {
        if (place >= 0)
            places.push_back(place);
    }
    if (!std::is_sorted(places.begin(), places.end()))
        sortKept(folder, places);
    for (size_t row = 0; row < places.size(); ++row)
        takeKind(folder->children[row].get(), result.entries[size_t(places[row])], true);
    const int count = int(result.made.size());
    for (int first = 0; first < count; ++first) {
        if (!result.made[size_t(first)])
            continue;
        int last = first;
        while (last + 1 < count && result.made[size_t(last + 1)])
            ++last;
        insertRun(folder, first, last, result.made);
        first = last;
    }
}

void FileSystemTree::dropRows(Node* folder, int first, int last) {
    beginRemoveRows(indexOf(folder), first, last);
    for (int row = first; row <= last; ++row)
        forgetWatches(folder->children[size_t(row)].get());
    folder->children.erase(folder->children.begin() + first, folder->children.begin() + last + 1);
    folder->renumberFrom(first);
    endRemoveRows();
}

// Puts the entries that stay in the listing's order; only nodes added before
// their folder was listed can be out of it.
void FileSystemTree::sortKept(Node* folder, std::vector<int>& places) {
    const QModelIndex parent = indexOf(folder);
    emit layoutAboutToBeChanged({QPersistentModelIndex(parent)},
                                QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<size_t> order(places.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return places[a] < places[b]; });
    std::vector<std::unique_ptr<Node>> sorted;
    sorted.reserve(order.size());
    for (size_t i : order)
        sorted.push_back(std::move(folder->children[i]));
    folder->children = std::move(sorted);
    folder->renumberFrom(0);
    std::sort(places.begin(), places.end());
    for (const QModelIndex& old : before) {
        const Node* node = nodeOf(old);
        if (node->parent == folder && node->row != old.row())
            changePersistentIndex(old, createIndex(node->row, old.column(), node));
    }
    emit layoutChanged({QPersistentModelIndex(parent)}, QAbstractItemModel::VerticalSortHint);
}

// Many scattered changes: every row leaves and the new listing comes in as
// one run. Entries that stay keep their nodes, but views forget which of
// them were selected or expanded.
void FileSystemTree::replaceAll(Node* folder, ListingResult& result) {
    const QModelIndex parent = indexOf(folder);
    std::vector<std::unique_ptr<Node>> old;
    if (!folder->children.empty()) {
        beginRemoveRows(parent, 0, int(folder->children.size()) - 1);
        for (size_t row = 0; row < folder->children.size(); ++row) {
            if (result.oldToNew[row] < 0)
                forgetWatches(folder->children[row].get());
        }
        old = std::move(folder->children);
        folder->children.clear();
        endRemoveRows();
    }
    for (size_t row = 0; row < old.size(); ++row) {
        const int place = result.oldToNew[row];
        if (place < 0)
            continue;
        takeKind(old[row].get(), result.entries[size_t(place)], false);
        result.made[size_t(place)] = std::move(old[row]);
    }
    if (!result.made.empty())
        insertRun(folder, 0, int(result.made.size()) - 1, result.made);
}

void FileSystemTree::insertRun(Node* folder, int first, int last,
                               std::vector<std::unique_ptr<Node>>& made) {
    beginInsertRows(indexOf(folder), first, last);
    folder->children.insert(folder->children.begin() + first,
                            std::make_move_iterator(made.begin() + first),
                            std::make_move_iterator(made.begin() + last + 1));
    folder->renumberFrom(first);
    endInsertRows();
}

// An entry that stays may have changed its kind (a file replaced by a folder
// of the same name); a folder that no longer is one loses its rows.
void FileSystemTree::takeKind(Node* node, const FolderEntry& entry, bool announce) {
    if (node->folder == entry.folder && node->link == entry.link)
        return;
    if (!entry.folder && !node->children.empty())
        dropRows(node, 0, int(node->children.size()) - 1);
    if (!entry.folder) {
        forgetWatches(node);
        node->listing = Node::Listing::None;
    }
    node->folder = entry.folder;
    node->link = entry.link;
    if (announce) {
        const QModelIndex index = indexOf(node);
        emit dataChanged(index, index);
    }
}

void FileSystemTree::forgetWatches(Node* node) {
    if (!node->folder)
        return;
    if (node->watched) {
        watch(pathOf(node), false);
        node->watched = false;
    }
    for (const auto& child : node->children)
        forgetWatches(child.get());
}

void FileSystemTree::relistChanged() {
    const QSet<QString> changed = std::exchange(m_changed, {});
    for (const QString& path : changed) {
        Node* folder = findFolder(path);
        if (!folder || !folder->folder)
            continue;
        if (folder->listing == Node::Listing::Pending)
            m_changed.insert(path); // once the running listing is in
        else if (folder->listing == Node::Listing::Done)
            startListing(folder);
    }
    if (!m_changed.isEmpty())
        m_relistTimer->start();
}

} // namespace zarnex
