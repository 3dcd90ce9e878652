#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QTimer;

namespace zarnex {

class CheckableFileModel;
class FileTreeView;
class PlacesBar;

// Page 1 of a rename wizard: the file system as a tree with a check box on
// every file and folder, and shortcut buttons to the home folder, "/" and the
// mounted volumes above it. Files and folders dropped from a file manager are
// ticked as if the user had ticked them in the order dropped.
class FileTree : public QWidget {
    Q_OBJECT
public:
    explicit FileTree(QWidget* parent = nullptr);

    // The ticked files and folders as absolute paths, in the order ticked;
    // no entry lies inside another.
    QStringList tickedEntries() const;
    // Removes every check mark.
    void clearChecks();
    // Ticks paths as the user would, in this order (items inside a ticked
    // folder add nothing). False when nothing changed.
    bool tickPaths(const QStringList& paths);

    // Opens the tree at an existing folder: expands it and the folders above
    // it, makes it the selected node and scrolls to it. False when the path
    // is no folder. Announced with byUser false.
    bool setSelectedFolder(const QString& path);
    // Shows only the tree below an existing folder, without the places bar
    // (the pictures of the manual show a demo home this way). False when
    // the path is no folder.
    bool setRootFolder(const QString& path);

    // The folder of the selected node; empty when a file is selected.
    QString selectedFolder() const;

    // What screen readers say of a partly ticked folder, the name of the
    // places bar and how the tree is used by keys.
    void setAccessibleTexts(const QString& partlyTicked, const QString& places,
                            const QString& keys);
    FileTreeView* view() const { return m_view; }
    CheckableFileModel* model() const { return m_model; }
    PlacesBar* placesBar() const { return m_places; }

signals:
    // Another folder node became the selected one; byUser is true when the
    // user picked it (mouse, keyboard, a shortcut button).
    void selectedFolderChanged(const QString& folder, bool byUser);
    void tickedEntriesChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool selectFolder(const QString& path, bool byUser);
    void reveal(const QModelIndex& index);
    void onCurrentChanged(const QModelIndex& current);
    void onDirectoryLoaded(const QString& folder);

    CheckableFileModel* m_model;
    PlacesBar* m_places;
    FileTreeView* m_view;
    QTimer* m_revealTimer;
    QPersistentModelIndex m_revealTarget;
    bool m_selectingForUser = false;
};

// The local files and folders of dropped URLs, in their order.
QStringList LocalPathsOf(const QList<QUrl>& urls);

} // namespace zarnex
