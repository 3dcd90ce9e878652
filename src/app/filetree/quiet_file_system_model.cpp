/*
 * Holds back sorts while folders are being listed. fetchMore records each folder it starts listing
 * and when, and sort keeps the wanted column and order and then either sorts at once or waits.
 * directoryLoaded or a one-second timer runs the waiting sort.
 */
#include "app/filetree/quiet_file_system_model.h"

#include <QTimer>

namespace zarnex {
namespace {

// How long a sort may wait for a folder that is still being listed.
constexpr int kLongestSortWaitMs = 1000;
// A folder whose listing never reports its end stops holding sorts back.
constexpr qint64 kForgetListingMs = 60000;

} // namespace

QuietFileSystemModel::QuietFileSystemModel(QObject* parent)
    : QFileSystemModel(parent)
    , m_latestSort(new QTimer(this)) {
    m_clock.start();
    m_latestSort->setSingleShot(true);
    m_latestSort->setInterval(kLongestSortWaitMs);
    connect(m_latestSort, &QTimer::timeout, this, &QuietFileSystemModel::sortNow);
    connect(this, &QFileSystemModel::directoryLoaded, this,
            &QuietFileSystemModel::onDirectoryLoaded);
}

void QuietFileSystemModel::fetchMore(const QModelIndex& parent) {
    // Only a valid folder with rows still to fetch is recorded, so the invisible root never holds
    // sorts back.
    if (parent.isValid() && canFetchMore(parent))
        m_listing.insert(filePath(parent), m_clock.elapsed());
    QFileSystemModel::fetchMore(parent);
}

void QuietFileSystemModel::sort(int column, Qt::SortOrder order) {
    m_sortColumn = column;
    m_sortOrder = order;
    // Listings older than a minute are dropped here, before deciding whether to wait.
    m_listing.removeIf([now = m_clock.elapsed()](const auto& listing) {
        return now - listing.value() > kForgetListingMs;
    });
    if (m_listing.isEmpty()) {
        QFileSystemModel::sort(column, order);
        return;
    }
    m_sortWaiting = true;
    // A running timer is not restarted, so a stream of sort calls still sorts within a second of
    // the first.
    if (!m_latestSort->isActive())
        m_latestSort->start();
}

void QuietFileSystemModel::onDirectoryLoaded(const QString& folder) {
    m_listing.remove(folder);
    if (m_listing.isEmpty() && m_sortWaiting)
        sortNow();
}

void QuietFileSystemModel::sortNow() {
    m_latestSort->stop();
    if (!m_sortWaiting)
        return;
    m_sortWaiting = false;
    QFileSystemModel::sort(m_sortColumn, m_sortOrder);
}

} // namespace zarnex
