#pragma once

#include "app/filetree/tick_set.h"

#include <QHash>
#include <QIdentityProxyModel>

namespace zarnex {

class FileSystemTree;

// The whole file system from "/" (hidden and system entries included) with a
// check box on every name. Check states come from a TickSet, so a ticked
// "/" or a folder of 100,000 files costs nothing extra to draw. Links are
// shown; a link to a folder that holds the link is not opened, so the tree
// never leads into a loop.
class CheckableFileModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit CheckableFileModel(QObject* parent = nullptr);

    FileSystemTree* fileSystem() const { return m_fs; }

    QString filePath(const QModelIndex& index) const;
    bool isFolder(const QModelIndex& index) const;
    // Index of an existing path (the file system tree adds its node when it
    // has not listed that folder yet); invalid when the path does not exist.
    QModelIndex indexOf(const QString& path) const;

    const QStringList& tickedEntries() const { return m_ticks.entries(); }
    TickSet::State tickState(const QString& path) const;
    // Paths are made clean and absolute; each returns false when nothing changed.
    bool tick(const QString& path);
    bool untick(const QString& path);
    bool clearTicks();
    // What a screen reader says of a partly ticked folder, in the window's language.
    void setPartlyTickedText(const QString& text) { m_partlyTickedText = text; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;

signals:
    // Any check box may have changed, also below the items announced by
    // dataChanged; a view repaints what it shows.
    void tickedChanged();

private:
    void announceStates(const QString& changed);
    bool leadsBack(const QModelIndex& sourceIndex) const;

    FileSystemTree* m_fs;
    TickSet m_ticks;
    QString m_partlyTickedText;
    mutable QHash<QString, bool> m_linkLoops; // folder link path -> points at or above itself
};

// A clean absolute path ("/" stays "/", no trailing slash otherwise).
QString CleanAbsolutePath(const QString& path);

} // namespace zarnex
