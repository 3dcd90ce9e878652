#include "run/folder_view.h"

#include "base/ascii_fold.h"
#include "base/folder_entries.h"
#include "base/native_name.h"
#include "base/path_open.h"
#include "run/file_checks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

FolderView::Entry Lookup(int dir, const char* name) {
    FolderView::Entry entry;
    struct stat st;
    if (dir < 0 || ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return entry;
    entry.exists = true;
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    return entry;
}

// The name with every ASCII letter in the other case; empty when it has none.
QByteArray OtherCase(const QByteArray& name) {
    QByteArray flipped = name;
    bool changed = false;
    for (char& c : flipped) {
        if (IsAsciiLetter(char16_t(c))) {
            c ^= 0x20;
            changed = true;
        }
    }
    return changed ? flipped : QByteArray();
}

bool HasLetter(const char* name) {
    for (; *name; ++name)
        if (IsAsciiLetter(char16_t(*name)))
            return true;
    return false;
}

// The hash of a name's bytes, eight at a time (names are hashed for every
// row of a preview): each word is mixed in by multiplying, and the end is
// spread over all bits, as in MurmurHash3's finaliser.
constexpr quint64 kWordFactor = 0x9E3779B97F4A7C15ull;

quint64 MixWord(quint64 h, quint64 word) {
    h = (h ^ word) * kWordFactor;
    return h ^ (h >> 29);
}

quint64 Finish(quint64 h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

quint64 NameHash(const char* name, std::size_t length) {
    quint64 h = length;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, name + i, 8);
        h = MixWord(h, word);
    }
    quint64 tail = 0;
    for (std::size_t k = 0; i < length; ++i, ++k)
        tail |= quint64((unsigned char)name[i]) << (8 * k);
    return Finish(MixWord(h, tail));
}

} // namespace

quint64 NativeNameHash(QStringView name) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const char16_t* units = name.utf16();
    const std::size_t length = std::size_t(name.size());
    quint64 seen = 0;
    quint64 h = length;
    std::size_t i = 0;
    // An ASCII name's bytes are its code units: eight units at a time become
    // the word the bytes would make, without building the bytes.
    const auto fourBytes = [](quint64 four) {
        four = (four | (four >> 8)) & 0x0000FFFF0000FFFFull;
        return (four | (four >> 16)) & 0xFFFFFFFFull;
    };
    for (; i + 8 <= length; i += 8) {
        quint64 low, high;
        std::memcpy(&low, units + i, 8);
        std::memcpy(&high, units + i + 4, 8);
        seen |= low | high;
        h = MixWord(h, fourBytes(low) | (fourBytes(high) << 32));
    }
    quint64 tail = 0;
    for (std::size_t k = 0; i < length; ++i, ++k) {
        seen |= units[i];
        tail |= quint64(units[i] & 0xFF) << (8 * k);
    }
    if (UnitsWereAscii(seen))
        return Finish(MixWord(h, tail));
#endif
    const QByteArray native = NativePath(name);
    return NameHash(native.constData(), std::size_t(native.size()));
}

bool FolderListsName(int dir, const char* name) {
    bool found = false;
    FolderEntries::Of(dir).forEach([&](const dirent& e, unsigned char) {
        found = std::strcmp(e.d_name, name) == 0;
        return !found;
    });
    return found;
}

namespace {
// Half the open-files limit: the other half is the rest of the program's.
int HalfTheOpenFilesLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 4096;
    return int(std::max<rlim_t>(4, std::min<rlim_t>(limit.rlim_cur / 2, 1 << 20)));
}
} // namespace

DiskFolderView::DiskFolderView(const ListedFolders* listed, int openAtMost)
    : m_listed(listed)
    , m_openAtMost(openAtMost > 0 ? openAtMost : HalfTheOpenFilesLimit()) {}

DiskFolderView::~DiskFolderView() {
    for (Folder& f : m_folders)
        close(f);
}

void DiskFolderView::close(Folder& f) {
    if (f.fd >= 0) {
        ::close(f.fd);
        --m_openCount;
    }
    f = Folder();
    ++m_state;
}

