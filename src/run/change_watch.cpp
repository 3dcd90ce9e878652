#include "run/change_watch.h"

#include "base/native_name.h"
#include "run/folder_table.h"

#include <QStringView>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace zarnex {
namespace {

// Everything that moves a file's status change time or puts another file
// under its name, and the folder itself going away.
constexpr uint32_t kEvents = IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                             IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                             IN_ONLYDIR;
constexpr uint32_t kFolderGone = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
// What changes the entries a listing of the folder holds.
constexpr uint32_t kEntriesChanged = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// File systems whose every change passes through this kernel, so inotify
// sees it. Network and FUSE file systems change behind its back.
bool LocalFileSystem(const QByteArray& folder) {
    struct statfs fs {};
    if (::statfs(folder.constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0x4d44:     // vfat
    case 0x2011BAB0: // exfat
    case 0x5346544e: // ntfs
    case 0x7366746e: // ntfs3
    case 0x2fc12fc1: // zfs
        return true;
    default:
        return false;
    }
}

bool FolderIdentity(const QByteArray& folder, quint64& device, quint64& inode) {
    struct statx st {};
    if (::statx(AT_FDCWD, folder.constData(), AT_NO_AUTOMOUNT, STATX_INO | STATX_TYPE, &st) != 0 ||
        !S_ISDIR(st.stx_mode))
        return false;
    device = (quint64(st.stx_dev_major) << 32) | st.stx_dev_minor;
    inode = st.stx_ino;
    return true;
}

} // namespace

ChangeWatch::~ChangeWatch() {
    stop();
}

void ChangeWatch::stop() {
    if (m_fd >= 0)
        ::close(m_fd); // drops every watch with it
    m_fd = -1;
    m_files.clear();
    m_folderOf.clear();
    m_folders.clear();
    m_byWatch.clear();
    m_byPath.clear();
    m_suspect.clear();
    m_overflow = m_named = false;
}

void ChangeWatch::start(const QStringList& files) {
    stop();
    m_files = files;
    FolderTable table = TabulateFolders(files);
    m_folderOf = std::move(table.folderOf);
    m_suspect.assign(size_t(files.size()), 0);
    m_folders.resize(size_t(table.folders.size()));
    ++m_clock;
    for (qsizetype f = 0; f < table.folders.size(); ++f) {
        m_folders[size_t(f)].path = table.folders[f];
        m_folders[size_t(f)].stamp = m_clock;
        m_byPath.insert(table.folders[f], quint32(f));
    }
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return; // no instance left: every file is looked at
    for (size_t f = 0; f < m_folders.size() && f < size_t(kMaxFolders); ++f)
        watch(m_folders[f]);
}

void ChangeWatch::watch(Folder& folder) {
    const QByteArray native = NativePath(folder.path);
    if (!LocalFileSystem(native) || !FolderIdentity(native, folder.device, folder.inode))
        return;
    const int wd = ::inotify_add_watch(m_fd, native.constData(), kEvents);
    if (wd < 0)
        return; // out of watches: the folder's files are looked at
    // Another path to a folder watched already, or the folder was replaced
    // while the watch was set: leave it to looking.
    quint64 device = 0, inode = 0;
    if (m_byWatch.count(wd) || !FolderIdentity(native, device, inode) || device != folder.device ||
        inode != folder.inode)
        return;
    folder.wd = wd;
    folder.trusted = true;
    m_byWatch.emplace(wd, quint32(&folder - m_folders.data()));
}

void ChangeWatch::distrust(Folder& folder) {
    if (!folder.trusted)
        return;
    folder.trusted = false;
    m_byWatch.erase(folder.wd);
    ::inotify_rm_watch(m_fd, folder.wd);
    folder.wd = -1;
}

void ChangeWatch::readEvents() {
    alignas(struct inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0 && errno != EAGAIN)
                m_overflow = true; // cannot read the queue: trust nothing this time
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += ssize_t(sizeof(struct inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                m_overflow = true;
                ++m_clock;
                for (Folder& folder : m_folders)
                    folder.stamp = m_clock;
                continue;
            }
            const auto it = m_byWatch.find(e->wd);
            if (it == m_byWatch.end())
                continue;
            Folder& folder = m_folders[it->second];
            if (e->mask & kEntriesChanged)
                folder.stamp = ++m_clock;
            if (e->mask & kFolderGone) {
                distrust(folder);
            } else if (e->len > 0) {
                folder.changedNames.push_back(
                    NameToText(QByteArrayView(static_cast<const char*>(e->name))));
                m_named = true;
            }
        }
    }
}

void ChangeWatch::drain() {
    if (m_fd < 0)
        return;
    readEvents();
    // A folder renamed above it, or replaced, is not the one watched any more.
    for (Folder& folder : m_folders) {
        quint64 device = 0, inode = 0;
        if (folder.trusted && (!FolderIdentity(NativePath(folder.path), device, inode) ||
                               device != folder.device || inode != folder.inode))
            distrust(folder);
    }
    if (m_named)
        markSuspects();
}

void ChangeWatch::markSuspects() {
    for (Folder& folder : m_folders)
        std::sort(folder.changedNames.begin(), folder.changedNames.end());
    for (size_t i = 0; i < m_folderOf.size(); ++i) {
        const Folder& folder = m_folders[m_folderOf[i]];
        if (folder.changedNames.empty())
            continue;
        const QString& path = m_files.at(qsizetype(i));
        const QStringView name = QStringView(path).mid(folder.path.size());
        if (std::binary_search(folder.changedNames.begin(), folder.changedNames.end(), name,
                               [](QStringView a, QStringView b) { return a < b; }))
            m_suspect[i] = 1;
    }
    for (Folder& folder : m_folders)
        folder.changedNames.clear();
    m_named = false;
}

void ChangeWatch::settle() {
    std::fill(m_suspect.begin(), m_suspect.end(), 0);
    m_overflow = false;
}

quint64 ChangeWatch::folderStamp(const QString& folder) const {
    const auto it = m_byPath.constFind(folder);
    if (m_fd < 0 || it == m_byPath.cend() || !m_folders[*it].trusted)
        return 0;
    return m_folders[*it].stamp;
}

int ChangeWatch::watchedFolders() const {
    return int(std::count_if(m_folders.begin(), m_folders.end(),
                             [](const Folder& f) { return f.trusted; }));
}

} // namespace zarnex
