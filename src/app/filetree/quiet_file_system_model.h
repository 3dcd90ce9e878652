#pragma once

#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QHash>

class QTimer;

namespace zarnex {

// A file system model that sorts less often while folders are being listed.
// The plain model sorts every loaded folder again after each batch the
// background lister delivers, which stalls the window for seconds while a
// folder of 100,000 files comes in. Here a sort waits until the folders
// being listed are done, or at most a second.
class QuietFileSystemModel : public QFileSystemModel {
    Q_OBJECT
public:
    explicit QuietFileSystemModel(QObject* parent = nullptr);

    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void onDirectoryLoaded(const QString& folder);
    void sortNow();

    QHash<QString, qint64> m_listing; // folder being listed -> when it started
    QElapsedTimer m_clock;
    bool m_sortWaiting = false;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QTimer* m_latestSort;
};

} // namespace zarnex
