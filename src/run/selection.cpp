#include "run/selection.h"

#include "base/ascii_fold.h"
#include "base/folder_entries.h"
#include "base/native_name.h"
#include "base/path_open.h"
#include "run/file_checks.h"
#include "run/packed_texts.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

enum class EntryKind { File, Folder, Other };

// What a ticked path stands for. A ticked link is taken for what it points to,
// as the user picked it; links met inside a folder are never followed.
EntryKind KindOfTicked(const QByteArray& native) {
    struct stat st;
    if (StatAnyPath(native, st, false) != 0)
        return EntryKind::Other;
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        if (StatAnyPath(native, target, true) != 0)
            return EntryKind::File; // a dangling link is renamed like a file
        st = target;
    }
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    return S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
}

// folder + the decoded name, in one allocation; the decoder is needed only
// for names that are not plain ASCII, which decode to their own bytes.
QString JoinName(const QString& folder, const char* name) {
    const qsizetype length = qsizetype(std::strlen(name));
    if (!IsAsciiBytes(QByteArrayView(name, length)))
        return folder + NameToText(name);
    QString path(folder.size() + length, Qt::Uninitialized);
    QChar* out = std::copy(folder.cbegin(), folder.cend(), path.data());
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QLatin1Char(name[i]);
    return path;
}

// The window's file tree spells names the way Qt does, with U+FFFD in place
// of bytes that are not UTF-8, so such a ticked path names no file. It is
// found again part by part among the names each folder lists, when exactly
// one of them reads like that part; otherwise it stays as it was (and is
// reported missing).
QString RecoverLossyPath(const QString& path) {
    struct stat st;
    if (!path.contains(QChar(QChar::ReplacementCharacter)) ||
        ::lstat(NativePath(path).constData(), &st) == 0)
        return path;
    QString found;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString folder = found.isEmpty() ? QStringLiteral("/") : found + QLatin1Char('/');
        if (!part.contains(QChar(QChar::ReplacementCharacter))) {
            found = folder + part;
            continue;
        }
        int matches = 0;
        FolderEntries(NativePath(folder)).forEach([&](const dirent& e, unsigned char) {
            if (QFile::decodeName(e.d_name) == part && ++matches == 1)
                found = folder + NameToText(e.d_name);
            return true;
        });
        if (matches != 1)
            return path;
    }
    return found;
}

// True when one of the folders holds path further down (clean absolute paths).
bool InsideOneOf(const QString& path, const QSet<QString>& folders) {
    for (qsizetype slash = path.lastIndexOf(u'/'); slash >= 0;
         slash = slash > 0 ? path.lastIndexOf(u'/', slash - 1) : -1) {
        if (folders.contains(slash == 0 ? QStringLiteral("/") : path.left(slash)))
            return true;
    }
    return false;
}

struct DirId {
    dev_t dev;
    ino_t ino;
    bool operator==(const DirId& o) const { return dev == o.dev && ino == o.ino; }
};
struct DirIdHash {
    size_t operator()(const DirId& id) const {
        return std::hash<unsigned long long>()((unsigned long long)id.ino * 1000003ULL ^
                                               (unsigned long long)id.dev);
    }
};

class Lister {
public:
    Lister(Selection& out, CancelFlag* cancel, const ProgressFn& progress)
        : m_out(out)
        , m_cancel(cancel)
        , m_progress(progress) {}

    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    void addTickedFile(const QString& path) {
        if (m_tickedFiles.contains(path))
            return;
        m_tickedFiles.insert(path);
        m_out.files.append(path);
        const QString folder = path.left(path.lastIndexOf(u'/') + 1);
        struct stat st;
        if (!m_out.folders.contains(folder) && StatAnyPath(NativePath(folder), st, true) == 0)
            m_out.folders.insert(folder, {quint64(st.st_dev), quint64(st.st_ino)});
    }

    // A file ticked inside a ticked folder adds nothing: it comes where the
    // folder's walk meets it (or after the walks, should they not reach it).
    void addFileOfTickedFolder(const QString& path) { m_inner.insert(path); }
    void addInnerFilesNotMet() {
        for (const QString& path : std::as_const(m_innerOrder))
            if (m_inner.contains(path))
                m_out.files.append(path);
    }
    void rememberInnerOrder(const QString& path) {
        if (!m_inner.contains(path))
            m_innerOrder.append(path);
    }