// Opens the folder; where the process holds too many descriptors already,
// folders of this view are closed to make room, and the open tried again.
DiskFolderView::Folder DiskFolderView::openCounted(const QString& folder) {
    Folder f = openAsListed(folder);
    while (f.fd < 0 && (errno == EMFILE || errno == ENFILE) && closeLongestUnused())
        f = openAsListed(folder);
    if (f.fd >= 0) {
        ++m_openCount;
        struct stat st;
        if (::fstat(f.fd, &st) == 0) {
            f.openedDevice = st.st_dev;
            f.openedInode = st.st_ino;
        }
    }
    return f;
}

// A folder closed for room, opened again: only as the folder it was.
void DiskFolderView::reopen(Folder& f, const QString& folder) {
    const Folder again = openCounted(folder);
    f.closedForRoom = false;
    f.fd = again.fd;
    if (f.fd >= 0 && (again.openedDevice != f.openedDevice || again.openedInode != f.openedInode)) {
        ::close(f.fd);
        --m_openCount;
        f.fd = -1;
        f.replaced = true;
    } else if (f.fd < 0) {
        f.replaced = f.replaced || again.replaced;
    }
    ++m_state;
}

void DiskFolderView::holdOpen(int index) {
    Folder& f = m_folders[size_t(index)];
    if (f.fd < 0)
        return;
    f.generation = ++m_generation;
    m_openOrder.emplace_back(index, f.generation);
    while (m_openCount > m_openAtMost && closeLongestUnused()) {
    }
    // The order is a queue: its consumed front is dropped now and then.
    if (m_openOrderStart > 4096 && m_openOrderStart * 2 > m_openOrder.size()) {
        m_openOrder.erase(m_openOrder.begin(), m_openOrder.begin() + long(m_openOrderStart));
        m_openOrderStart = 0;
    }
}

// Closes the open folder used longest ago, never the one in hand; false when
// there is none.
bool DiskFolderView::closeLongestUnused() {
    while (m_openOrderStart < m_openOrder.size()) {
        const auto [index, generation] = m_openOrder[m_openOrderStart];
        Folder& f = m_folders[size_t(index)];
        if (f.fd < 0 || f.generation != generation) {
            ++m_openOrderStart; // closed or used again since
            continue;
        }
        if (index == m_last)
            return false;
        ++m_openOrderStart;
        ::close(f.fd);
        --m_openCount;
        f.fd = -1;
        f.closedForRoom = true;
        return true;
    }
    return false;
}

void DiskFolderView::forgetChangedFolders() {
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it) {
        Folder& f = m_folders[size_t(it.value())];
        if (f.opened && (f.stamp == 0 || !m_stamp || m_stamp(it.key()) != f.stamp))
            close(f);
    }
}

// A folder is opened without passing through a link, so that a link put in
// the place of a folder since the listing leads nowhere. A path the user
// ticked through a link of his own is opened as he gave it; then, as always
// where the listing saw the folder, the folder must be the one listed.
DiskFolderView::Folder DiskFolderView::openAsListed(const QString& folder) const {
    Folder f;
    const QByteArray native = NativePath(folder);
    f.fd = OpenFolderWithoutLinks(native);
    if (f.fd < 0 && (errno == ELOOP || errno == ENOTDIR))
        f.fd = OpenAnyPath(native, O_PATH | O_DIRECTORY);
    const auto listed = m_listed ? m_listed->constFind(folder) : ListedFolders::const_iterator();
    if (f.fd < 0 || !m_listed || listed == m_listed->constEnd())
        return f;
    struct stat st;
    if (::fstat(f.fd, &st) != 0 || !(FolderId{quint64(st.st_dev), quint64(st.st_ino)} == *listed)) {
        ::close(f.fd);
        f.fd = -1;
        f.replaced = true;
    }
    return f;
}

DiskFolderView::Folder& DiskFolderView::open(const QString& folder) {
    if (m_last < 0 || (folder.constData() != m_lastText.constData() && folder != m_lastText)) {
        auto it = m_index.constFind(folder);
        if (it == m_index.cend()) {
            it = m_index.insert(folder, int(m_folders.size()));
            m_folders.emplace_back();
        }
        m_last = *it;
        m_lastText = folder;
    }
    Folder& f = m_folders[size_t(m_last)];
    if (!f.opened) {
        // Taken before the folder is read: a change while it is read moves it.
        const quint64 stamp = m_stamp ? m_stamp(folder) : 0;
        f = openCounted(folder);
        f.opened = true;
        f.stamp = stamp;
        ++m_state;
        holdOpen(m_last);
    } else if (f.closedForRoom) {
        reopen(f, folder);
        holdOpen(m_last);
    }
    return m_folders[size_t(m_last)];
}

