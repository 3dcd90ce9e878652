/*
 * Keeps the facts of each file of a selection in columns, one per family, each made on its first
 * use under a lock that first starts the change watch and, when rebuilds are expected, the
 * per-file stamps. Each File call goes through get() or a variant of it. On a miss it stamps the
 * file's identity, reads the fact, and keeps the value only if the read was not cancelled.
 * revalidate() compares each stamped identity with the file's identity now, or trusts the watch
 * where it vouches for the file, and forget() clears every family of a file that changed. reset()
 * drops all columns, stamps and the watch under the same lock, so the next column starts the watch
 * again.
 */
#include "run/facts_cache.h"

#include "base/path_open.h"
#include "facts/audio_tags.h"
#include "facts/file_times.h"
#include "facts/hashes.h"
#include "facts/image_facts.h"
#include "facts/media_info.h"
#include "facts/pe_version.h"
#include "run/file_checks.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace zarnex {
namespace {

// What tells that a file is still the one whose facts were read: its inode
// and its status change time, which every write, touch or change of its
// metadata moves.
struct Identity {
    // Nanoseconds since the epoch, so that two changes within one second still differ; the {}
    // returned on failure keeps -1 and inode 0.
    qint64 changedNs = -1; // -1: the file could not be looked at
    quint64 inode = 0;
    // A second link (written through a name in another folder) or a symbolic
    // link (its target changes elsewhere): no folder watch sees every change.
    bool alwaysLook = true;
    // alwaysLook is left out: only the change time and the inode decide whether the file is still
    // the one that was read.
    bool operator==(const Identity& o) const {
        return changedNs == o.changedNs && inode == o.inode;
    }
};

// statx neither follows a final symbolic link nor triggers an automount. A failed lookup yields
// the default Identity, whose alwaysLook is true, so the watch is never trusted for that file.
Identity IdentityOf(const QString& path) {
    struct statx st {};
    const AtPath at(NativePath(path)); // a path of any length
    if (!at.ok() || statx(at.dir(), at.name(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                          STATX_CTIME | STATX_INO | STATX_NLINK | STATX_TYPE, &st) != 0)
        return {};
    // Example: a ctime of 5 s and 7 ns gives 5000000007. A folder, a link, or a regular file with
    // two names sets alwaysLook.
    return {qint64(st.stx_ctime.tv_sec) * 1000000000 + st.stx_ctime.tv_nsec, st.stx_ino,
            !S_ISREG(st.stx_mode) || st.stx_nlink != 1};
}

// The flags record which size fallbacks the kept facts were read with, so that a later call
// wanting more can tell it must read again.
struct CachedImage {
    ImageFacts facts;
    bool width = false, height = false; // read with the size fallback for these
};

} // namespace

// The family-independent part of a column: one atomic flag per file, and a virtual clear() so that
// forget() can wipe every family without knowing its value type.
struct FactsCache::ColumnBase {
    explicit ColumnBase(qint64 n)
        : state(std::make_unique<std::atomic<quint8>[]>(size_t(n))) {}
    virtual ~ColumnBase() = default;
    virtual void clear(qint64 i) = 0;
    // The acquire load pairs with the release store in keep(), so a thread that sees 1 also sees
    // the value written before it.
    bool has(qint64 i) const { return state[size_t(i)].load(std::memory_order_acquire) != 0; }
    std::unique_ptr<std::atomic<quint8>[]> state; // 1: values[i] holds the file's facts
};

// Values lie in blocks, each made when a file of its own is first kept: a
// selection of a million files costs no tens of megabytes before its first
// fact, which the live sample reads on the window's thread.
template <typename T> struct FactsCache::Column : FactsCache::ColumnBase {
    // File i lies in block i / 4096 at slot i % 4096. For example, i = 10000 is block 2, slot
    // 1808, and a selection of 10000 files has 3 block slots.
    static constexpr qint64 kBlock = 4096;

    explicit Column(qint64 n)
        : ColumnBase(n)
        , blockCount(size_t((n + kBlock - 1) / kBlock))
        , blocks(std::make_unique<std::atomic<T*>[]>(blockCount)) {
        for (size_t b = 0; b < blockCount; ++b)
            blocks[b].store(nullptr, std::memory_order_relaxed);
    }
    ~Column() override {
        for (size_t b = 0; b < blockCount; ++b)
            delete[] blocks[b].load(std::memory_order_relaxed);
    }
    // The value of file i: what was kept when has(i), else T().
    T& value(qint64 i) { return block(i)[i % kBlock]; }
    // The flag is dropped before the value is reset. Resetting through value() makes the block
    // when it does not exist yet.
    void clear(qint64 i) override {
        state[size_t(i)].store(0, std::memory_order_relaxed);
        value(i) = T();
    }
    // The value is written before the flag is released, so has() never reports a value that is
    // still being written.
    void keep(qint64 i, T v) {
        value(i) = std::move(v);
        state[size_t(i)].store(1, std::memory_order_release);
    }

private:
    // Blocks are made lazily and value-initialised, which is why value() of a file never kept
    // reads T().
    T* block(qint64 i) {
        std::atomic<T*>& slot = blocks[size_t(i / kBlock)];
        T* b = slot.load(std::memory_order_acquire);
        if (!b) {
            // Threads that meet here both make one; the first one stays.
            T* made = new T[kBlock]();
            if (slot.compare_exchange_strong(b, made, std::memory_order_acq_rel))
                b = made;
            else
                delete[] made;
        }
        return b;
    }
    size_t blockCount;
    std::unique_ptr<std::atomic<T*>[]> blocks;
};

// Per-file identities taken when a file's facts are first read. identity[i] is only read after
// taken[i] has been seen as 1.
struct FactsCache::Stamps {
    explicit Stamps(qint64 n)
        : taken(std::make_unique<std::atomic<quint8>[]>(size_t(n)))
        , identity(std::make_unique<Identity[]>(size_t(n))) {}
    std::unique_ptr<std::atomic<quint8>[]> taken;
    std::unique_ptr<Identity[]> identity;
};

FactsCache::FactsCache() {
    for (auto& c : m_columns)
        c.store(nullptr);
}

FactsCache::~FactsCache() = default;

// Runs under the column lock, so no column is made while the old ones are dropped. Each atomic
// pointer is nulled before its owner is destroyed.
void FactsCache::reset(const QStringList& files) {
    std::lock_guard<std::mutex> lock(m_newColumnLock);
    for (int f = 0; f < Count; ++f) {
        m_columns[size_t(f)].store(nullptr);
        m_owned[size_t(f)].reset();
    }
    m_stamps.reset();
    m_watch.stop();
    // Cleared so that the first column of the new selection starts the watch and makes fresh
    // stamps again.
    m_watching = false;
    m_files = files;
    m_count = files.size();
}

// Double-checked: the lock-free load serves every call after the first; the second load under the
// lock stops two threads from both making the column.
template <typename T> FactsCache::Column<T>& FactsCache::column(Family family) {
    ColumnBase* c = m_columns[size_t(family)].load(std::memory_order_acquire);
    if (!c) {
        std::lock_guard<std::mutex> lock(m_newColumnLock);
        c = m_columns[size_t(family)].load(std::memory_order_acquire);
        if (!c) {
            // Watched before the first fact is read, so no change after it goes unseen.
            startWatch();
            // Sized by the selection at the moment of the first use of this family.
            auto made = std::make_unique<Column<T>>(m_count);
            c = made.get();
            m_owned[size_t(family)] = std::move(made);
            m_columns[size_t(family)].store(c, std::memory_order_release);
        }
    }
    return static_cast<Column<T>&>(*c);
}

// Does nothing when rebuilds are not expected. In that case m_stamps stays null, so stamp() and
// both revalidate() overloads do nothing.
void FactsCache::startWatch() {
    if (!m_watching && m_rebuilds) {
        m_watch.start(m_files);
        m_watching = true;
        m_stamps = std::make_unique<Stamps>(m_count);
    }
}

void FactsCache::takeInChanges() {
    {
        std::lock_guard<std::mutex> lock(m_newColumnLock);
        startWatch();
    }
    m_watch.drain();
}

// A file is stamped only once until forget() clears its flag, so the identity stays the one from
// before the first read of any family.
void FactsCache::stamp(qint64 index, const QString& path) {
    // Taken before the facts are read: a change while they are read moves it.
    if (!m_stamps || m_stamps->taken[size_t(index)].load(std::memory_order_acquire))
        return;
    m_stamps->identity[size_t(index)] = IdentityOf(path);
    m_stamps->taken[size_t(index)].store(1, std::memory_order_release);
}

// Relies on m_stamps existing; it is only reached from revalidate(), which checks that first.
void FactsCache::forget(qint64 index) {
    for (const auto& c : m_owned)
        if (c && c->has(index))
            c->clear(index);
    m_stamps->taken[size_t(index)].store(0, std::memory_order_release);
}

// A hit returns a copy of the kept value without touching the file. On a miss the read runs
// outside any lock.
template <typename T, typename Read>
T FactsCache::get(Family family, qint64 index, const QString& path, const CancelFlag* cancel,
                  Read read) {
    Column<T>& c = column<T>(family);
    if (c.has(index))
        return c.value(index);
    stamp(index, path);
    T value = read();
    if (!IsCancelled(cancel))
        c.keep(index, value);
    return value;
}

// Returns 0 when nothing was stamped or the list no longer matches the selection's size. The
// watch's events are drained first, so vouches() reflects them.
qint64 FactsCache::revalidate(const QStringList& files, int threads, const CancelFlag* cancel) {
    if (!m_stamps || files.size() != m_count)
        return 0;
    m_watch.drain();
    std::atomic<qint64> next{0}, dropped{0};
    constexpr qint64 kChunk = 1024;
    // Workers take 1024 indices at a time from a shared counter until it passes the end or cancel
    // is set.
    const auto work = [&] {
        for (qint64 begin = next.fetch_add(kChunk); begin < m_count && !IsCancelled(cancel);
             begin = next.fetch_add(kChunk)) {
            const qint64 end = std::min(m_count, begin + kChunk);
            for (qint64 i = begin; i < end; ++i) {
                if (!m_stamps->taken[size_t(i)].load(std::memory_order_acquire))
                    continue;
                const Identity& kept = m_stamps->identity[size_t(i)];
                // A file is looked at on disk only when it always needs a look or the watch cannot
                // vouch for it.
                if ((!kept.alwaysLook && m_watch.vouches(i)) || IdentityOf(files[i]) == kept)
                    continue;
                forget(i);
                dropped.fetch_add(1);
            }
        }
    };
    std::vector<std::thread> helpers;
    // One worker per 4096 files, at most threads and at least one. For example, 20000 files and 8
    // threads give 4 workers: 3 helpers and this thread. Under 8192 files only this thread works.
    const qint64 worth = std::max<qint64>(1, std::min<qint64>(threads, m_count / (4 * kChunk)));
    for (qint64 t = 1; t < worth; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    // After a cancel the watch is not settled, so the next call still sees the same events.
    if (!IsCancelled(cancel))
        m_watch.settle();
    return dropped.load();
}

// False for an index out of range, a file never stamped, or one whose identity is unchanged.
bool FactsCache::revalidate(qint64 index, const QString& path) {
    if (!m_stamps || index < 0 || index >= m_count ||
        !m_stamps->taken[size_t(index)].load(std::memory_order_acquire) ||
        IdentityOf(path) == m_stamps->identity[size_t(index)])
        return false;
    forget(index);
    return true;
}

// Counts the set flags one by one; a family never asked for has no column and gives 0.
qint64 FactsCache::kept(Family family) const {
    const ColumnBase* c = m_columns[size_t(family)].load(std::memory_order_acquire);
    if (!c)
        return 0;
    qint64 n = 0;
    for (qint64 i = 0; i < m_count; ++i)
        n += c->has(i);
    return n;
}

// Both columns are made before the read. When either digest is missing, both are read again in one
// pass. A cancelled read keeps neither.
void FactsCache::digests(qint64 index, const QString& path, const CancelFlag* cancel) {
    Column<QString>& md5 = column<QString>(Md5);
    Column<QString>& sha1 = column<QString>(Sha1);
    if (md5.has(index) && sha1.has(index))
        return;
    stamp(index, path);
    FileDigests both = m_reader ? FileDigests{m_reader->md5(path), m_reader->sha1(path)}
                                : FileMd5AndSha1Hex(path, cancel);
    if (IsCancelled(cancel))
        return;
    md5.keep(index, std::move(both.md5));
    sha1.keep(index, std::move(both.sha1));
}

Timestamp FactsCache::File::creationTime(const QString& path) {
    return m_cache.get<Timestamp>(Creation, m_index, path, m_cancel, [&] {
        return m_cache.m_reader ? m_cache.m_reader->creationTime(path) : ReadCreationTime(path);
    });
}

Timestamp FactsCache::File::changeTime(const QString& path) {
    return m_cache.get<Timestamp>(Change, m_index, path, m_cancel, [&] {
        return m_cache.m_reader ? m_cache.m_reader->changeTime(path) : ReadChangeTime(path);
    });
}

// The optional itself is kept, so a file without a capture time is not read again.
std::optional<Timestamp> FactsCache::File::captureTime(const QString& path) {
    return m_cache.get<std::optional<Timestamp>>(Capture, m_index, path, m_cancel, [&] {
        return m_cache.m_reader ? m_cache.m_reader->captureTime(path) : ReadCaptureTime(path);
    });
}

// Both dates of a video come from one opening of the file and are kept together.
MediaDates FactsCache::File::mediaDates(const QString& path) {
    return m_cache.get<MediaDates>(Media, m_index, path, m_cancel, [&] {
        if (!m_cache.m_reader)
            return ReadMediaDates(path);
        return MediaDates{m_cache.m_reader->mediaDate(path), m_cache.m_reader->recordedTime(path)};
    });
}

// This and recordedTime() share the Media column through mediaDates(), so the file is opened once
// for both.
DateFields FactsCache::File::mediaDate(const QString& path) {
    return mediaDates(path).encoded;
}

Timestamp FactsCache::File::recordedTime(const QString& path) {
    return mediaDates(path).recorded;
}

AudioTagsResult FactsCache::File::audioTags(const QString& path, TagSource source,
                                            TagFields fields) {
    // An ID3v1 request gets its own family whatever the fields are. Otherwise All and Common are
    // kept apart, because their values differ.
    const Family family = source == TagSource::Id3v1 ? AudioId3v1
                          : fields == TagFields::All ? Audio
                                                     : AudioCommon;
    return m_cache.get<AudioTagsResult>(family, m_index, path, m_cancel, [&] {
        return m_cache.m_reader ? m_cache.m_reader->audioTags(path, source, fields)
                                : ReadAudioTags(path, source, fields);
    });
}

ImageFacts FactsCache::File::imageFacts(const QString& path, bool wantWidth, bool wantHeight) {
    Column<CachedImage>& c = m_cache.column<CachedImage>(Image);
    CachedImage kept;
    if (c.has(m_index)) {
        kept = c.value(m_index);
        // Read without the size fallback that is wanted now: read again with it.
        if ((!wantWidth || kept.width) && (!wantHeight || kept.height))
            return kept.facts;
    }
    m_cache.stamp(m_index, path);
    // The read asks for every fallback wanted now or before. For example, a kept read with width
    // only plus a call wanting height is read again with both and kept with both flags.
    const bool width = wantWidth || kept.width;
    const bool height = wantHeight || kept.height;
    CachedImage read{m_cache.m_reader ? m_cache.m_reader->imageFacts(path, width, height)
                                      : ReadImageFacts(path, width, height),
                     width, height};
    if (!IsCancelled(m_cancel))
        c.keep(m_index, read);
    return read.facts;
}

VideoFacts FactsCache::File::videoFacts(const QString& path) {
    return m_cache.get<VideoFacts>(Video, m_index, path, m_cancel, [&] {
        return m_cache.m_reader ? m_cache.m_reader->videoFacts(path) : ReadVideoFacts(path);
    });
}

QString FactsCache::File::md5(const QString& path) {
    if (m_cache.m_digestsTogether) {
        m_cache.digests(m_index, path, m_cancel);
        Column<QString>& c = m_cache.column<QString>(Md5);
        // Empty when the read was cancelled and nothing was kept before.
        return c.has(m_index) ? c.value(m_index) : QString();
    }
    return m_cache.get<QString>(Md5, m_index, path, m_cancel, [&] {
        return m_cache.m_reader ? m_cache.m_reader->md5(path) : FileMd5Hex(path, m_cancel);
    });
}

QString FactsCache::File::sha1(const QString& path) {
    if (m_cache.m_digestsTogether) {
        m_cache.digests(m_index, path, m_cancel);
        Column<QString>& c = m_cache.column<QString>(Sha1);
        return c.has(m_index) ? c.value(m_index) : QString();
    }
    return m_cache.get<QString>(Sha1, m_index, path, m_cancel, [&] {
        return m_cache.m_reader ? m_cache.m_reader->sha1(path) : FileSha1Hex(path, m_cancel);
    });
}

FileVersion FactsCache::File::fileVersion(const QString& path) {
    return m_cache.get<FileVersion>(Version, m_index, path, m_cancel, [&] {
        return m_cache.m_reader ? m_cache.m_reader->fileVersion(path) : ReadFileVersion(path);
    });
}

// Not kept: the clock is read at every call.
Timestamp FactsCache::File::now() {
    return m_cache.m_reader ? m_cache.m_reader->now() : Timestamp::now();
}

} // namespace zarnex
