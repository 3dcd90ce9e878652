/*
 * Wraps FileSystemTree as a proxy that puts a check box in column 0 of every row and answers its
 * state from a TickSet keyed by clean absolute paths. Ticks change through tick, untick or
 * clearTicks, or through setData from a view. Each of these cleans the path, changes the set,
 * announces the item and its folders through dataChanged, and then emits tickedChanged.
 * hasChildren and canFetchMore hide the contents of folder links that lead back, using answers
 * cached per link path.
 */
#include "app/filetree/checkable_file_model.h"

#include "app/filetree/file_system_tree.h"
#include "app/filetree/folder_items.h"

#include <QDir>
#include <QFileInfo>

namespace zarnex {

QString CleanAbsolutePath(const QString& path) {
    if (path.isEmpty())
        return {};
    // A relative path is resolved against the process's current folder, and cleanPath drops "."
    // and ".." parts and a trailing slash, so "/tmp/a/../b/" gives "/tmp/b".
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path
                                                      : QDir::current().absoluteFilePath(path));
}

CheckableFileModel::CheckableFileModel(QObject* parent)
    : QIdentityProxyModel(parent)
    , m_fs(new FileSystemTree(this))
    , m_ticks(WalkedItemsOf) {
    setSourceModel(m_fs);
}

QString CheckableFileModel::filePath(const QModelIndex& index) const {
    return index.isValid() ? m_fs->filePath(mapToSource(index)) : QString();
}

bool CheckableFileModel::isFolder(const QModelIndex& index) const {
    return index.isValid() && m_fs->isDir(mapToSource(index));
}

QModelIndex CheckableFileModel::indexOf(const QString& path) const {
    const QString clean = CleanAbsolutePath(path);
    // Existence is checked first, because the source's index adds a node for each part of the path
    // it has not listed yet.
    if (clean.isEmpty() || !QFileInfo::exists(clean))
        return {};
    return mapFromSource(m_fs->index(clean));
}

TickSet::State CheckableFileModel::tickState(const QString& path) const {
    return m_ticks.state(CleanAbsolutePath(path));
}

bool CheckableFileModel::tick(const QString& path) {
    const QString clean = CleanAbsolutePath(path);
    if (!m_ticks.tick(clean))
        return false;
    announceStates(clean);
    emit tickedChanged();
    return true;
}

bool CheckableFileModel::untick(const QString& path) {
    const QString clean = CleanAbsolutePath(path);
    if (!m_ticks.untick(clean))
        return false;
    announceStates(clean);
    emit tickedChanged();
    return true;
}

bool CheckableFileModel::clearTicks() {
    if (!m_ticks.clear())
        return false;
    // Any tick may have gone, so only "/" is announced and views repaint on tickedChanged. The
    // walk in announceStates stops there, since the parent of "/" is the invalid root.
    announceStates(QStringLiteral("/"));
    emit tickedChanged();
    return true;
}

QVariant CheckableFileModel::data(const QModelIndex& index, int role) const {
    // Qt's item views report ticked and unticked to screen readers, but not
    // "partly": the description says it.
    if (role == Qt::AccessibleDescriptionRole && index.column() == 0)
        return data(index, Qt::CheckStateRole) == Qt::PartiallyChecked ? m_partlyTickedText
                                                                       : QVariant();
    // Every role other than the check state of column 0 passes through to the source unchanged.
    if (role != Qt::CheckStateRole || index.column() != 0)
        return QIdentityProxyModel::data(index, role);
    if (!index.isValid())
        return {};
    // An empty set answers without building the row's path, which filePath does by walking up to
    // "/".
    if (m_ticks.isEmpty())
        return Qt::Unchecked;
    switch (m_ticks.state(filePath(index))) {
    case TickSet::State::Ticked:
        return Qt::Checked;
    case TickSet::State::Partly:
        return Qt::PartiallyChecked;
    case TickSet::State::Unticked:
        break;
    }
    return Qt::Unchecked;
}

bool CheckableFileModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != 0)
        return QIdentityProxyModel::setData(index, value, role);
    const QString path = filePath(index);
    if (path.isEmpty())
        return false;
    // Partly ticked only follows from ticks below a folder, so a view cannot set it. Ticked and
    // unticked return true even when tick or untick found nothing to change.
    switch (value.value<Qt::CheckState>()) {
    case Qt::Checked:
        tick(path);
        return true;
    case Qt::Unchecked:
        untick(path);
        return true;
    case Qt::PartiallyChecked:
        break;
    }
    return false;
}

Qt::ItemFlags CheckableFileModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QIdentityProxyModel::flags(index) & ~Qt::ItemIsDragEnabled;
    if (index.isValid() && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool CheckableFileModel::hasChildren(const QModelIndex& parent) const {
    // A folder link that leads back shows no expander and is never listed, so a view cannot open
    // it over and over.
    return QIdentityProxyModel::hasChildren(parent) && !leadsBack(mapToSource(parent));
}

bool CheckableFileModel::canFetchMore(const QModelIndex& parent) const {
    return QIdentityProxyModel::canFetchMore(parent) && !leadsBack(mapToSource(parent));
}

bool CheckableFileModel::leadsBack(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return false;
    // Only links to folders can loop, so files and plain folders answer false without touching the
    // disk.
    if (!m_fs->isLink(sourceIndex) || !m_fs->isDir(sourceIndex))
        return false;
    const QString link = m_fs->filePath(sourceIndex);
    auto cached = m_linkLoops.constFind(link);
    if (cached != m_linkLoops.constEnd())
        return *cached;
    // A link /home/a/self pointing to /home/a has holder /home/a equal to its target, so it loops.
    // A dangling link has an empty canonical target and does not.
    const QFileInfo info(link);
    const QString target = info.canonicalFilePath();
    const QString holder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const bool loops = !target.isEmpty() && (holder == target || IsBelow(holder, target));
    m_linkLoops.insert(link, loops);
    return loops;
}

// Announces the changed item and the folders above it. The items below a
// changed folder are not announced row by row: a folder may hold 100,000
// loaded files, and a tree view walks every row of a changed range. Views
// repaint on tickedChanged instead.
void CheckableFileModel::announceStates(const QString& changed) {
    const QList<int> roles{Qt::CheckStateRole, Qt::AccessibleDescriptionRole};
    // m_fs->index may add a node for a path not yet listed. The walk then goes up through the
    // parents until it reaches the invalid root above "/".
    for (QModelIndex item = m_fs->index(changed); item.isValid(); item = item.parent()) {
        const QModelIndex proxy = mapFromSource(item);
        emit dataChanged(proxy, proxy, roles);
    }
}

} // namespace zarnex
