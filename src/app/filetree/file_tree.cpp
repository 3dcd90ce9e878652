/*
 * Builds the wizard's tree page: a places bar stacked above a tree view of the checkable file
 * model, with only the model's first column shown, and passes ticks and folder selection on as
 * signals. Every programmatic selection goes through selectFolder, which records whether the user
 * caused it, makes the folder current, expands it and calls reveal. reveal scrolls at once and
 * arms a single-shot timer; each later listing of a folder on the way to the target, or below it,
 * restarts that timer so the scroll is repeated once rows have arrived. Any mouse, key or wheel
 * input on the view drops the target, so the tree stops moving on its own. Local files dropped on
 * the widget are ticked in drop order and the first one is revealed.
 */
#include "app/filetree/file_tree.h"

#include "app/filetree/checkable_file_model.h"
#include "app/filetree/file_system_tree.h"
#include "app/filetree/file_tree_view.h"
#include "app/filetree/places_bar.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace zarnex {
namespace {

// How long the tree waits for a folder to be listed before it scrolls to the
// selected node once more.
constexpr int kRevealSettleMs = 100;

} // namespace

// Non-local URLs are skipped, so a drag that carries only web links yields an empty list and is
// refused by the drag handlers below.
QStringList LocalPathsOf(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.append(CleanAbsolutePath(url.toLocalFile()));
    }
    return paths;
}

FileTree::FileTree(QWidget* parent)
    : QWidget(parent)
    , m_model(new CheckableFileModel(this))
    , m_places(new PlacesBar(this))
    , m_view(new FileTreeView(this))
    , m_revealTimer(new QTimer(this)) {
    m_view->setModel(m_model);
    // Every column from 1 up is hidden, whatever count the model reports, so only the name column
    // shows.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_view->hideColumn(column);
    // Without this the widget receives no drag or drop events at all.
    setAcceptDrops(true);
    // Focus given to the tree lands in the list of folders, not on the frame.
    setFocusProxy(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_places);
    layout->addWidget(m_view, 1);

    // A running single-shot timer restarts on each start, so a burst of listings gives a single
    // scroll 100 ms after the last one.
    m_revealTimer->setSingleShot(true);
    m_revealTimer->setInterval(kRevealSettleMs);
    connect(m_revealTimer, &QTimer::timeout, this, [this] {
        // The persistent target turns invalid if its row goes away in a relisting; then nothing is
        // scrolled.
        if (m_revealTarget.isValid())
            m_view->scrollTo(m_revealTarget, QAbstractItemView::PositionAtCenter);
    });
    // Once the user scrolls or clicks, the tree no longer moves on its own.
    connect(m_view, &FileTreeView::userInputStarted, this, [this] {
        // With the target cleared, onDirectoryLoaded and showEvent no longer restart the timer.
        m_revealTarget = QPersistentModelIndex();
        m_revealTimer->stop();
    });
    connect(m_model->fileSystem(), &FileSystemTree::directoryLoaded, this,
            &FileTree::onDirectoryLoaded);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onCurrentChanged(current); });
    connect(m_model, &CheckableFileModel::tickedChanged, this, [this] {
        // Repaints every visible row rather than only the changed one.
        m_view->viewport()->update();
        emit tickedEntriesChanged();
    });
    connect(m_places, &PlacesBar::placeChosen, this,
            [this](const QString& path) { selectFolder(path, true); });

    // "/" is expanded first so that its children are shown from the start.
    m_view->expand(m_model->indexOf(QStringLiteral("/")));
    // The initial selection at the home folder is announced with byUser false.
    selectFolder(QDir::homePath(), false);
}

void FileTree::setAccessibleTexts(const QString& partlyTicked, const QString& places,
                                  const QString& keys) {
    m_model->setPartlyTickedText(partlyTicked);
    m_places->setAccessibleName(places);
    m_view->setAccessibleDescription(keys);
}

QStringList FileTree::tickedEntries() const {
    return m_model->tickedEntries();
}

