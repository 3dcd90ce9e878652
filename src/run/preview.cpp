#include "run/preview.h"

#include "base/huge_pages.h"
#include "i18n/message_table.h"
#include "naming/builders.h"
#include "naming/camera_dates.h"
#include "naming/name_rules.h"
#include "run/facts_cache.h"
#include "run/folder_table.h"
#include "run/power_options.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

namespace zarnex {
namespace {

// The files' places in natural order where the options order naturally (the
// context's when it knows them, else worked out into own); empty otherwise.
const std::vector<quint32>& NaturalRanks(const QStringList& files, const ModeOptions& options,
                                         const PreviewContext& ctx, std::vector<quint32>& own) {
    if (!OrdersNaturally(options))
        return own;
    if (ctx.naturalRanks)
        return *ctx.naturalRanks;
    own = NaturalListRanks(files);
    return own;
}

bool Cancelled(const CancelFlag& cancel) {
    return cancel.load(std::memory_order_relaxed);
}

// A built name as a row takes it: the text, or for a file without a value
// the mode's no-value message and the flag that says so.
struct RowName {
    QString text;
    bool noValue = false;
};

// The row of a file: its folder's text (one for all rows of the folder, so a
// preview of a million files holds each folder once), its name as a part of
// its path's text, and its new name.
PreviewRow MakeRow(const QString& path, const QString& folder, RowName newName) {
    return {folder, PackedTexts::tail(path, folder.size()), std::move(newName.text),
            quint16(newName.noValue ? quint16(RowFlag::NoValue) : 0)};
}

// total empty rows. They are filled at once, so fresh ones are asked for in
// huge pages.
std::vector<PreviewRow> EmptyRows(size_t total, ReusablePreviewMemory* reused) {
    std::vector<PreviewRow> rows;
    if (reused && reused->rows.capacity() >= total)
        rows.swap(reused->rows);
    else
        ReserveInHugePages(rows, total);
    rows.resize(total);
    return rows;
}

// v as count copies of value, in the reused vector when there is one.
template <typename T> std::vector<T> Filled(size_t count, T value, std::vector<T>* reused) {
    std::vector<T> v;
    if (reused)
        v.swap(*reused);
    v.assign(count, value);
    return v;
}

constexpr qint64 kChunk = 64;

// The rows of a preview, rows[j] for files[order[j]], built in the order of
// the file list: the paths lie in memory in that order, and a preview in
// another order (by time, by name across folders) would otherwise wait for
// memory at every row. Chunks of the list are taken in turn by threads
// threads: reading file facts costs system calls per file, kernel work that
// grows with the number of files and that more cores share. rowAt(i, j) makes
// the row of files[i] at place j; it must then be safe to call from any
// thread. Progress is
// reported on the calling thread only. A stop keeps the leading rows that
// were built.
template <typename RowAt>
std::vector<PreviewRow> BuildRowsInListOrder(const QStringList& files,
                                             const std::vector<quint32>& order, int threads,
                                             PreviewContext& ctx, RowAt rowAt) {
    const qint64 count = files.size();
    const qint64 total = qint64(order.size());
    constexpr quint32 kNotShown = std::numeric_limits<quint32>::max();
    ReusablePreviewMemory* reused = ctx.reusedMemory;
    std::vector<quint32> placeOf =
        Filled(size_t(count), kNotShown, reused ? &reused->placeOf : nullptr);
    for (qint64 j = 0; j < total; ++j)
        placeOf[order[size_t(j)]] = quint32(j);
    std::vector<PreviewRow> rows = EmptyRows(size_t(total), reused);
    std::vector<char> built = // one writer per element
        Filled(size_t(total), char(0), reused ? &reused->built : nullptr);
    const qint64 chunks = (count + kChunk - 1) / kChunk;
    std::atomic<qint64> next{0};
    std::atomic<qint64> made{0};
    PackedTexts::Pool names(total, reused ? &reused->names : nullptr);
    const auto work = [&](bool reports) {
        for (qint64 c = next.fetch_add(1); c < chunks; c = next.fetch_add(1)) {
            const qint64 end = std::min(count, (c + 1) * kChunk);
            qint64 n = 0;
            QString* newNames[kChunk];
            qsizetype owned = 0;
            for (qint64 i = c * kChunk; i < end; ++i) {
                if (Cancelled(ctx.cancel))
                    return;
                const quint32 j = placeOf[size_t(i)];
                if (j == kNotShown)
                    continue;
                rows[size_t(j)] = rowAt(i, j);
                QString& newName = rows[size_t(j)].newName;
                if (!newName.data_ptr().isShared()) // a shared text costs nothing more
                    newNames[owned++] = &newName;
                built[size_t(j)] = 1;
                ++n;
                // Alone, every row is reported; beside helpers, every chunk.
                if (threads == 1 && ctx.progress)
                    ctx.progress(made.load(std::memory_order_relaxed) + n, total, files[i]);
            }
            // A heap block per name costs more than the name itself.
            names.pack(newNames, owned);
            const qint64 now = made.fetch_add(n) + n;
            if (threads > 1 && reports && ctx.progress && n > 0)
                ctx.progress(now, total, files[end - 1]);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, false);
    work(true);
    for (std::thread& helper : helpers)
        helper.join();
    if (Cancelled(ctx.cancel))
        rows.resize(size_t(std::find(built.begin(), built.end(), 0) - built.begin()));
    else if (threads > 1 && total > 0 && ctx.progress)
        ctx.progress(total, total, files[order.back()]);
    if (reused) {
        reused->placeOf.swap(placeOf);
        reused->built.swap(built);
    }
    return rows;
}

} // namespace

void ReusablePreviewMemory::takeBack(std::vector<PreviewRow> shown) {
    shown.clear(); // the names' blocks are free from here on
    if (shown.capacity() > rows.capacity())
        rows.swap(shown);
}

std::vector<quint32> PreviewOrder(const QStringList& files, PreviewSortOrder order,
                                  PreviewContext& ctx, bool natural,
                                  std::vector<ShotTimeSource>* shotSources) {
    std::vector<quint32> places;
    if (shotSources)
        shotSources->clear();
    const auto read = [&](FactsSource& facts, qsizetype i, SortTime which) {
        switch (which) {
        case SortTime::Created:
            return facts.creationTime(files[i]);
        case SortTime::Changed:
            return facts.changeTime(files[i]);
        case SortTime::Captured:
            break;
        }
        const ShotTime shot = ShotTimeOf(files[i], facts);
        if (shotSources) {
            shotSources->resize(size_t(files.size()), ShotTimeSource::Change);
            (*shotSources)[size_t(i)] = shot.source;
        }
        return shot.time;
    };
    const auto timeOf = [&](qsizetype i, SortTime which) {
        if (!ctx.cache)
            return read(*ctx.facts, i, which);
        FactsCache::File file = ctx.cache->file(i, &ctx.cancel);
        return read(file, i, which);
    };
    if (!SortPlaces(files, order, timeOf, places, &ctx.cancel, natural))
        return {};
    return places;
}

std::vector<PreviewRow> NamePreviewRows(const QStringList& files, const std::vector<quint32>& order,
                                        const ModeOptions& options, PreviewContext& ctx) {
    const ModeDescriptor& mode = Describe(options);
    const qint64 count = files.size();
    const qint64 total = qint64(order.size());
    const QString noValue = mode.noValueText ? ctx.messages.text(*mode.noValueText) : QString();
    FolderTable ownFolders;
    const FolderTable* folders = ctx.folders;
    if (!folders) {
        ownFolders = TabulateFolders(files);
        folders = &ownFolders;
    }
    // In natural order the files of a folder are counted as the order goes.
    std::vector<quint32> ownRanks;
    const std::vector<quint32>& ranks = NaturalRanks(files, options, ctx, ownRanks);
    // Numbering per folder: the place among the rows of the folder, and the
    // folder's file count.
    std::vector<quint32> placeInFolder;
    std::vector<quint32> filesInFolder;
    const auto* number = std::get_if<NumberOptions>(&options);
    if (number && number->perFolder) {
        filesInFolder.assign(size_t(folders->folders.size()), 0);
        for (qint64 i = 0; i < count; ++i)
            ++filesInFolder[folders->folderOf[size_t(i)]];
        std::vector<quint32> next(filesInFolder.size(), 0);
        placeInFolder.resize(size_t(total));
        for (qint64 j = 0; j < total; ++j)
            placeInFolder[size_t(j)] = next[folders->folderOf[order[size_t(j)]]]++;
    }
    const auto nameOf = [&](const NameInput& file, qint64 i) {
        if (ctx.cache) {
            FactsCache::File facts = ctx.cache->file(i, &ctx.cancel);
            return mode.name(options, file, facts);
        }
        return mode.name(options, file, *ctx.facts);
    };
    const auto rowAt = [&](qint64 i, qint64 j) {
        const bool perFolder = !placeInFolder.empty();
        const NameInput file{files[i], perFolder ? qint64(placeInFolder[size_t(j)]) : j,
                             ranks.empty() ? i : qint64(ranks[size_t(i)]),
                             perFolder ? qint64(filesInFolder[folders->folderOf[size_t(i)]])
                                       : count};
        std::optional<QString> name = nameOf(file, i);
        PreviewRow row = MakeRow(file.path, folders->folderOfFile(i),
                                 name ? RowName{std::move(*name), false} : RowName{noValue, true});
        // A name made hidden by what it took from the file (a tag "..", a
        // folder ".git") rather than by the user's own text: built once more
        // with those dots masked, it no longer starts with one.
        if (!row.noValue() && row.newName.startsWith(u'.') && !row.oldName.startsWith(u'.')) {
            FileDotsMasked masked;
            const std::optional<QString> again = nameOf(file, i);
            if (!again || !again->startsWith(u'.'))
                row.set(RowFlag::HiddenByValue);
        }
        return row;
    };
    const bool threads = ctx.readers > 1 && total >= 2 * kChunk && mode.namesInParallel(options);
    return BuildRowsInListOrder(files, order, threads ? ctx.readers : 1, ctx, rowAt);
}

std::vector<PreviewRow> NamePreviewRowsOfShots(const QStringList& files,
                                               std::vector<quint32> places,
                                               const std::vector<ShotTimeSource>& shots,
                                               const ModeOptions& options, PreviewContext& ctx) {
    if (!GroupsCompanions(options))
        return NamePreviewRows(files, places, options, ctx);
    FolderTable ownFolders;
    const FolderTable* folders = ctx.folders;
    if (!folders) {
        ownFolders = TabulateFolders(files);
        folders = &ownFolders;
    }
    places = GroupCompanions(files, places, *folders, shots);
    std::vector<PreviewRow> rows = NamePreviewRows(files, places, options, ctx);
    if (Cancelled(ctx.cancel))
        return rows;
    if (const auto* number = std::get_if<NumberOptions>(&options))
        RenumberPreview(rows, files.size(), *number, 0, rows.size());
    else
        NameCompanions(files, places, rows, options, ctx);
    return rows;
}

std::vector<PreviewRow> BuildPreview(const QStringList& files, const ModeOptions& options,
                                     PreviewSortOrder order, PreviewContext& ctx) {
    if (!Describe(options).userOrder)
        order = PreviewSortOrder::NameAscending;
    std::vector<ShotTimeSource> shots;
    std::vector<quint32> places = PreviewOrder(files, order, ctx, OrdersNaturally(options), &shots);
    if (places.size() != size_t(files.size()))
        return {};
    return NamePreviewRowsOfShots(files, std::move(places), shots, options, ctx);
}

namespace {

// The key of a companion group: folder and the name before the last dot, folded.
QString ShotKey(QStringView folder, QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return (folder.toString() + u'/' + (dot > 0 ? name.left(dot) : name).toString()).toCaseFolded();
}

// Companion groups numbered in row order: each row's number place and count.
void RenumberCompanions(std::vector<PreviewRow>& rows, const NumberOptions& options, size_t first,
                        size_t last) {
    QHash<QString, qint64> placeOfShot;  // key -> place among the shots of its count
    QHash<QString, qint64> shotsCounted; // folder (or "" for all) -> shots so far
    std::vector<qint64> places(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString key = ShotKey(rows[i].folder, rows[i].oldName);
        auto it = placeOfShot.find(key);
        if (it == placeOfShot.end())
            it = placeOfShot.insert(key,
                                    shotsCounted[options.perFolder ? rows[i].folder : QString()]++);
        places[i] = *it;
    }
    for (size_t i = first; i < std::min(last, rows.size()); ++i)
        rows[i].newName = BuildNumberName(
            rows[i].oldName, places[i],
            shotsCounted.value(options.perFolder ? rows[i].folder : QString()), options);
}

} // namespace

std::vector<quint32> GroupCompanions(const QStringList& files, const std::vector<quint32>& places,
                                     const FolderTable& folders,
                                     const std::vector<ShotTimeSource>& shots) {
    QHash<QString, quint32> groupOf;
    std::vector<quint32> group(files.size());
    std::vector<std::vector<quint32>> members;
    for (const quint32 i : places) {
        const QString& path = files[qsizetype(i)];
        const QString& folder = folders.folderOfFile(qsizetype(i));
        const QString key = ShotKey(folder, QStringView(path).mid(folder.size()));
        auto it = groupOf.find(key);
        if (it == groupOf.end()) {
            it = groupOf.insert(key, quint32(members.size()));
            members.emplace_back();
        }
        group[i] = *it;
        members[*it].push_back(i);
    }
    // The leader: the first member with a date of its own, else the first.
    std::vector<quint32> leader(members.size());
    for (size_t g = 0; g < members.size(); ++g) {
        leader[g] = members[g].front();
        if (shots.size() != size_t(files.size()))
            continue;
        for (const quint32 i : members[g]) {
            if (shots[i] != ShotTimeSource::Change) {
                leader[g] = i;
                break;
            }
        }
    }
    std::vector<quint32> grouped;
    grouped.reserve(places.size());
    for (const quint32 i : places) {
        if (leader[group[i]] != i)
            continue;
        for (const quint32 member : members[group[i]])
            grouped.push_back(member);
    }
    return grouped;
}

bool GroupsCompanions(const ModeOptions& options) {
    if (const auto* number = std::get_if<NumberOptions>(&options))
        return number->companions;
    if (const auto* date = std::get_if<DateOptions>(&options))
        return date->companions;
    if (const auto* individual = std::get_if<IndividualOptions>(&options))
        return individual->companions;
    return false;
}

void NameCompanions(const QStringList& files, const std::vector<quint32>& places,
                    std::vector<PreviewRow>& rows, const ModeOptions& options,
                    PreviewContext& ctx) {
    if (rows.size() != places.size() || std::holds_alternative<NumberOptions>(options))
        return; // stopped, or numbered instead
    const ModeDescriptor& mode = Describe(options);
    const bool byValue = std::holds_alternative<DateOptions>(options);
    std::vector<quint32> ownRanks;
    const std::vector<quint32>& ranks = NaturalRanks(files, options, ctx, ownRanks);
    const auto withFacts = [&](quint32 i, auto&& use) {
        if (!ctx.cache)
            return use(*ctx.facts);
        FactsCache::File facts = ctx.cache->file(i, &ctx.cancel);
        return use(facts);
    };
    const auto hasShotDate = [&](quint32 i) {
        return withFacts(i, [&](FactsSource& facts) {
            return ShotTimeOf(files[i], facts).source != ShotTimeSource::Change;
        });
    };
    const auto nameShot = [&](size_t first, size_t end) {
        size_t lead = end;
        for (size_t j = first; j < end && lead == end; ++j)
            if (byValue ? !rows[j].noValue() : hasShotDate(places[j]))
                lead = j;
        if (lead == end) {
            if (byValue)
                return; // no file of the shot has a date
            lead = first;
        }
        const quint32 leader = places[lead];
        const QString& leaderPath = files[leader];
        for (size_t j = first; j < end; ++j) {
            if (j == lead)
                continue;
            const NameInput file{files[places[j]], qint64(j),
                                 ranks.empty() ? qint64(leader) : qint64(ranks[leader]),
                                 qint64(files.size()), &leaderPath};
            std::optional<QString> name = withFacts(
                leader, [&](FactsSource& facts) { return mode.name(options, file, facts); });
            if (!name)
                continue;
            rows[j].newName = std::move(*name);
            rows[j].set(RowFlag::NoValue, false);
        }
    };
    // The files of a shot are next to each other.
    for (size_t first = 0; first < rows.size() && !Cancelled(ctx.cancel);) {
        const QString key = ShotKey(rows[first].folder, rows[first].oldName);
        size_t end = first + 1;
        while (end < rows.size() && ShotKey(rows[end].folder, rows[end].oldName) == key)
            ++end;
        if (end - first > 1)
            nameShot(first, end);
        first = end;
    }
}

void RenumberPreview(std::vector<PreviewRow>& rows, qint64 fileCount, const NumberOptions& options,
                     size_t first, size_t last) {
    if (options.companions) {
        RenumberCompanions(rows, options, first, last);
        return;
    }
    if (!options.perFolder) {
        for (size_t i = first; i < std::min(last, rows.size()); ++i)
            rows[i].newName = BuildNumberName(rows[i].oldName, qint64(i), fileCount, options);
        return;
    }
    QHash<QString, qint64> inFolder, placed;
    for (const PreviewRow& row : rows)
        ++inFolder[row.folder];
    for (size_t i = 0; i < rows.size(); ++i) {
        const qint64 place = placed[rows[i].folder]++;
        if (i >= first && i < last)
            rows[i].newName =
                BuildNumberName(rows[i].oldName, place, inFolder.value(rows[i].folder), options);
    }
}

qint64 NumberedFileCount(const ModeOptions& options, const FolderTable& folders, qsizetype i) {
    const auto* number = std::get_if<NumberOptions>(&options);
    if (!number || !number->perFolder || size_t(i) >= folders.folderOf.size())
        return qint64(folders.folderOf.size());
    const quint32 folder = folders.folderOf[size_t(i)];
    return qint64(std::count(folders.folderOf.begin(), folders.folderOf.end(), folder));
}

} // namespace zarnex
