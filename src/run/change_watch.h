#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <QtGlobal>

#include <unordered_map>
#include <vector>

namespace zarnex {

// Tells, for the files of one list, which of them may have changed since it
// began to watch, from inotify watches on their folders: a build from kept
// facts then looks only at the files named in an event instead of at every
// file. It vouches only for what inotify reports reliably (folders on local
// file systems, watched before any fact was read, still found under their
// paths); for every other file the caller looks itself. It needs no event
// loop: events queue in the kernel until drain().
class ChangeWatch {
public:
    // A watch per folder of the list, up to this many (each is a kernel
    // resource the whole desktop shares); files of further folders go unvouched.
    static constexpr int kMaxFolders = 4096;

    ChangeWatch() = default;
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // Watches the folders of files from now on; what was watched before is dropped.
    void start(const QStringList& files);
    void stop();

    // Takes in the events queued since the last call and checks that every
    // watched folder is still the one found under its path. Files named in
    // an event stay suspect until settle().
    void drain();
    // After drain(): true when file i is known unchanged since it began to
    // be watched or since the last settle().
    bool vouches(qint64 i) const {
        return !m_overflow && i < qint64(m_folderOf.size()) &&
               m_folders[m_folderOf[size_t(i)]].trusted && !m_suspect[size_t(i)];
    }
    // The caller has looked at every file not vouched for: start afresh.
    void settle();

    // A number that moves whenever an entry of the folder (a text ending in
    // '/') is added, removed or renamed, as far as drain() has taken in;
    // 0 when the folder is not watched or the watch cannot vouch for it.
    quint64 folderStamp(const QString& folder) const;

    // How many folders are watched and trusted (for tests).
    int watchedFolders() const;

private:
    struct Folder {
        QString path; // with its trailing '/'
        int wd = -1;
        bool trusted = false;
        quint64 device = 0, inode = 0;
        quint64 stamp = 0;                 // the clock at the last change of its entries
        std::vector<QString> changedNames; // named in events since the last settle()
    };
    void watch(Folder& folder);
    void readEvents();
    void distrust(Folder& folder);
    void markSuspects();

    int m_fd = -1;
    QStringList m_files;
    std::vector<quint32> m_folderOf; // file -> index into m_folders
    std::vector<Folder> m_folders;
    std::unordered_map<int, quint32> m_byWatch;
    QHash<QString, quint32> m_byPath;
    // Moves on with every change of entries and never goes back, not even
    // over a new start: a stamp handed out is never handed out again for
    // another state of the folder.
    quint64 m_clock = 0;
    std::vector<quint8> m_suspect;
    bool m_overflow = false; // events were lost: nothing can be vouched for
    bool m_named = false;    // some folder has changedNames
};

} // namespace zarnex