void FileTree::clearChecks() {
    m_model->clearTicks();
}

bool FileTree::tickPaths(const QStringList& paths) {
    bool changed = false;
    // The call comes before the || so every path is ticked; written the other way round,
    // short-circuiting would skip all paths after the first one that changed something.
    for (const QString& path : paths)
        changed = m_model->tick(path) || changed;
    return changed;
}

bool FileTree::setSelectedFolder(const QString& path) {
    return selectFolder(path, false);
}

QString FileTree::selectedFolder() const {
    const QModelIndex current = m_view->currentIndex();
    return m_model->isFolder(current) ? m_model->filePath(current) : QString();
}

bool FileTree::selectFolder(const QString& path, bool byUser) {
    const QString clean = CleanAbsolutePath(path);
    // QFileInfo::isDir follows links, so a link to a folder counts as a folder here.
    if (clean.isEmpty() || !QFileInfo(clean).isDir())
        return false;
    const QModelIndex index = m_model->indexOf(clean);
    if (!index.isValid())
        return false;
    // The flag is set only around setCurrentIndex because currentChanged is emitted inside that
    // call and onCurrentChanged reads it there; if the folder is already current, no signal is
    // emitted at all.
    m_selectingForUser = byUser;
    m_view->setCurrentIndex(index);
    m_selectingForUser = false;
    m_view->expand(index);
    reveal(index);
    return true;
}

// Expands the folders above the node and scrolls to it; folders are listed
// in the background, so the scroll is repeated when a folder on the way has
// been listed.
void FileTree::reveal(const QModelIndex& index) {
    QModelIndexList above;
    // prepend puts the outermost folder first: for "/home/u/docs" the list is "/", "/home",
    // "/home/u", so they are expanded top down.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        above.prepend(parent);
    for (const QModelIndex& folder : above)
        m_view->expand(folder);
    m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_revealTarget = index;
    m_revealTimer->start();
}

void FileTree::onDirectoryLoaded(const QString& folder) {
    if (!m_revealTarget.isValid())
        return;
    const QString target = m_model->filePath(m_revealTarget);
    // For the target "/home/u/docs", a listing of "/home" or of "/home/u/docs/x" restarts the
    // timer, while one of "/usr" does not.
    if (target == folder || IsBelow(target, folder) || IsBelow(folder, target))
        m_revealTimer->start();
}

void FileTree::onCurrentChanged(const QModelIndex& current) {
    // A file becoming current announces nothing, although selectedFolder then returns empty.
    if (!m_model->isFolder(current))
        return;
    // byUser is true for a places-bar choice (the flag set in selectFolder) or while the view is
    // handling a mouse or key event.
    emit selectedFolderChanged(m_model->filePath(current),
                               m_selectingForUser || m_view->handlingUserInput());
}

bool FileTree::setRootFolder(const QString& path) {
    const QModelIndex root = m_model->indexOf(path);
    if (!root.isValid() || !m_model->isFolder(root))
        return false;
    m_view->setRootIndex(root);
    // In this mode the places bar stays hidden, so no shortcut can be chosen.
    m_places->hide();
    return true;
}

void FileTree::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The volumes are read again on every show, so a stick plugged in meanwhile appears.
    m_places->refresh();
    // A reveal still pending is scrolled once more now that the tree is shown.
    if (m_revealTarget.isValid())
        m_revealTimer->start();
}

void FileTree::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalPathsOf(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void FileTree::dragMoveEvent(QDragMoveEvent* event) {
    if (!LocalPathsOf(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void FileTree::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalPathsOf(event->mimeData()->urls());
    if (paths.isEmpty())
        return;
    // Ticks happen in drop order; whether anything changed is not used here.
    tickPaths(paths);
    event->acceptProposedAction();
    // Only the first dropped path is revealed; if it cannot be found in the model, no scroll
    // happens.
    const QModelIndex first = m_model->indexOf(paths.first());
    if (first.isValid())
        reveal(first);
}

} // namespace zarnex