    // Depth first: a folder's own files, then its subfolders, each by name.
    void walk(const QString& root) {
        std::vector<QString> pending{root.endsWith(QLatin1Char('/')) ? root
                                                                     : root + QLatin1Char('/')};
        std::vector<QString> subfolders;
        while (!pending.empty() && !cancelled()) {
            const QString folder = std::move(pending.back());
            pending.pop_back();
            subfolders.clear();
            listFolder(folder, subfolders);
            for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
                pending.push_back(std::move(*it));
        }
    }

private:
    void listFolder(const QString& folder, std::vector<QString>& subfolders) {
        // Relative to the folder itself: a path of any depth, one look-up per name.
        FolderEntries entries =
            FolderEntries::Adopting(OpenAnyPath(NativePath(folder), O_RDONLY | O_DIRECTORY));
        struct stat st;
        if (!entries.isOpen() || ::fstat(entries.fd(), &st) != 0) {
            m_out.skippedFolders.append(folder);
            return;
        }
        if (!m_visited.insert({st.st_dev, st.st_ino}).second)
            return; // reached twice (a ticked subfolder, a bind mount)
        m_out.folders.insert(folder, {quint64(st.st_dev), quint64(st.st_ino)});
        if (m_progress)
            m_progress(m_out.files.size(), 0, folder);
        const qsizetype firstFile = m_out.files.size();
        const size_t firstSubfolder = subfolders.size();
        entries.forEach([&](const dirent& entry, unsigned char type) {
            const char* name = entry.d_name;
            if (IsDotOrDotDot(name))
                return true;
            if (cancelled())
                return false;
            switch (SelectionTakes(entries.fd(), name, type)) {
            case TakenAs::Folder:
                subfolders.push_back(folder + NameToText(name) + QLatin1Char('/'));
                break;
            case TakenAs::File:
                addListedFile(JoinName(folder, name));
                break;
            case TakenAs::Neither:
                break;
            }
            return true;
        });
        // The file system lists in an order of its own (ext4: by hash); the
        // names in order make numbering and the sample file predictable.
        const qsizetype nameAt = folder.size();
        const auto byName = [nameAt](const QString& a, const QString& b) {
            const int c =
                CompareFoldedOrdinal(QStringView(a).mid(nameAt), QStringView(b).mid(nameAt));
            return c != 0 ? c < 0 : a < b;
        };
        std::sort(m_out.files.begin() + firstFile, m_out.files.end(), byName);
        // Listed in hash order, the paths lie scattered in memory; every
        // preview walks them in list order, so they are laid out in it.
        PackedTexts::pack(m_out.files, firstFile);
        std::sort(subfolders.begin() + qsizetype(firstSubfolder), subfolders.end(), byName);
    }

    void addListedFile(QString path) {
        if (!m_tickedFiles.isEmpty() && m_tickedFiles.contains(path))
            return; // already listed as a ticked file
        if (!m_inner.isEmpty())
            m_inner.remove(path); // met by the walk: listed here
        m_out.files.append(std::move(path));
    }

    Selection& m_out;
    CancelFlag* m_cancel;
    const ProgressFn& m_progress;
    QSet<QString> m_tickedFiles;
    QSet<QString> m_inner;    // ticked files inside ticked folders, not met yet
    QStringList m_innerOrder; // the same, in tick order
    std::unordered_set<DirId, DirIdHash> m_visited;
};

} // namespace

// A link inside a folder is listed when it points to a file or nowhere, and
// skipped when it points to a folder (no loops) or to a device, FIFO or socket.
TakenAs SelectionTakes(int folder, const char* name, unsigned char type) {
    if (type == DT_DIR)
        return TakenAs::Folder;
    if (type == DT_REG)
        return TakenAs::File;
    struct stat target;
    if (type == DT_LNK && (::fstatat(folder, name, &target, 0) != 0 || S_ISREG(target.st_mode)))
        return TakenAs::File;
    return TakenAs::Neither;
}

Selection ListSelection(const QStringList& tickedEntries, CancelFlag* cancel,
                        const ProgressFn& progress) {
    Selection result;
    Lister lister(result, cancel, progress);
    QStringList folders;
    QSet<QString> folderSet;
    QStringList tickedFiles;
    for (const QString& entry : tickedEntries) {
        if (entry.isEmpty())
            continue;
        QString path = RecoverLossyPath(QDir::cleanPath(QDir(entry).absolutePath()));
        switch (KindOfTicked(NativePath(path))) {
        case EntryKind::File:
            tickedFiles.append(path);
            break;
        case EntryKind::Folder:
            if (!folderSet.contains(path)) {
                folderSet.insert(path);
                folders.append(path);
            }
            break;
        case EntryKind::Other:
            result.skippedEntries.append(entry);
            break;
        }
    }
    for (const QString& path : std::as_const(tickedFiles)) {
        if (InsideOneOf(path, folderSet)) {
            lister.rememberInnerOrder(path);
            lister.addFileOfTickedFolder(path);
        } else {
            lister.addTickedFile(path);
        }
    }
    // A folder ticked inside another ticked folder is listed where the outer
    // walk meets it, as if only the outer one were ticked. It is walked on its
    // own afterwards only if that walk did not reach it (a link, no access).
    std::vector<QString> inner;
    for (const QString& folder : folders) {
        if (lister.cancelled())
            break;
        if (InsideOneOf(folder, folderSet))
            inner.push_back(folder);
        else
            lister.walk(folder);
    }
    for (const QString& folder : inner) {
        if (lister.cancelled())
            break;
        lister.walk(folder);
    }
    if (!lister.cancelled())
        lister.addInnerFilesNotMet();
    // The list grew by doubling; on a million files the slack alone is tens of
    // megabytes held through the whole job.
    result.files.squeeze();
    return result;
}

} // namespace zarnex
