/*
 * Keeps the ticked paths in three structures that must stay in step: an ordered list, a hash set
 * for lookup, and a count per folder of entries strictly below it. tick, untick and clear change
 * them only through add, remove, forget, removeBelow and splitAround. state and coveringEntry
 * answer by walking a path's parents against the set and counts, never touching the disk.
 */
#include "app/filetree/tick_set.h"

#include <utility>

namespace zarnex {

QString ParentPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    // A path with no slash, and "/" itself, have no parent; the empty result ends every walk up
    // the parents.
    if (slash < 0 || path == QStringLiteral("/"))
        return {};
    // A slash at index 0 marks a top-level item such as "/a", whose parent is "/".
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool IsBelow(const QString& path, const QString& folder) {
    if (folder == QStringLiteral("/"))
        return path.size() > 1 && path.startsWith(u'/');
    // Requires the separator right after folder so "/ab" is not below "/a"; the size test rejects
    // folder itself and folder followed only by a slash.
    return path.size() > folder.size() + 1 && path.startsWith(folder) &&
           path.at(folder.size()) == u'/';
}

TickSet::TickSet(ChildLister children)
    : m_children(std::move(children)) {}

QString TickSet::coveringEntry(const QString& path) const {
    if (m_set.isEmpty())
        return {};
    // Walks from path up to "/", so the cost grows with the path's depth, not with the number of
    // entries.
    for (QString p = path; !p.isEmpty(); p = ParentPath(p)) {
        if (m_set.contains(p))
            return p;
    }
    return {};
}

TickSet::State TickSet::state(const QString& path) const {
    if (m_set.isEmpty())
        return State::Unticked;
    if (!coveringEntry(path).isEmpty())
        return State::Ticked;
    return m_belowCount.value(path) > 0 ? State::Partly : State::Unticked;
}

bool TickSet::tick(const QString& path) {
    // Dropping the entries below before adding keeps entries from nesting inside the new one.
    if (path.isEmpty() || !coveringEntry(path).isEmpty())
        return false;
    removeBelow(path);
    add(path);
    return true;
}

bool TickSet::untick(const QString& path) {
    if (m_set.contains(path)) {
        remove(path);
        return true;
    }
    const QString folder = coveringEntry(path);
    if (!folder.isEmpty()) {
        splitAround(folder, path);
        return true;
    }
    // Nothing covers path but entries lie below it: a partly ticked folder.
    if (m_belowCount.value(path) > 0) {
        removeBelow(path);
        return true;
    }
    return false;
}

bool TickSet::clear() {
    if (m_entries.isEmpty())
        return false;
    m_entries.clear();
    m_set.clear();
    m_belowCount.clear();
    return true;
}

void TickSet::add(const QString& path) {
    m_entries.append(path);
    m_set.insert(path);
    for (QString p = ParentPath(path); !p.isEmpty(); p = ParentPath(p))
        ++m_belowCount[p];
}

void TickSet::remove(const QString& path) {
    m_entries.removeOne(path);
    forget(path);
}

void TickSet::forget(const QString& path) {
    m_set.remove(path);
    for (QString p = ParentPath(path); !p.isEmpty(); p = ParentPath(p)) {
        auto it = m_belowCount.find(p);
        // A count that reaches zero is erased, so value() reads 0 and state reports Unticked.
        if (it != m_belowCount.end() && --*it <= 0)
            m_belowCount.erase(it);
    }
}

void TickSet::removeBelow(const QString& folder) {
    if (m_belowCount.value(folder) == 0)
        return;
    if (folder == QStringLiteral("/")) {
        clear(); // everything lies below "/"
        return;
    }
    QStringList kept;
    kept.reserve(m_entries.size());
    // Entries are moved out of m_entries, which is replaced by kept right after the loop.
    for (QString& entry : m_entries) {
        if (IsBelow(entry, folder))
            forget(entry);
        else
            kept.append(std::move(entry));
    }
    m_entries = std::move(kept);
}

// The folder's place in the tick order goes to its remaining items: at each
// level down to the unticked item, every sibling of the way down is ticked.
void TickSet::splitAround(const QString& folder, const QString& keepOut) {
    // The index is taken before remove, so the new entries later take the folder's place in the
    // order.
    const qsizetype at = m_entries.indexOf(folder);
    remove(folder);
    QStringList added;
    QString level = folder;
    while (level != keepOut) {
        const qsizetype start = level == QStringLiteral("/") ? 1 : level.size() + 1;
        // Finds the next component of keepOut under level. Example: folder "/a", keepOut "/a/b/c":
        // next is "/a/b", then "/a/b/c", where the loop ends.
        const qsizetype slash = keepOut.indexOf(u'/', start);
        const QString next = slash < 0 ? keepOut : keepOut.left(slash);
        const QStringList children = m_children(level);
        if (!children.contains(next))
            break; // the way down is nothing a folder walk would take
        int count = 0;
        for (const QString& child : children) {
            if (child != next) {
                added.append(child);
                // Children go into the set directly instead of through add, so the counts above
                // are raised once per level below.
                m_set.insert(child);
                ++count;
            }
        }
        // Every item of this level has the same folders above it.
        for (QString p = level; !p.isEmpty() && count > 0; p = ParentPath(p))
            m_belowCount[p] += count;
        level = next;
    }
    QStringList entries = m_entries.mid(0, at);
    entries.reserve(m_entries.size() + added.size());
    entries.append(added);
    entries.append(m_entries.mid(at));
    m_entries = std::move(entries);
}

} // namespace zarnex
