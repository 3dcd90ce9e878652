#include "run/recovery.h"

#include "base/folder_entries.h"
#include "base/native_name.h"
#include "base/path_open.h"
#include "i18n/message_table.h"
#include "run/folder_view.h"
#include "run/recorded_run.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

// Newest first: by the time in the name, then by the number of a run that
// started in the same second.
bool NewerFirst(const RunEntry& a, const RunEntry& b) {
    const auto key = [](const QString& stem) {
        const qsizetype dash = stem.indexOf(u'-');
        return std::make_pair(dash < 0 ? stem : stem.left(dash),
                              dash < 0 ? 1 : stem.mid(dash + 1).toInt());
    };
    return key(a.head.stem) > key(b.head.stem);
}

// Hidden names this run's process gave files on their way through a cycle.
std::vector<QByteArray> TemporaryNames(int dir, qint64 pid) {
    std::vector<QByteArray> names;
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!listing) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    const QByteArray prefix = ".zarnex-" + QByteArray::number(pid) + '-';
    while (const dirent* e = ::readdir(listing))
        if (std::strncmp(e->d_name, prefix.constData(), size_t(prefix.size())) == 0)
            names.emplace_back(e->d_name);
    ::closedir(listing);
    return names;
}

// Whether two names may reach one entry: on a folder that ignores letter
// case, or one that unifies the ways to write an accented letter. Two
// ASCII names that differ beyond letter case never do.
bool MaySpellOneEntry(const QByteArray& a, const QByteArray& b) {
    return !IsAsciiBytes(a) || !IsAsciiBytes(b) || a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString RunStateWord(RunState state) {
    switch (state) {
    case RunState::Done:
        return QStringLiteral("done");
    case RunState::Interrupted:
        return QStringLiteral("interrupted");
    case RunState::Running:
        return QStringLiteral("running");
    case RunState::Undone:
        return QStringLiteral("undone");
    }
    return QString();
}

std::vector<RunEntry> ListRuns(const QString& protocolFolder) {
    const QString folder = JournalFolderFor(protocolFolder);
    std::vector<RunEntry> runs;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::NoSort)) {
        std::optional<JournalHead> head = ReadJournalHead(folder + name);
        if (!head)
            continue;
        RunEntry entry;
        entry.head = std::move(*head);
        if (JournalInUse(entry.head.path))
            entry.state = RunState::Running;
        else if (entry.head.files < 0)
            continue; // cut before it was whole: nothing of it moved
        runs.push_back(std::move(entry));
    }
    std::sort(runs.begin(), runs.end(), NewerFirst);
    // A run is undone while one of the runs that took it back is not itself undone.
    QHash<QString, size_t> byStem;
    for (size_t i = 0; i < runs.size(); ++i)
        byStem.insert(runs[i].head.stem, i);
    std::vector<int> undone(runs.size(), -1); // -1 unknown, 0 no, 1 yes, 2 being decided
    std::function<bool(size_t)> isUndone = [&](size_t i) -> bool {
        if (undone[i] >= 0)
            return undone[i] == 1;
        undone[i] = 2; // a loop of marks (never written so) counts as not undone
        bool yes = false;
        for (const QString& by : runs[i].head.undoneBy) {
            const auto it = byStem.constFind(by);
            if (it != byStem.cend() && undone[*it] != 2 && !isUndone(*it)) {
                yes = true;
                break;
            }
        }
        undone[i] = yes ? 1 : 0;
        return yes;
    };
    for (size_t i = 0; i < runs.size(); ++i) {
        RunEntry& run = runs[i];
        if (run.state == RunState::Running)
            continue;
        if (isUndone(i))
            run.state = RunState::Undone;
        else if (!run.head.ended && run.head.finishedBy.isEmpty())
            run.state = RunState::Interrupted;
        else
            run.state = RunState::Done;
    }
    return runs;
}

bool AnyRunMayBeInterrupted(const QString& protocolFolder) {
    FolderEntries entries(NativePath(JournalFolderFor(protocolFolder)));
    bool may = false;
    entries.forEach([&](const dirent& entry, unsigned char type) {
        if (QByteArrayView(entry.d_name).endsWith(".journal"))
            may = type != DT_REG || !JournalRecordsEnd(entries.fd(), entry.d_name);
        return !may;
    });
    return may;
}

