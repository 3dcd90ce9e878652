#include "run/taken_targets.h"

#include "run/file_checks.h"

#include <QHash>
#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
        m_bytes.resize(start + std::size_t(m_encoder.requiredSpace(name.size())));
        char* end = m_encoder.appendToBuffer(m_bytes.data() + start, name);
        m_bytes.resize(std::size_t(end - m_bytes.data()));
        m_names.push_back({start, m_bytes.size() - start, true});
    }

    // A name met twice where at least one of the two is a target.
    std::optional<TakenTarget> firstClash() {
        readEntries();
        const auto view = [this](const Name& n) {
            return std::string_view(m_bytes.data() + n.offset, n.length);
        };
        // One hash lookup per name: sorting a folder of 100,000 names cost a
        // tenth of a second before a run. Clashes are rare; of those found, the
        // first in byte order is reported.
        // An open-addressing table of positions into m_names, with what each
        // distinct name was met as.
        enum : unsigned char { kTarget = 1, kEntry = 2, kTwice = 4 };
        std::size_t capacity = 16;
        while (capacity < 2 * m_names.size())
            capacity *= 2;
        std::vector<std::uint32_t> table(capacity, 0); // 0: empty, else position + 1
        std::vector<unsigned char> met(m_names.size(), 0);
        std::vector<std::uint32_t> clashes;
        const std::hash<std::string_view> hash;
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            const std::string_view v = view(m_names[i]);
            std::size_t s = hash(v) & (capacity - 1);
            while (table[s] && view(m_names[table[s] - 1]) != v)
                s = (s + 1) & (capacity - 1);
            if (!table[s])
                table[s] = std::uint32_t(i + 1);
            unsigned char& flags = met[table[s] - 1];
            if (flags && !(flags & kTwice)) {
                flags |= kTwice;
                clashes.push_back(table[s] - 1);
            }
            flags |= m_names[i].target ? kTarget : kEntry;
        }
        std::optional<std::uint32_t> first;
        for (const std::uint32_t c : clashes) {
            if ((met[c] & kTarget) && (!first || view(m_names[c]) < view(m_names[*first])))
                first = c;
        }
        if (!first)
            return std::nullopt;
        const std::string_view v = view(m_names[*first]);
        return TakenTarget{m_folder + QString::fromUtf8(v.data(), qsizetype(v.size())),
                           (met[*first] & kEntry) != 0};
    }

private:
    struct Name {
        std::size_t offset, length;
        bool target;
    };

    // Entries that are not folders: what FileExistsPlain would find.
    void readEntries() {
        DIR* dir = ::opendir(NativePath(m_folder).constData());
        if (!dir)
            return;
        while (const dirent* e = ::readdir(dir)) {
            if (e->d_type == DT_DIR)
                continue;
            struct stat st;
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
