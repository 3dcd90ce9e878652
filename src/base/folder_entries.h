#pragma once

#include <QByteArray>

#include <dirent.h>

namespace zarnex {

// The entries of one folder, read once from start to end. Every listing of a
// folder goes through here: how it is opened, read and closed, and how an
// entry without a type in the listing gets one.
class FolderEntries {
public:
    // The folder at a native path.
    explicit FolderEntries(const QByteArray& nativePath);
    // A listing of its own of the folder open as folderFd (which stays open).
    static FolderEntries Of(int folderFd);
    // The folder open as fd, which the listing takes over and closes.
    static FolderEntries Adopting(int fd);
    ~FolderEntries();
    FolderEntries(FolderEntries&& other) noexcept;
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;
    FolderEntries& operator=(FolderEntries&&) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    // The folder, for the *at() calls about its entries.
    int fd() const;

    // Calls visit(entry, type) for each entry, "." and ".." included, until visit
    // returns false. The type is the listing's own where the file system
    // gives one (a big folder costs no stat per file), else looked up without
    // following a link; an entry gone by then is passed over.
    template <typename Visit> void forEach(Visit visit) {
        while (const dirent* entry = next()) {
            const unsigned char type = typeOf(*entry);
            if (type != DT_UNKNOWN && !visit(*entry, type))
                return;
        }
    }

private:
    explicit FolderEntries(DIR* dir)
        : m_dir(dir) {}
    const dirent* next();
    // DT_UNKNOWN when the entry is gone.
    unsigned char typeOf(const dirent& entry) const;

    DIR* m_dir = nullptr;
};

} // namespace zarnex