std::optional<RunEntry> FindRun(const std::vector<RunEntry>& runs, const QString& name) {
    QString stem = name.mid(name.lastIndexOf(u'/') + 1);
    for (const char* suffix : {".journal", ".html"})
        if (stem.endsWith(QLatin1String(suffix)))
            stem.chop(qsizetype(std::strlen(suffix)));
    for (const RunEntry& run : runs)
        if (run.head.stem == stem)
            return run;
    return std::nullopt;
}

std::optional<RunEntry> NewestToUndo(const std::vector<RunEntry>& runs) {
    for (const RunEntry& run : runs)
        if ((run.state == RunState::Done || run.state == RunState::Interrupted) &&
            run.head.kind != RunKind::Undo)
            return run;
    return std::nullopt;
}

JournalInspection InspectJournal(const Journal& journal) {
    JournalInspection found;
    const size_t n = journal.moves.size();
    found.at.assign(n, FileAt::Missing);
    found.temporary.assign(n, QByteArray());
    found.identity.assign(n, FileIdentity());
    // One folder open at a time: a run may span more folders than the
    // process may hold open at once.
    std::vector<std::vector<size_t>> movesOf(journal.folders.size());
    for (size_t i = 0; i < n; ++i)
        movesOf[size_t(journal.moves[i].folder)].push_back(i);
    for (size_t f = 0; f < journal.folders.size(); ++f) {
        if (movesOf[f].empty())
            continue;
        const JournalFolder& folder = journal.folders[f];
        int dir = OpenFolderWithoutLinks(folder.path);
        struct stat st;
        if (dir >= 0 && (::fstat(dir, &st) != 0 || quint64(st.st_dev) != folder.device ||
                         quint64(st.st_ino) != folder.inode)) {
            ::close(dir);
            dir = -1;
        }
        // Where each file is, for the common case of its new or its old name:
        // read on several threads where there are many.
        const std::vector<size_t>& moves = movesOf[f];
        std::vector<quint8> seen(dir >= 0 ? moves.size() : 0); // kAtNew, kAtOld
        constexpr quint8 kAtNew = 1, kAtOld = 2;
        InShares(seen.size(), [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) {
                const size_t i = moves[k];
                const JournalFile& move = journal.moves[i];
                const FileIdentity onNew = IdentifyFile(dir, move.newName.constData());
                const bool atNew = onNew.sameFile(move.id);
                // Found at its new name, the old one is asked only where the two
                // could be one entry of a folder that ignores letter case.
                const FileIdentity onOld = atNew && !MaySpellOneEntry(move.oldName, move.newName)
                                               ? FileIdentity()
                                               : IdentifyFile(dir, move.oldName.constData());
                const bool atOld = onOld.sameFile(move.id);
                found.identity[i] = atNew ? onNew : onOld;
                seen[k] = (atNew ? kAtNew : 0) | (atOld ? kAtOld : 0);
            }
        });
        std::vector<QByteArray> hidden;
        bool listed = false;
        for (size_t k = 0; k < moves.size(); ++k) {
            const size_t i = moves[k];
            const JournalFile& move = journal.moves[i];
            if (dir < 0) {
                found.at[i] = FileAt::FolderChanged;
            } else {
                const bool atNew = seen[k] & kAtNew, atOld = seen[k] & kAtOld;
                if (atNew && atOld) {
                    // One file under both spellings: a folder that ignores letter
                    // case; the listing tells which spelling it has.
                    found.at[i] = FolderListsName(dir, move.newName.constData()) ? FileAt::NewName
                                                                                 : FileAt::OldName;
                } else if (atNew || atOld) {
                    found.at[i] = atNew ? FileAt::NewName : FileAt::OldName;
                } else if (!move.temporary.isEmpty() &&
                           (found.identity[i] = IdentifyFile(dir, move.temporary.constData()))
                               .sameFile(move.id)) {
                    found.at[i] = FileAt::Temporary;
                    found.temporary[i] = move.temporary;
                } else {
                    // A hidden name the journal could not know (a change of letter
                    // case goes through one): the run's process left its number in it.
                    if (!listed) {
                        hidden = TemporaryNames(dir, journal.pid);
                        listed = true;
                    }
                    for (const QByteArray& name : hidden) {
                        found.identity[i] = IdentifyFile(dir, name.constData());
                        if (found.identity[i].sameFile(move.id)) {
                            found.at[i] = FileAt::Temporary;
                            found.temporary[i] = name;
                            break;
                        }
                    }
                    struct stat entry;
                    if (found.at[i] == FileAt::Missing &&
                        (::fstatat(dir, move.newName.constData(), &entry, AT_SYMLINK_NOFOLLOW) ==
                             0 ||
                         ::fstatat(dir, move.oldName.constData(), &entry, AT_SYMLINK_NOFOLLOW) ==
                             0))
                        found.at[i] = FileAt::Replaced;
                }
            }
            switch (found.at[i]) {
            case FileAt::NewName:
                ++found.atNew;
                break;
            case FileAt::OldName:
                ++found.atOld;
                break;
            case FileAt::Temporary:
                ++found.atTemporary;
                break;
            case FileAt::Replaced:
            case FileAt::Missing:
            case FileAt::FolderChanged:
                ++found.lost;
                break;
            }
        }
        if (dir >= 0)
            ::close(dir);
    }
    return found;
}

