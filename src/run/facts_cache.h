#pragma once

#include "base/cancel.h"
#include "facts/facts_source.h"
#include "run/change_watch.h"

#include <QStringList>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace zarnex {

// The facts of the files of one selection, read once per file and family and
// kept while the selection stands, so that a preview built again for other
// options makes only names. A family is kept only once a builder asked for
// it; the clock is read anew every time. A file whose status change time
// moved (written, touched, replaced) loses what was kept of it at the next
// revalidate(). Files in folders a ChangeWatch vouches for are not looked at
// one by one: only those named in its events are.
//
// Index i stands for files[i] of the selection. Calls for different files may
// come from several threads at once; calls for one file come from one thread
// at a time, and revalidate() runs alone.
class FactsCache {
public:
    FactsCache();
    ~FactsCache();
    FactsCache(const FactsCache&) = delete;
    FactsCache& operator=(const FactsCache&) = delete;

    // A new selection: everything kept is dropped. The folders of files are
    // watched from the moment the first fact is read.
    void reset(const QStringList& files);
    // Drops what is kept of files that changed since it was read; returns how
    // many files lost their facts. Several threads check at once.
    qint64 revalidate(const QStringList& files, int threads, const CancelFlag* cancel);
    // The same for one file; true when it lost its facts.
    bool revalidate(qint64 index, const QString& path);
    // Whether builds after the first are to come (the default). Without,
    // nothing is done to notice changed files: no watch, no look per file.
    void setRebuildsExpected(bool expected) { m_rebuilds = expected; }
    bool rebuildsExpected() const { return m_rebuilds; }
    // When both digests are asked for, the first one asked reads the file once for both.
    void setDigestsTogether(bool together) { m_digestsTogether = together; }
    // Takes in what the watch saw (starting it, when builds after the first
    // are to come and it does not run yet) and gives the folder's stamp
    // (ChangeWatch::folderStamp): 0 when no watch vouches for the folder.
    void takeInChanges();
    quint64 folderStamp(const QString& folder) const { return m_watch.folderStamp(folder); }
    // For tests: facts come from reader instead of the files' readers.
    void setReader(FactsSource* reader) { m_reader = reader; }

    // The facts source of one file of the selection. A value read while
    // cancel is set is handed out but not kept (it may be cut short).
    class File : public FactsSource {
    public:
        File(FactsCache& cache, qint64 index, const CancelFlag* cancel)
            : m_cache(cache)
            , m_index(index)
            , m_cancel(cancel) {}
        Timestamp creationTime(const QString& path) override;
        Timestamp changeTime(const QString& path) override;
        std::optional<Timestamp> captureTime(const QString& path) override;
        DateFields mediaDate(const QString& path) override;
        Timestamp recordedTime(const QString& path) override;
        AudioTagsResult audioTags(const QString& path, TagSource source, TagFields fields) override;
        ImageFacts imageFacts(const QString& path, bool wantWidth, bool wantHeight) override;
        VideoFacts videoFacts(const QString& path) override;
        QString md5(const QString& path) override;
        QString sha1(const QString& path) override;
        FileVersion fileVersion(const QString& path) override;
        Timestamp now() override;

    private:
        MediaDates mediaDates(const QString& path);

        FactsCache& m_cache;
        qint64 m_index;
        const CancelFlag* m_cancel;
    };
    File file(qint64 index, const CancelFlag* cancel) { return File(*this, index, cancel); }

    enum Family {
        Creation,
        Change,
        Capture,
        Media,
        Audio,
        Image,
        Video,
        Md5,
        Sha1,
        Version,
        AudioId3v1,  // the values of the ID3v1 tag alone, kept apart from those of all tags
        AudioCommon, // the common values of all tags (TagFields::Common)
        Count
    };
    // How many files have the family kept (for tests and the memory bar).
    qint64 kept(Family family) const;

private:
    struct ColumnBase;
    template <typename T> struct Column;
    template <typename T> Column<T>& column(Family family);
    template <typename T, typename Read>
    T get(Family family, qint64 index, const QString& path, const CancelFlag* cancel, Read read);
    void stamp(qint64 index, const QString& path);
    void startWatch(); // with m_newColumnLock held
    void forget(qint64 index);
    void digests(qint64 index, const QString& path, const CancelFlag* cancel);

    qint64 m_count = 0;
    QStringList m_files;
    ChangeWatch m_watch;
    bool m_watching = false;
    std::array<std::atomic<ColumnBase*>, Count> m_columns;
    std::array<std::unique_ptr<ColumnBase>, Count> m_owned;
    std::mutex m_newColumnLock; // held to make a column, start the watch or reset
    struct Stamps;
    std::unique_ptr<Stamps> m_stamps;
    bool m_digestsTogether = false;
    bool m_rebuilds = true;
    FactsSource* m_reader = nullptr;
};

} // namespace zarnex