DiskFolderView::Folder& DiskFolderView::listed(const QString& folder) {
    Folder& f = open(folder);
    if (!f.listed)
        list(f);
    return f;
}

void DiskFolderView::list(Folder& f) {
    f.listed = true;
    struct stat st;
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0)
        return;
    f.device = st.st_dev;
    FolderEntries::Of(f.fd).forEach([&f](const dirent& e, unsigned char type) {
        const std::size_t length = std::strlen(e.d_name);
        const quint64 hash = NameHash(e.d_name, length);
        f.entries.push_back({(hash << 1) | (type == DT_DIR ? 1 : 0), e.d_ino});
        if (f.probeName.isEmpty() && HasLetter(e.d_name))
            f.probeName = QByteArray(e.d_name, qsizetype(length));
        return true;
    });
    std::sort(f.entries.begin(), f.entries.end());
    f.entries.shrink_to_fit();
    indexBuckets(f);
}

// Hashes are spread evenly: a table of where each range of them begins
// leaves a handful of entries to search, where a search of the whole
// listing of a large folder would wait on memory at every step.
void DiskFolderView::indexBuckets(Folder& f) {
    int bits = 0;
    while (bits < 30 && (std::size_t(1) << (bits + 2)) < f.entries.size())
        ++bits;
    f.bucketShift = 64 - bits;
    f.buckets.assign((std::size_t(1) << bits) + 1, 0);
    std::size_t e = 0;
    for (std::size_t b = 0; b + 1 < f.buckets.size(); ++b) {
        while (e < f.entries.size() && bucketOf(f, f.entries[e].hashAndFolder) < b)
            ++e;
        f.buckets[b] = quint32(e);
    }
    f.buckets.back() = quint32(f.entries.size());
}

std::size_t DiskFolderView::bucketOf(const Folder& f, quint64 hashAndFolder) {
    return f.bucketShift >= 64 ? 0 : std::size_t(hashAndFolder >> f.bucketShift);
}

const DiskFolderView::Listed* DiskFolderView::find(const Folder& f, quint64 hash) const {
    // The lowest bit is the folder bit: hash << 1 sorts before both entries of a name.
    const quint64 key = hash << 1;
    if (f.entries.empty())
        return nullptr;
    const std::size_t b = bucketOf(f, key);
    const auto end = f.entries.begin() + f.buckets[b + 1];
    const auto it = std::lower_bound(f.entries.begin() + f.buckets[b], end, Listed{key, 0});
    return it != end && it->hash() == key >> 1 ? &*it : nullptr;
}

FolderView::Entry DiskFolderView::lookup(const QString& folder, const QString& name) {
    return lookupHashed(folder, name, NativeNameHash(name));
}

FolderView::Entry DiskFolderView::lookupHashed(const QString& folder, const QString& name,
                                               quint64 nameHash) {
    Folder& f = listed(folder);
    if (const Listed* entry = find(f, nameHash)) {
        // A mount point lists the inode below it; the file itself is asked then.
        if (!entry->isFolder())
            return {true, false, f.device, entry->inode};
    } else if (!probeFoldsCase(f)) {
        return {};
    }
    m_name.truncate(0);
    AppendNative(m_name, name);
    return Lookup(f.fd, m_name.constData());
}

bool DiskFolderView::foldsCase(const QString& folder) {
    return probeFoldsCase(listed(folder));
}

// Whether the folder's file system ignores letter case: a listed name with
// letters found again under the other case, as the same file, that the
// folder does not list under that spelling. No file is created to find out.
bool DiskFolderView::probeFoldsCase(Folder& f) {
    if (f.folds < 0) {
        const QByteArray other = OtherCase(f.probeName);
        bool folds = false;
        if (f.fd >= 0 && !other.isEmpty()) {
            const Entry a = Lookup(f.fd, f.probeName.constData());
            const Entry b = Lookup(f.fd, other.constData());
            folds = a.exists && b.exists && a.device == b.device && a.inode == b.inode &&
                    !find(f, NameHash(other.constData(), std::size_t(other.size())));
        }
        f.folds = folds ? 1 : 0;
    }
    return f.folds == 1;
}

} // namespace zarnex
