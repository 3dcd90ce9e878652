#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace zarnex {

// The ticked entries of a file tree: absolute paths in the order they were
// ticked, where a folder stands for everything below it. No entry lies inside
// another, so every file is reached once. States are answered from the
// entries alone (never from the disk), so they stay cheap for any folder size.
class TickSet {
public:
    enum class State { Unticked, Partly, Ticked };

    // Lists what a folder walk would take from one folder (files and
    // subfolders), used when an item inside a ticked folder is unticked.
    using ChildLister = std::function<QStringList(const QString& folder)>;

    explicit TickSet(ChildLister children);

    const QStringList& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    State state(const QString& path) const;

    // Each returns false when nothing changed. Paths are clean and absolute.
    // Ticking an item inside a ticked folder adds nothing; ticking a folder
    // drops the entries below it.
    bool tick(const QString& path);
    // Unticking an item inside a ticked folder splits that folder into its
    // other items, level by level, so only the unticked item leaves the set.
    // Unticking a partly ticked folder drops every entry below it.
    bool untick(const QString& path);
    bool clear();

    // The entry that holds path (path itself or a ticked folder above it).
    QString coveringEntry(const QString& path) const;

private:
    void add(const QString& path);
    void remove(const QString& path);
    void forget(const QString& path); // drops path from the set and the counts
    void removeBelow(const QString& folder);
    void splitAround(const QString& folder, const QString& keepOut);

    ChildLister m_children;
    QStringList m_entries;
    QSet<QString> m_set;
    QHash<QString, int> m_belowCount; // folder -> entries strictly below it
};

// "/a/b" -> "/a", "/a" -> "/", "/" -> "".
QString ParentPath(const QString& path);

// True when path lies strictly below folder (both clean and absolute).
bool IsBelow(const QString& path, const QString& folder);

} // namespace zarnex
