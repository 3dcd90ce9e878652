#pragma once

#include <QIcon>

namespace zarnex {

// Icons for the file tree from the kind of entry alone. The desktop's icon
// lookup reads each file's MIME type (reading the file and matching
// patterns), which made a folder of 100,000 files freeze the window for many
// seconds.
class PlainIconProvider {
public:
    PlainIconProvider();

    QIcon drive() const { return m_drive; }
    QIcon entry(bool folder, bool link) const;

private:
    QIcon m_folder;
    QIcon m_file;
    QIcon m_folderLink;
    QIcon m_fileLink;
    QIcon m_drive;
};

} // namespace zarnex
