/*
 * Builds the file tree's five icons once from the application style's standard icons and then only
 * hands out copies of them, so picking an icon never reads a file.
 */
#include "app/filetree/plain_icon_provider.h"

#include <QApplication>
#include <QStyle>

namespace zarnex {

PlainIconProvider::PlainIconProvider() {
    const QStyle* style = QApplication::style();
    m_folder = style->standardIcon(QStyle::SP_DirIcon);
    m_file = style->standardIcon(QStyle::SP_FileIcon);
    m_folderLink = style->standardIcon(QStyle::SP_DirLinkIcon);
    m_fileLink = style->standardIcon(QStyle::SP_FileLinkIcon);
    m_drive = style->standardIcon(QStyle::SP_DriveHDIcon);
}

// Folder is checked first, and link picks the link variant of either kind.
QIcon PlainIconProvider::entry(bool folder, bool link) const {
    if (folder)
        return link ? m_folderLink : m_folder;
    return link ? m_fileLink : m_file;
}

} // namespace zarnex
