#pragma once

#include <QAbstractFileIconProvider>
#include <QIcon>

namespace zarnex {

// Icons for the file tree from the kind of entry alone. The file system model
// asks for an icon and a type name for every entry it lists, on the UI thread
// too; the desktop's provider looks each file's MIME type up (reading the
// file and matching patterns), which made a folder of 100,000 files freeze
// the window for many seconds. The tree shows no type column.
class PlainIconProvider : public QAbstractFileIconProvider {
public:
    PlainIconProvider();

    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QIcon m_folder;
    QIcon m_file;
    QIcon m_folderLink;
    QIcon m_fileLink;
    QIcon m_drive;
};

} // namespace zarnex
