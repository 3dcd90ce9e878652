#include "run/rename_run.h"

#include "i18n/message_table.h"
#include "run/file_checks.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

constexpr QChar kReplacementChar(0xFFFD);

// Why a name cannot be used as one entry of a folder, as an errno value; 0 when it can.
int NameProblem(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return EINVAL;
    // One pass for the common case; the full check only when surrogates occur.
    bool surrogates = false;
    for (const QChar c : name) {
        if (c == u'/' || c.unicode() == 0)
            return EINVAL;
        surrogates = surrogates || c.isSurrogate();
    }
    if (surrogates && !name.isValidUtf16())
        return EILSEQ;
    return 0;
}

// A name read from disk that was not valid UTF-8 came to us with U+FFFD in
// place of its bad bytes; the text no longer names the file, so it must not be
// renamed (nor anything else of a similar name be taken for it).
bool LostItsBytes(const QString& name, int dir, const QByteArray& nativeName) {
    if (!name.contains(kReplacementChar))
        return false;
    struct stat st;
    return ::fstatat(dir, nativeName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// An entry of the folder that is not itself a folder; a link is not followed.
bool ExistsAsFile(int dir, const QByteArray& nativeName) {
    struct stat st;
    return ::fstatat(dir, nativeName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           !S_ISDIR(st.st_mode);
}

class Run {
public:
    Run(const RunSettings& settings, const MessageTable& messages, OverwriteAsker& asker,
        CancelFlag& cancel)
        : m_settings(settings)
        , m_messages(messages)
        , m_asker(asker)
        , m_cancel(cancel)
        , m_overwrite(settings.overwrite) {}
    ~Run() { closeFolder(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    RunResult run(const std::vector<PreviewRow>& rows, const ProgressFn& progress) {
        const qint64 total = qint64(rows.size());
        for (qint64 i = 0; i < total; ++i) {
            if (m_cancel.load()) {
                m_stopped = true;
                break;
            }
            const PreviewRow& row = rows[size_t(i)];
            try {
                if (progress) {
                    // One buffer for every row's path: a million rows, no million strings.
                    m_current.resize(0);
                    m_current.append(row.folder);
                    if (!row.folder.endsWith(QLatin1Char('/')))
                        m_current.append(QLatin1Char('/'));
                    m_current.append(row.oldName);
                    progress(i, total, m_current);
                }
                if (!handleRow(row))
                    break;
            } catch (...) {
                // A row that fails in an unforeseen way gets no result row; the run goes on.
            }
        }
        if (progress)
            progress(m_successes.size() + m_failures.size(), total, QString());

        RunResult result;
        result.failureCount = int(m_failures.size());
        result.successCount = int(m_successes.size());
        result.stopped = m_stopped;
        result.cancelledByAnswer = m_cancelledByAnswer;
        result.rows = std::move(m_failures);
        result.rows.reserve(result.rows.size() + m_successes.size());
        for (ResultRow& row : m_successes)
            result.rows.push_back(std::move(row));
        return result;
    }

private:
    static QString folderOf(const PreviewRow& row) {
        return row.folder.endsWith(QLatin1Char('/')) ? row.folder : row.folder + QLatin1Char('/');
    }

    // Returns false when the run is to stop here; the row then gets no result row.
    bool handleRow(const PreviewRow& row) {
        if (row.noValue()) {
            fail(row, row.newName, QStringLiteral("-"));
            return true;
        }

        const QString folder = folderOf(row);
        if (const int problem = NameProblem(row.oldName)) {
            fail(row, systemError(problem));
            return true;
        }
        const int dir = folderFd(folder);
        const QByteArray& oldName = nativeName(m_oldName, row.oldName);
        if (LostItsBytes(row.oldName, dir, oldName)) {
            fail(row, systemError(EILSEQ));
            return true;
        }
        // A folder that cannot be opened holds no file we can reach: the same
        // answer a look-up of the full path would give.
        if (!ExistsAsFile(dir, oldName)) {
            fail(row, m_messages.text(Msg::SourceNotFound));
            return true;
        }

        int problem = NameProblem(row.newName);
        const QByteArray& newName = nativeName(m_newName, row.newName);
        if (!problem && newName.size() > NAME_MAX)
            problem = ENAMETOOLONG;
        if (problem) {
            fail(row, systemError(problem));
            return true;
        }

        bool replace = false;
        if (ExistsAsFile(dir, newName)) {
            switch (m_overwrite) {
            case OverwriteMode::All:
                replace = true;
                break;
            case OverwriteMode::None:
                fail(row, m_messages.text(Msg::TargetExists));
                return true;
            case OverwriteMode::Ask:
                switch (ask(folder + row.newName)) {
                case OverwriteAnswer::SkipAll:
                    m_overwrite = OverwriteMode::None;
                    [[fallthrough]];
                case OverwriteAnswer::SkipThis:
                    fail(row, m_messages.text(Msg::TargetExists));
                    return true;
                case OverwriteAnswer::CancelRun:
                    m_cancel.store(true);
                    m_stopped = true;
                    m_cancelledByAnswer = true;
                    return false;
                case OverwriteAnswer::OverwriteAll:
                    m_overwrite = OverwriteMode::All;
                    [[fallthrough]];
                case OverwriteAnswer::OverwriteThis:
                    replace = true;
                    break;
                }
                break;
            }
        }

        if (m_cancel.load()) {
            m_stopped = true;
            return false;
        }
        const int error = replace ? RenameReplace(dir, oldName.constData(), newName.constData())
                                  : RenameNoReplace(dir, oldName.constData(), newName.constData());
        if (error)
            fail(row, systemError(error));
        else
            m_successes.push_back({RowStatus::Renamed, row.folder, row.oldName, row.newName, {}});
        return true;
    }

    OverwriteAnswer ask(const QString& target) {
        const QString crlf2 = QStringLiteral("\r\n\r\n");
        return m_asker.ask(m_messages.text(Msg::OverwriteQuestionBefore) + crlf2 + target + crlf2 +
                               m_messages.text(Msg::OverwriteQuestionAfter),
                           target);
    }

    QString systemError(int error) const {
        return m_messages.text(Msg::MoveFailedBefore) + QString::number(error) +
               m_messages.text(Msg::MoveFailedAfter);
    }

    // Every look-up and move goes relative to the row's folder, opened once
    // for all its rows: the kernel then walks one name, not the whole path,
    // and no name can reach outside the folder.
    int folderFd(const QString& folder) {
        if (folder != m_folder) {
            closeFolder();
            m_folder = folder;
            m_dirFd = ::open(NativePath(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        return m_dirFd;
    }

    void closeFolder() {
        if (m_dirFd >= 0)
            ::close(m_dirFd);
        m_dirFd = -1;
    }

    // The bytes of a name, in a buffer kept from row to row.
    static const QByteArray& nativeName(QByteArray& buffer, const QString& name) {
        buffer.truncate(0);
        AppendNative(buffer, name);
        return buffer;
    }

    void fail(const PreviewRow& row, const QString& error) { fail(row, error, row.newName); }
    void fail(const PreviewRow& row, const QString& error, const QString& newName) {
        m_failures.push_back({RowStatus::Failed, row.folder, row.oldName, newName, error});
    }

    const RunSettings& m_settings;
    const MessageTable& m_messages;
    OverwriteAsker& m_asker;
    CancelFlag& m_cancel;
    OverwriteMode m_overwrite;
    bool m_stopped = false;
    bool m_cancelledByAnswer = false;
    std::vector<ResultRow> m_failures;
    std::vector<ResultRow> m_successes;
    QString m_folder;
    int m_dirFd = -1;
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
