#include "app/filetree/plain_icon_provider.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace zarnex {

// Made once on the UI thread; the model's gatherer thread only copies them.
PlainIconProvider::PlainIconProvider() {
    const QStyle* style = QApplication::style();
    m_folder = style->standardIcon(QStyle::SP_DirIcon);
    m_file = style->standardIcon(QStyle::SP_FileIcon);
    m_folderLink = style->standardIcon(QStyle::SP_DirLinkIcon);
    m_fileLink = style->standardIcon(QStyle::SP_FileLinkIcon);
    m_drive = style->standardIcon(QStyle::SP_DriveHDIcon);
}

QIcon PlainIconProvider::icon(IconType type) const {
    switch (type) {
    case Computer:
    case Drive:
    case Network:
        return m_drive;
    case Folder:
        return m_folder;
    case Desktop:
    case Trashcan:
    case File:
        break;
    }
    return m_file;
}

QIcon PlainIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot())
        return m_drive;
    if (info.isDir())
        return info.isSymLink() ? m_folderLink : m_folder;
    return info.isSymLink() ? m_fileLink : m_file;
}

// Never empty: the file system model takes an entry without a type for one
// it has not read yet, and would not show it.
QString PlainIconProvider::type(const QFileInfo& info) const {
    return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
}

} // namespace zarnex
