#include "run/rename_run.h"

#include "base/huge_pages.h"
#include "i18n/message_table.h"
#include "run/file_checks.h"
#include "run/folder_view.h"
#include "run/journal.h"
#include "run/rename_plan.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

constexpr QChar kReplacementChar(0xFFFD);

// A name that went through Qt's own file-name codec (which puts U+FFFD in
// place of bytes that are not UTF-8) on its way here no longer names its file,
// so it must not be renamed (nor anything else of a similar name be taken for
// it). Names the engine lists keep their bytes and never come here so.
bool LostItsBytes(const QString& name, int dir, const QByteArray& nativeName) {
    if (!name.contains(kReplacementChar))
        return false;
    struct stat st;
    return ::fstatat(dir, nativeName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

struct FileId {
    bool exists = false;
    bool isFolder = false;
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    bool sameFile(const FileId& o) const {
        return exists && o.exists && device == o.device && inode == o.inode;
    }
};

// An entry of the folder; a link is not followed.
FileId Identify(int dir, const char* name) {
    FileId id;
    struct stat st;
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return id;
    id.exists = true;
    id.isFolder = S_ISDIR(st.st_mode);
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.links = st.st_nlink;
    return id;
}

// The file under name in dir, as the run and its journal see it.
FileId IdentifySource(int dir, const char* name, FileIdentity& identity) {
    FileId id;
    quint64 device = 0;
    identity = IdentifyFile(dir, name, &device);
    if (!identity.valid()) {
        // A folder of that name is an entry all the same.
        struct stat st;
        id.exists = ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        id.isFolder = id.exists && S_ISDIR(st.st_mode);
        return id;
    }
    id.exists = true;
    id.device = dev_t(device);
    id.inode = ino_t(identity.inode);
    id.links = 1;
    return id;
}

// The visible name beside target that a file takes when its own is taken:
// "name (2).ext", "name (3).ext", ...
QByteArray NameBeside(const QByteArray& target, int n) {
    qsizetype dot = target.lastIndexOf('.');
    if (dot <= 0)
        dot = target.size();
    QByteArray stem = target.left(dot);
    while (stem.startsWith('.'))
        stem.remove(0, 1); // never a hidden name
    if (stem.isEmpty())
        stem = "file";
    return stem + " (" + QByteArray::number(n) + ")" + target.mid(dot);
}

// Moves a file from a hidden temporary name to the first free visible name
// beside target; returns that name, or an empty one when none could be taken.
QByteArray MoveAside(int dir, const QByteArray& from, const QByteArray& target) {
    for (int n = 2; n < 10000; ++n) {
        const QByteArray name = NameBeside(target, n);
        if (name.size() > NAME_MAX)
            return QByteArray();
        const int error = RenameNoReplace(dir, from.constData(), name.constData());
        if (error == 0)
            return name;
        if (error != EEXIST)
            return QByteArray();
    }
    return QByteArray();
}

struct IdHash {
    size_t operator()(const std::pair<quint64, quint64>& id) const {
        return std::hash<quint64>()(id.second * 1000003ULL ^ id.first);
    }
};

class Run {
public:
    Run(const RunSettings& settings, const MessageTable& messages, OverwriteAsker& asker,
        CancelFlag& cancel)
        : m_settings(settings)
        , m_messages(messages)
        , m_asker(asker)
        , m_cancel(cancel)
        , m_overwrite(settings.overwrite)
        , m_view(settings.listedFolders) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    RunResult run(const std::vector<PreviewRow>& rows, const ProgressFn& progress) {
        m_rows = &rows;
        m_outcomes.assign(rows.size(), Outcome::None);
        const qint64 total = qint64(rows.size());
        if (m_cancel.load()) {
            m_stopped = true;
        } else {
            m_plan = PlanRename(rows, m_view);
            if (m_settings.noOneToAsk && m_overwrite == OverwriteMode::Ask &&
                !m_plan.questions.empty()) {
                const PreviewRow& asked = rows[size_t(m_plan.questions.front())];
                m_refusedForQuestion = folderOf(asked) + asked.newName;
                m_plan.steps.clear();
                m_stopped = true;
            }
            for (const FolderView::Entry& source : m_plan.sources)
                if (source.exists)
                    m_runFiles.insert({source.device, source.inode});
            if (m_settings.journal && m_refusedForQuestion.isEmpty() && !writeJournal()) {
                // No record, no move: a crash could leave files nobody can trace.
                m_stopped = true;
                m_plan.steps.clear();
            }
        }
        const std::vector<PlanStep>& steps = m_plan.steps;
        qint64 done = 0;
        for (size_t s = 0; s < steps.size(); ++s) {
            if (m_cancel.load()) {
                m_stopped = true;
                break;
            }
            const PlanStep& step = steps[s];
            try {
                if (progress)
                    progress(done, total, pathOf(step.row));
                bool goOn = true;
                switch (step.kind) {
                case StepKind::Move:
                    goOn = moveRow(step.row);
                    ++done;
                    break;
                case StepKind::Refuse:
                    fail(step.row,
                         m_messages.text(step.reason == kDuplicateTarget ? Msg::NameGoesToAnotherRow
                                                                         : Msg::NameHeldInRun));
                    ++done;
                    break;
                case StepKind::Exchange:
                    exchange(step.row, step.other);
                    done += 2;
                    break;
                case StepKind::ToTemporary: {
                    // A cycle runs to its end (or back to its start) once begun,
                    // so no file is left under a temporary name.
                    std::vector<int> cycle{step.row};
                    while (++s < steps.size() && steps[s].kind == StepKind::Move)
                        cycle.push_back(steps[s].row);
                    runCycle(cycle);
                    done += qint64(cycle.size());
                    break;
                }
                case StepKind::FromTemporary:
                    break;
                }
                if (!goOn)
                    break;
            } catch (...) {
                // A row that fails in an unforeseen way gets no result row; the run goes on.
            }
        }
        if (progress)
            progress(done, total, QString());
        return result();
    }

private:
    // One byte per row while the run goes on; the texts of the few failures
    // apart. The result rows are made once, at the end.
    enum class Outcome : std::uint8_t { None, Failed, Renamed, Unchanged };
    struct Failure {
        QString error;
        QString newName;
    };

    const PreviewRow& row(int i) const { return (*m_rows)[size_t(i)]; }

    static QString folderOf(const PreviewRow& row) {
        return row.folder.endsWith(QLatin1Char('/')) ? row.folder : row.folder + QLatin1Char('/');
    }

    const QString& pathOf(int i) {
        // One buffer for every row's path: a million rows, no million strings.
        const PreviewRow& r = row(i);
        m_current.resize(0);
        m_current.append(r.folder);
        if (!r.folder.endsWith(QLatin1Char('/')))
            m_current.append(QLatin1Char('/'));
        m_current.append(r.oldName);
        return m_current;
    }

    // Failures first, then successes, each in the order of the preview: the
    // order of the moves is the plan's business, not the reader's.
    RunResult result() {
        RunResult result;
        result.stopped = m_stopped;
        result.cancelledByAnswer = m_cancelledByAnswer;
        result.journalError = m_journalError;
        result.refusedForQuestion = m_refusedForQuestion;
        result.failureCount =
            int(std::count(m_outcomes.begin(), m_outcomes.end(), Outcome::Failed));
        result.successCount =
            int(std::count(m_outcomes.begin(), m_outcomes.end(), Outcome::Renamed));
        result.unchangedCount =
            int(std::count(m_outcomes.begin(), m_outcomes.end(), Outcome::Unchanged));
        if (m_stopped)
            result.untouchedCount =
                int(std::count(m_outcomes.begin(), m_outcomes.end(), Outcome::None));
        ReserveInHugePages(result.rows, size_t(result.failureCount) + size_t(result.successCount) +
                                            size_t(result.unchangedCount));
        for (size_t i = 0; i < m_outcomes.size(); ++i) {
            if (m_outcomes[i] != Outcome::Failed)
                continue;
            const PreviewRow& r = (*m_rows)[i];
            Failure& f = m_failures[int(i)];
            result.rows.push_back(
                {RowStatus::Failed, r.folder, r.oldName, std::move(f.newName), std::move(f.error)});
        }
        for (size_t i = 0; i < m_outcomes.size(); ++i) {
            if (m_outcomes[i] != Outcome::Renamed)
                continue;
            const PreviewRow& r = (*m_rows)[i];
            result.rows.push_back({RowStatus::Renamed, r.folder, r.oldName, r.newName, {}});
        }
        if (result.unchangedCount > 0) {
            const QString why = m_messages.text(Msg::RowUnchanged);
            for (size_t i = 0; i < m_outcomes.size(); ++i) {
                if (m_outcomes[i] != Outcome::Unchanged)
                    continue;
                const PreviewRow& r = (*m_rows)[i];
                result.rows.push_back({RowStatus::Unchanged, r.folder, r.oldName, r.newName, why});
            }
        }
        return result;
    }

    enum class Check { Ready, Failed };

    // The checks of one row before anything moves: its value, its names, its file.
    Check checkRow(int i) {
        const PreviewRow& r = row(i);
        if (r.noValue()) {
            fail(i, r.newName, QStringLiteral("-"));
            return Check::Failed;
        }
        if (r.has(RowFlag::HiddenByValue)) {
            fail(i, m_messages.text(Msg::BecomesHiddenRefused));
            return Check::Failed;
        }
        if (const int problem = EntryNameProblem(r.oldName)) {
            fail(i, systemError(problem));
            return Check::Failed;
        }
        const int dir = folderFd(folderOf(r));
        if (m_folderReplaced) {
            fail(i, m_messages.text(Msg::FolderReplaced));
            return Check::Failed;
        }
        const QByteArray& oldName = nativeName(m_oldName, r.oldName);
        if (LostItsBytes(r.oldName, dir, oldName)) {
            fail(i, systemError(EILSEQ));
            return Check::Failed;
        }
        // A folder that cannot be opened holds no file we can reach: the same
        // answer a look-up of the full path would give. The journal looked at
        // the file a moment ago, just before the first move.
        if (size_t(i) < m_journaledIds.size() && m_journaledIds[size_t(i)].valid()) {
            m_sourceIdentity = std::exchange(m_journaledIds[size_t(i)], FileIdentity());
            m_source = FileId{true, false, dev_t(m_journaledDevices[size_t(i)]),
                              ino_t(m_sourceIdentity.inode), 1};
        } else {
            m_source = IdentifySource(dir, oldName.constData(), m_sourceIdentity);
        }
        if (!m_source.exists || m_source.isFolder || !sourceAsPlanned(i)) {
            fail(i, m_messages.text(Msg::SourceNotFound));
            return Check::Failed;
        }
        if (m_settings.expected && (*m_settings.expected)[size_t(i)].valid() &&
            !m_sourceIdentity.sameFile((*m_settings.expected)[size_t(i)])) {
            fail(i, m_messages.text(Msg::NotTheRunsFile));
            return Check::Failed;
        }
        if (const int problem = EntryNameProblem(r.newName)) {
            fail(i, systemError(problem));
            return Check::Failed;
        }
        nativeName(m_newName, r.newName);
        return Check::Ready;
    }

    enum class Answer { Replace, Skip, Stop };

    // The standing answer, or the question.
    Answer overwriteAllowed(const PreviewRow& r) {
        switch (m_overwrite) {
        case OverwriteMode::All:
            return Answer::Replace;
        case OverwriteMode::None:
            return Answer::Skip;
        case OverwriteMode::Ask:
            break;
        }
        switch (m_asker.ask(TextWithByteEscapes(folderOf(r) + r.newName))) {
        case OverwriteAnswer::SkipAll:
            m_overwrite = OverwriteMode::None;
            return Answer::Skip;
        case OverwriteAnswer::SkipThis:
            return Answer::Skip;
        case OverwriteAnswer::CancelRun:
            m_cancel.store(true);
            m_stopped = true;
            m_cancelledByAnswer = true;
            return Answer::Stop;
        case OverwriteAnswer::OverwriteAll:
            m_overwrite = OverwriteMode::All;
            return Answer::Replace;
        case OverwriteAnswer::OverwriteThis:
            break;
        }
        return Answer::Replace;
    }

    // The file under the old name is the one the plan saw there, or at least
    // none that this run has moved: a file gone before the run is not taken
    // for the one another row has since moved into its name.
    bool sourceAsPlanned(int i) const {
        const FolderView::Entry& planned = m_plan.sources[size_t(i)];
        if (!planned.exists)
            return false;
        return (quint64(m_source.device) == planned.device &&
                quint64(m_source.inode) == planned.inode) ||
               !isRunFile(m_source);
    }

    bool isRunFile(const FileId& id) const {
        return m_runFiles.count({quint64(id.device), quint64(id.inode)}) != 0;
    }

    // Returns false when the run is to stop here; the row then gets no result row.
    bool moveRow(int i) {
        if (checkRow(i) == Check::Failed)
            return true;
        if (m_oldName == m_newName) {
            // Nothing to move, nothing to ask: the file has its new name.
            m_outcomes[size_t(i)] = Outcome::Unchanged;
            return true;
        }
        if (m_cancel.load()) {
            m_stopped = true;
            return false;
        }
        // Most new names are free: the no-replace move itself finds out, and
        // only a name it finds taken is looked at (one look-up less per file).
        const int error = RenameNoReplace(m_dirFd, m_oldName.constData(), m_newName.constData());
        if (error == ENOENT) {
            // Gone since it was looked at (the journal looked before the first move).
            fail(i, m_messages.text(Msg::SourceNotFound));
            return true;
        }
        if (error != EEXIST) {
            record(i, error);
            return true;
        }
        return moveOntoTaken(i);
    }

    // The new name was taken when the move was tried: the file of that name
    // decides what happens, and the user where it is another file.
    bool moveOntoTaken(int i) {
        const PreviewRow& r = row(i);
        const int dir = m_dirFd;
        const char* from = m_oldName.constData();
        const char* to = m_newName.constData();
        const FileId target = Identify(dir, to);

        enum class How { Plain, Replace, Nothing, DropOldLink, ThroughTemporary } how = How::Plain;
        if (target.exists && !target.isFolder) {
            if (target.sameFile(m_source)) {
                // The name already leads to this very file: the same name, the
                // same name in another letter case on a file system that ignores
                // case, or a second link. Decided now, before anything moves.
                if (m_oldName == m_newName)
                    how = How::Nothing;
                else if (target.links >= 2 && FolderListsName(dir, to))
                    how = How::DropOldLink;
                else
                    how = How::ThroughTemporary;
            } else if (m_plan.holder[size_t(i)] >= 0 || isRunFile(target)) {
                // A file of this run keeps the name: it is never replaced.
                fail(i, m_messages.text(Msg::NameHeldInRun));
                return true;
            } else {
                how = How::Replace;
            }
            // Only another file's name is a question: a file renamed onto
            // itself (a change of letter case where case is ignored) is not.
            const bool itself = how == How::Nothing || how == How::ThroughTemporary;
            switch (itself ? Answer::Replace : overwriteAllowed(r)) {
            case Answer::Skip:
                fail(i, m_messages.text(Msg::TargetExists));
                return true;
            case Answer::Stop:
                return false;
            case Answer::Replace:
                break;
            }
        }

        if (m_cancel.load()) {
            m_stopped = true;
            return false;
        }
        int error = 0;
        switch (how) {
        case How::Plain:
            error = RenameNoReplace(dir, from, to);
            break;
        case How::Replace:
            error = RenameReplace(dir, from, to);
            break;
        case How::Nothing:
            break;
        case How::DropOldLink:
            error = ::unlinkat(dir, from, 0) == 0 ? 0 : errno;
            break;
        case How::ThroughTemporary:
            error = moveThroughTemporary(dir, from, to);
            break;
        }
        record(i, error);
        return true;
    }

    void record(int i, int error) {
        if (!m_aside.isEmpty()) {
            const QString aside = NameToText(m_aside);
            m_aside.clear();
            fail(i,
                 systemError(error) + QLatin1Char(' ') + m_messages.text(Msg::MovedAside) + aside,
                 aside);
        } else if (error) {
            fail(i, systemError(error));
        } else {
            succeed(i);
        }
    }

    // A change of letter case where the file system takes both spellings for one
    // name: a direct move would do nothing.
    int moveThroughTemporary(int dir, const char* from, const char* to) {
        QByteArray temporary;
        if (const int error = RenameToTemporary(dir, from, temporary))
            return error;
        const int error = RenameNoReplace(dir, temporary.constData(), to);
        if (error && RenameNoReplace(dir, temporary.constData(), from) != 0)
            m_aside = MoveAside(dir, temporary, QByteArray(to));
        return error;
    }

    // Two files trade names.
    void exchange(int a, int b) {
        if (checkRow(a) == Check::Ready && checkRow(b) == Check::Ready) {
            const int error =
                RenameExchange(m_dirFd, nativeName(m_oldName, row(a).oldName).constData(),
                               nativeName(m_newName, row(b).oldName).constData());
            if (error == 0) {
                succeed(a);
                succeed(b);
                return;
            }
            if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) {
                fail(a, systemError(error));
                fail(b, m_messages.text(Msg::NameHeldInRun));
                return;
            }
            runCycle({a, b});
            return;
        }
        // One of them failed its checks (and has its row); the other moves on its own.
        for (const int i : {a, b})
            if (m_outcomes[size_t(i)] == Outcome::None)
                moveRow(i);
    }

    // Rows of a cycle: the first leaves for a temporary name, each next one
    // moves into the name the one before left, the first takes its new name
    // last. A failure undoes the moves already made, so every file of the cycle
    // ends under its old name or its new one.
    void runCycle(const std::vector<int>& cycle) {
        struct Done {
            int row;
            QByteArray from, to;
        };
        std::vector<Done> done;
        QByteArray temporary;
        int failedRow = -1;
        QString failure;
        for (const int i : cycle) {
            if (checkRow(i) == Check::Failed) {
                failedRow = i;
                failure = m_failures[i].error;
                m_outcomes[size_t(i)] = Outcome::None;
                break;
            }
        }
        const int dir = failedRow < 0 ? folderFd(folderOf(row(cycle.front()))) : -1;
        for (size_t k = 0; failedRow < 0 && k <= cycle.size(); ++k) {
            const int i = cycle[k % cycle.size()];
            const QByteArray from = k == cycle.size() ? temporary : NativePath(row(i).oldName);
            int error = 0;
            QByteArray to;
            if (k == 0) {
                // The journal named the temporary before the run; where that
                // name was taken since, another one (found by its prefix).
                const auto planned = m_temporaries.find(i);
                error = EEXIST;
                if (planned != m_temporaries.end()) {
                    temporary = planned->second;
                    error = RenameNoReplace(dir, from.constData(), temporary.constData());
                }
                if (error == EEXIST)
                    error = RenameToTemporary(dir, from.constData(), temporary);
                to = temporary;
            } else {
                to = NativePath(row(i).newName);
                error = RenameNoReplace(dir, from.constData(), to.constData());
            }
            if (error) {
                failedRow = i;
                failure = systemError(error);
                break;
            }
            done.push_back({i, from, to});
        }
        if (failedRow < 0) {
            for (const int i : cycle)
                succeed(i);
            return;
        }
        // Back, last move first.
        QByteArray stranded;
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            if (RenameNoReplace(dir, it->to.constData(), it->from.constData()) != 0) {
                if (it->row == cycle.front() && it->to == temporary)
                    stranded = temporary;
                else if (it->from != temporary)
                    m_undoFailed.push_back(it->row);
            }
        }
        for (const int i : cycle) {
            if (std::find(m_undoFailed.begin(), m_undoFailed.end(), i) != m_undoFailed.end()) {
                succeed(i); // its move stands
            } else if (i == cycle.front() && !stranded.isEmpty()) {
                // Never left under a hidden name: beside its new name, in sight.
                const QByteArray aside = MoveAside(dir, stranded, NativePath(row(i).newName));
                if (aside.isEmpty())
                    fail(i, failure, NameToText(stranded));
                else
                    fail(i,
                         failure + QLatin1Char(' ') + m_messages.text(Msg::MovedAside) +
                             NameToText(aside),
                         NameToText(aside));
            } else {
                fail(i, i == failedRow ? failure : m_messages.text(Msg::NameHeldInRun));
            }
        }
    }

    // The planned moves into the journal, with the identity of every file
    // that moves: all written and synced once, before the first move.
    bool writeJournal() {
        const size_t n = m_rows->size();
        ReserveInHugePages(m_journaledIds, n);
        m_journaledIds.assign(n, FileIdentity());
        ReserveInHugePages(m_journaledDevices, n);
        m_journaledDevices.assign(n, 0);
        ReserveInHugePages(m_pending, m_plan.steps.size() + 1);
        for (const PlanStep& step : m_plan.steps) {
            switch (step.kind) {
            case StepKind::Move:
                journalRow(step.row, false);
                break;
            case StepKind::Exchange:
                journalRow(step.row, false);
                journalRow(step.other, false);
                break;
            case StepKind::ToTemporary: {
                m_temporaries[step.row] = NextTemporaryName();
                journalRow(step.row, true);
                break;
            }
            case StepKind::FromTemporary:
            case StepKind::Refuse:
                break;
            }
        }
        identifyPendingRows();
        return m_settings.journal->commit(m_journalError);
    }

    void journalRow(int i, bool viaTemporary) {
        const PreviewRow& r = row(i);
        if (r.noValue() || !m_plan.sources[size_t(i)].exists || EntryNameProblem(r.oldName) ||
            EntryNameProblem(r.newName))
            return;
        nativeName(m_oldName, r.oldName);
        nativeName(m_newName, r.newName);
        if (m_oldName == m_newName)
            return; // nothing moves
        const int dir = folderFd(folderOf(r));
        if (dir < 0 || m_folderReplaced)
            return;
        // The rows of one folder are gathered, and their files looked at
        // together when the folder changes: a later folder may take the place
        // of this one among the open descriptors.
        if (dir != m_pendingDir) {
            identifyPendingRows();
            m_pendingDir = dir;
        }
        if (m_journalFolderText != m_folder) {
            m_journalFolderText = m_folder;
            auto known = m_journalFolders.find(m_folder);
            if (known == m_journalFolders.end()) {
                struct stat st;
                if (::fstat(dir, &st) != 0)
                    return;
                known = m_journalFolders.insert(
                    m_folder,
                    {m_settings.journal->addFolder(NativePath(m_folder), st.st_dev, st.st_ino),
                     quint64(st.st_dev)});
            }
            m_journalFolder = *known;
        }
        m_pending.push_back({i, viaTemporary, m_journalFolder, m_pendingNames.size()});
        m_pendingNames.append(m_oldName.constData(), m_oldName.size() + 1); // with its '\0'
    }

    // Reads the identities of the gathered rows' files (all at once, on
    // several threads where there are many) and writes their moves.
    void identifyPendingRows() {
        const char* const names = m_pendingNames.constData();
        std::vector<const char*> unknown;
        std::vector<int> unknownRows;
        for (const PendingRow& p : m_pending) {
            const size_t row = size_t(p.row);
            const FileIdentity known = m_settings.expectedJustRead && m_settings.expected
                                           ? (*m_settings.expected)[row]
                                           : FileIdentity();
            if (known.valid()) {
                m_journaledIds[row] = known;
                m_journaledDevices[row] = p.folder.device; // of the folder, and so of its files
            } else {
                unknown.push_back(names + p.nameAt);
                unknownRows.push_back(p.row);
            }
        }
        IdentifyFiles(m_pendingDir, unknown, [&](size_t k, const FileIdentity& id, quint64 device) {
            m_journaledIds[size_t(unknownRows[k])] = id;
            m_journaledDevices[size_t(unknownRows[k])] = device;
        });
        for (const PendingRow& p : m_pending) {
            const FileIdentity& id = m_journaledIds[size_t(p.row)];
            if (!id.valid())
                continue; // no file (or a folder) there: the row's check tells
            nativeName(m_newName, row(p.row).newName);
            const char* const oldName = names + p.nameAt;
            m_settings.journal->addMove(
                p.folder.number, id,
                QByteArray::fromRawData(oldName, qsizetype(std::strlen(oldName))),
                p.viaTemporary ? m_temporaries.at(p.row) : QByteArray(), m_newName);
        }
        m_pending.clear();
        m_pendingNames.truncate(0);
    }

    QString systemError(int error) const {
        return m_messages.text(Msg::MoveFailedBefore) + QString::number(error) +
               m_messages.text(Msg::MoveFailedAfter);
    }

    // Every look-up and move goes relative to the row's folder, opened once
    // when the run was planned: the kernel walks one name, not the whole path,
    // no name can reach outside the folder, and a folder swapped for a link
    // while the run goes on does not send files elsewhere.
    int folderFd(const QString& folder) {
        if (folder != m_folder) {
            m_folder = folder;
            m_dirFd = m_view.folderFd(folder);
            m_folderReplaced = m_view.replaced(folder);
        }
        return m_dirFd;
    }

    // The bytes of a name, in a buffer kept from row to row.
    static const QByteArray& nativeName(QByteArray& buffer, const QString& name) {
        buffer.truncate(0);
        AppendNative(buffer, name);
        return buffer;
    }

    void succeed(int i) { m_outcomes[size_t(i)] = Outcome::Renamed; }
    void fail(int i, const QString& error) { fail(i, error, row(i).newName); }
    void fail(int i, const QString& error, const QString& newName) {
        m_outcomes[size_t(i)] = Outcome::Failed;
        m_failures[i] = {error, newName};
    }

    const RunSettings& m_settings;
    const MessageTable& m_messages;
    OverwriteAsker& m_asker;
    CancelFlag& m_cancel;
    OverwriteMode m_overwrite;
    bool m_stopped = false;
    bool m_cancelledByAnswer = false;
    const std::vector<PreviewRow>* m_rows = nullptr;
    DiskFolderView m_view;
    RenamePlan m_plan;
    std::unordered_set<std::pair<quint64, quint64>, IdHash> m_runFiles;
    std::vector<Outcome> m_outcomes;
    std::unordered_map<int, Failure> m_failures;
    std::vector<int> m_undoFailed;
    FileId m_source;
    FileIdentity m_sourceIdentity;
    // Per row: the file as the journal found it, until the row's first check.
    std::vector<FileIdentity> m_journaledIds;
    std::vector<quint64> m_journaledDevices;
    std::unordered_map<int, QByteArray> m_temporaries; // rows that open a cycle
    struct JournalFolderRef {
        int number = 0;     // in the journal
        quint64 device = 0; // of the folder, and so of its files
    };
    QHash<QString, JournalFolderRef> m_journalFolders;
    QString m_journalFolderText;
    JournalFolderRef m_journalFolder;
    // Rows bound for the journal whose files are yet to be looked at.
    struct PendingRow {
        int row = 0;
        bool viaTemporary = false; // its name in m_temporaries
        JournalFolderRef folder;
        qsizetype nameAt = 0; // of the old name in m_pendingNames
    };
    std::vector<PendingRow> m_pending;
    QByteArray m_pendingNames; // the old names, each ending in '\0'
    int m_pendingDir = -1;
    QString m_journalError;
    QString m_refusedForQuestion;
    QByteArray m_aside; // where a stranded file went, for its row
    QString m_folder;
    int m_dirFd = -1;
    bool m_folderReplaced = false;
    QByteArray m_oldName, m_newName;
    QString m_current;
};

} // namespace

RunResult RenameRun(const std::vector<PreviewRow>& rows, const RunSettings& settings,
                    const MessageTable& messages, OverwriteAsker& asker, CancelFlag& cancel,
                    const ProgressFn& progress) {
    return Run(settings, messages, asker, cancel).run(rows, progress);
}

} // namespace zarnex