ReturnRows PlanReturn(const Journal& journal, const JournalInspection& found, Direction direction,
                      const MessageTable& messages) {
    ReturnRows out;
    std::vector<QString> folders;
    folders.reserve(journal.folders.size());
    for (const JournalFolder& folder : journal.folders) {
        folders.push_back(NameToText(folder.path));
        out.folders.insert(folders.back(), FolderId{folder.device, folder.inode});
    }
    const bool back = direction == Direction::Back;
    for (size_t i = 0; i < journal.moves.size(); ++i) {
        const JournalFile& move = journal.moves[i];
        const QString& folder = folders[size_t(move.folder)];
        const QByteArray& target = back ? move.oldName : move.newName;
        const QByteArray& other = back ? move.newName : move.oldName;
        QByteArray from;
        switch (found.at[i]) {
        case FileAt::NewName:
            from = back ? move.newName : QByteArray();
            break;
        case FileAt::OldName:
            from = back ? QByteArray() : move.oldName;
            break;
        case FileAt::Temporary:
            from = found.temporary[i];
            break;
        case FileAt::Replaced:
        case FileAt::Missing:
        case FileAt::FolderChanged: {
            const Msg why = found.at[i] == FileAt::Replaced  ? Msg::NotTheRunsFile
                            : found.at[i] == FileAt::Missing ? Msg::NotAtItsName
                                                             : Msg::RunFolderChanged;
            out.refused.push_back({RowStatus::Failed, folder, NameToText(other), NameToText(target),
                                   messages.text(why)});
            continue;
        }
        }
        if (from.isEmpty()) {
            ++out.inPlace;
            continue;
        }
        out.rows.push_back({folder, NameToText(from), NameToText(target)});
        out.expected.push_back(found.identity[i]);
    }
    return out;
}

RunOutcome ReturnRun(const Journal& journal, Direction direction, const RunRequest& request,
                     OverwriteAsker& asker, Job& job) {
    const JournalInspection found = InspectJournal(journal);
    ReturnRows plan = PlanReturn(journal, found, direction, job.messages());
    RecordedRunKind what;
    const bool back = direction == Direction::Back;
    // An undo is recorded with the mode of what it undoes, for the result's rendering.
    what.mode = journal.kind <= RunKind::Individual ? RenameMode(int(journal.kind))
                                                    : RenameMode::Individual;
    what.kind = back ? RunKind::Undo : RunKind::Finish;
    what.title = back ? Msg::ProtocolTitleUndo : Msg::ProtocolTitleFinish;
    what.parent = journal.stem;
    what.listedFolders = &plan.folders;
    what.expected = &plan.expected;
    what.expectedJustRead = true; // the inspection above
    // A file that is not the run's is never replaced.
    RunRequest safe = request;
    safe.overwrite = OverwriteMode::None;
    RunOutcome out = RunRecorded(plan.rows, what, safe, asker, job, std::move(plan.refused));
    if (!out.journal.isEmpty() && out.result.journalError.isEmpty()) {
        const QString stem = QFileInfo(out.journal).completeBaseName();
        MarkJournal(journal.path,
                    back ? QByteArrayLiteral("undone") : QByteArrayLiteral("finished"), stem);
    }
    return out;
}

} // namespace zarnex
