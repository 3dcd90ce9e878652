/*
 * Finds the first target name among the preview rows that would clash in its folder, with another
 * target or with an existing entry that is not a folder. FirstTakenTarget groups the rows by
 * folder into FolderNames objects, each collecting the UTF-8 bytes of its targets. firstClash then
 * reads the folder's current entries, sorts all names bytewise and scans runs of equal names.
 * Folders are checked in the order they were first met, and the first clash found is returned.
 */
#include "cli/taken_targets.h"

#include "run/file_checks.h"

#include <QHash>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace zarnex {

namespace {

// The names met in one folder, as the bytes the file system holds: the
// entries it has now and the targets the rows would give it.
class FolderNames {
public:
    explicit FolderNames(QString folder)
        : m_folder(std::move(folder)) {}

    void addTarget(QStringView name) {
        const std::size_t start = m_bytes.size();
        // Grows by the encoder's upper bound and then shrinks to the real end. The names stay
        // packed in m_bytes and are referred to by offset, because pointers into m_bytes would
        // dangle once it reallocates.
        m_bytes.resize(start + std::size_t(m_encoder.requiredSpace(name.size())));
        char* end = m_encoder.appendToBuffer(m_bytes.data() + start, name);
        m_bytes.resize(std::size_t(end - m_bytes.data()));
        m_names.push_back({start, m_bytes.size() - start, true});
    }

    // A name met twice where at least one of the two is a target.
    std::optional<TakenTarget> firstClash() {
        // Entries are read only now, once every target has been added.
        readEntries();
        const auto view = [this](const Name& n) {
            return std::string_view(m_bytes.data() + n.offset, n.length);
        };
        std::sort(m_names.begin(), m_names.end(),
                  [&](const Name& a, const Name& b) { return view(a) < view(b); });
        for (std::size_t i = 0; i < m_names.size();) {
            std::size_t j = i + 1;
            bool target = m_names[i].target, entry = !m_names[i].target;
            for (; j < m_names.size() && view(m_names[j]) == view(m_names[i]); ++j) {
                target |= m_names[j].target;
                entry |= !m_names[j].target;
            }
            // A run needs two or more equal names and at least one target. Two targets "a.jpg"
            // clash with entry false. One entry and one target "a.jpg" clash with entry true.
            if (j - i > 1 && target) {
                const std::string_view v = view(m_names[i]);
                return TakenTarget{m_folder + QString::fromUtf8(v.data(), qsizetype(v.size())),
                                   entry};
            }
            i = j;
        }
        return std::nullopt;
    }

private:
    struct Name {
        std::size_t offset, length;
        bool target;
    };

    // Entries that are not folders: what FileExistsPlain would find.
    void readEntries() {
        DIR* dir = ::opendir(NativePath(m_folder).constData());
        // An unreadable folder adds no entries, so only clashes between targets are found there.
        if (!dir)
            return;
        while (const dirent* e = ::readdir(dir)) {
            if (e->d_type == DT_DIR)
                continue;
            struct stat st;
            // When the file system gives no type, fstatat decides without following links, so a
            // symlink to a folder still counts as an entry.
            if (e->d_type == DT_UNKNOWN &&
                ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(st.st_mode))
                continue;
            const std::size_t length = std::strlen(e->d_name);
            m_names.push_back({m_bytes.size(), length, false});
            m_bytes.append(e->d_name, length);
        }
        ::closedir(dir);
    }

    QString m_folder;
    std::string m_bytes;
    std::vector<Name> m_names;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
};

} // namespace

std::optional<TakenTarget> FirstTakenTarget(const std::vector<PreviewRow>& rows,
                                            const std::function<bool(const PreviewRow&)>& skip) {
    QHash<QString, std::size_t> index;
    std::vector<FolderNames> folders;
    FolderNames* names = nullptr;
    const QString* lastFolder = nullptr;
    for (const PreviewRow& row : rows) {
        // A skipped row adds no target and leaves the current folder as it was.
        if (skip(row))
            continue;
        // Rows of one folder mostly follow each other and share its text.
        if (!lastFolder || lastFolder->constData() != row.folder.constData() ||
            *lastFolder != row.folder) {
            auto it = index.find(row.folder);
            if (it == index.end()) {
                it = index.insert(row.folder, folders.size());
                folders.emplace_back(row.folder);
            }
            // names is taken again right after each emplace_back, because growing the vector may
            // move the FolderNames it pointed to.
            names = &folders[*it];
            lastFolder = &row.folder;
        }
        names->addTarget(row.newName);
    }
    for (FolderNames& f : folders)
        if (auto clash = f.firstClash())
            return clash;
    return std::nullopt;
}

} // namespace zarnex
