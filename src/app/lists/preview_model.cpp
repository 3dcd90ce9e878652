/*
 * Holds the preview rows and serves them to the list. Each row's flags choose its colour, its
 * conflict icon, its tool tip and its accessible description. recount keeps the conflict count in
 * step after each change of rows or flags. Reordering goes from mimeData, which writes this
 * model's address and the row numbers, through dropMimeData and draggedRows, to moveRowsBefore.
 * moveRowsBefore permutes the affected span, moves persistent indexes with their rows, and then
 * lets the renumber callback rename the span.
 */
#include "app/lists/preview_model.h"

#include "app/lists/list_colors.h"
#include "app/lists/status_icons.h"
#include "base/native_name.h"
#include "i18n/message_table.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

namespace zarnex {

PreviewModel::PreviewModel(QObject* parent)
    : RowListModel(ColumnCount, parent) {}

// The count is recomputed after endResetModel, so listeners of conflictCountChanged already see
// the new rows.
void PreviewModel::setRows(std::vector<PreviewRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    recount();
}

void PreviewModel::clear() {
    setRows({});
}

// The swap leaves the model empty without freeing any row here; the caller owns the returned rows.
std::vector<PreviewRow> PreviewModel::takeRows() {
    std::vector<PreviewRow> rows;
    beginResetModel();
    rows.swap(m_rows);
    endResetModel();
    recount();
    return rows;
}

// Rows are matched by place, folder and old name, and only the flags are copied. If a drag moved
// row 3 to place 0 after the copy was made, place 0's names differ and nothing is taken.
bool PreviewModel::takeFlags(const std::vector<PreviewRow>& checked) {
    if (checked.size() != m_rows.size())
        return false;
    for (size_t i = 0; i < checked.size(); ++i)
        if (checked[i].oldName != m_rows[i].oldName || checked[i].folder != m_rows[i].folder)
            return false;
    for (size_t i = 0; i < checked.size(); ++i)
        m_rows[i].flags = checked[i].flags;
    // With no rows, index(-1, …) would be invalid, so no signal is sent.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    recount();
    return true;
}

// Emits only when the number actually changes.
void PreviewModel::recount() {
    const int before = m_conflictCount;
    m_conflictCount = int(std::count_if(m_rows.begin(), m_rows.end(), [](const PreviewRow& row) {
        return (row.flags & kConflictFlags) != 0;
    }));
    if (m_conflictCount != before)
        emit conflictCountChanged(m_conflictCount);
}

int PreviewModel::countWith(quint16 mask) const {
    return int(std::count_if(m_rows.begin(), m_rows.end(),
                             [mask](const PreviewRow& row) { return (row.flags & mask) != 0; }));
}

// Only tool tips and accessible texts depend on these strings, so only those roles are refreshed,
// and only if some row carries a conflict or shot flag. An empty list never passes this test.
void PreviewModel::setConflictTexts(const ConflictTexts& texts) {
    m_conflictTexts = texts;
    if (m_conflictCount > 0 || countWith(kShotFlags) > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1),
                         {Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

// The order matches the Column enum: Folder, OldName, NewName.
QStringList PreviewModel::captionsFrom(const MessageTable& messages) {
    return {messages.text(Msg::ColumnFolder), messages.text(Msg::ColumnOldName),
            messages.text(Msg::ColumnNewName)};
}

// The signal tells only whether the callback went from empty to set or back. Replacing one set
// callback with another emits nothing.
void PreviewModel::setRenumber(Renumber renumber) {
    const bool was = isReorderable();
    m_renumber = std::move(renumber);
    if (was != isReorderable())
        emit reorderableChanged(isReorderable());
}

int PreviewModel::rowCount(const QModelIndex& parent) const {
    return rowsOf(parent, m_rows.size());
}

// The capture date wins over the media date, which wins over the change time. With none of these
// flags set, the change text is returned, but data() only calls this when one is set.
QString PreviewModel::shotText(quint16 flags) const {
    if (flags & quint16(RowFlag::ShotByCapture))
        return m_conflictTexts.shotByCapture;
    if (flags & quint16(RowFlag::ShotByMedia))
        return m_conflictTexts.shotByMedia;
    return m_conflictTexts.shotByChange;
}

// One line per conflict flag, in a fixed order. A flag whose text is still empty adds nothing, so
// before the texts are set the result is empty. Duplicate|Taken gives two lines.
QString PreviewModel::conflictText(quint16 flags) const {
    QStringList lines;
    const auto add = [&](RowFlag flag, const QString& text) {
        if ((flags & quint16(flag)) && !text.isEmpty())
            lines.append(text);
    };
    add(RowFlag::Duplicate, m_conflictTexts.duplicate);
    add(RowFlag::Taken, m_conflictTexts.taken);
    add(RowFlag::InvalidName, m_conflictTexts.invalidName);
    add(RowFlag::BecomesHidden, m_conflictTexts.becomesHidden);
    add(RowFlag::HiddenByValue, m_conflictTexts.hiddenByValue);
    return lines.join(QLatin1Char('\n'));
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const PreviewRow& row = m_rows[size_t(index.row())];
    const quint16 flags = row.flags;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Folder:
            return TextWithByteEscapes(row.folder);
        case OldName:
            // Bytes that are not UTF-8 as escapes, so a name converted to
            // UTF-8 shows its change ("caf\xE9" -> "café").
            return TextWithByteEscapes(row.oldName);
        case NewName:
            // A copy: the view keeps the last texts it drew, and a new name
            // kept there would hold the whole block of names it lies in, which
            // the next build would otherwise fill again.
            if (HoldsRawBytes(row.newName))
                return TextWithByteEscapes(row.newName);
            return QString(row.newName.constData(), row.newName.size());
        }
        return {};
    case Qt::ForegroundRole:
        if (index.column() == OldName)
            return CurrentLook().listOld;
        return row.noValue() ? CurrentLook().listNoValue : CurrentLook().listNew;
    case Qt::DecorationRole:
        if (index.column() == NewName && (flags & kConflictFlags))
            return ConflictIcon();
        return {};
    // For ShotByMedia|Taken the tip reads: the name, a blank line, the media text, a blank line,
    // the taken text.
    case Qt::ToolTipRole: {
        // A cut text is read here whole; a marked row also says why.
        QString whole = data(index, Qt::DisplayRole).toString();
        if (flags & kShotFlags)
            whole += QStringLiteral("\n\n") + shotText(flags);
        if (flags & kConflictFlags)
            return whole + QStringLiteral("\n\n") + conflictText(flags);
        return whole;
    }
    case Qt::AccessibleDescriptionRole:
        // The mark is only drawn: screen readers get its words.
        if (flags & kConflictFlags)
            return conflictText(flags);
        return {};
    case FlagsRole:
        return int(flags);
    }
    return {};
}

// The invalid index stands for the free space below the rows; it accepts drops so rows can be
// dragged to the end.
Qt::ItemFlags PreviewModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return isReorderable() ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags flags = RowListModel::flags(index);
    if (isReorderable())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

Qt::DropActions PreviewModel::supportedDragActions() const {
    return isReorderable() ? Qt::MoveAction : Qt::IgnoreAction;
}

Qt::DropActions PreviewModel::supportedDropActions() const {
    return isReorderable() ? Qt::MoveAction : Qt::IgnoreAction;
}

QStringList PreviewModel::mimeTypes() const {
    return {QString::fromLatin1(kRowsMimeType)};
}

// The dragged rows travel as this model's address and the row numbers, so
// rows of another list are never taken for ours.
QMimeData* PreviewModel::mimeData(const QModelIndexList& indexes) const {
    // The view passes one index per cell, so a row selected across three columns arrives three
    // times; sorting and unique reduce it to one entry. Indexes of other models are dropped.
    std::vector<int> rows;
    rows.reserve(size_t(indexes.size()));
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.model() == this)
            rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    QByteArray encoded;
    QDataStream out(&encoded, QIODevice::WriteOnly);
    // Layout: the address as quint64, the count as quint64, then each row as qint32, in ascending
    // order.
    out << quint64(reinterpret_cast<quintptr>(this)) << quint64(rows.size());
    for (const int row : rows)
        out << qint32(row);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kRowsMimeType), encoded);
    return data;
}

// Returns an empty list on any mismatch: another model's address, a count above the row count, a
// stream that runs short, or a row out of range.
std::vector<int> PreviewModel::draggedRows(const QMimeData* data) const {
    if (!data || !data->hasFormat(QString::fromLatin1(kRowsMimeType)))
        return {};
    QDataStream in(data->data(QString::fromLatin1(kRowsMimeType)));
    quint64 source = 0, count = 0;
    in >> source >> count;
    if (source != quint64(reinterpret_cast<quintptr>(this)) || count > m_rows.size())
        return {};
    std::vector<int> rows;
    rows.reserve(size_t(count));
    for (quint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 row = -1;
        in >> row;
        if (in.status() != QDataStream::Ok || row < 0 || size_t(row) >= m_rows.size())
            return {};
        rows.push_back(row);
    }
    return rows;
}

// Only the format is checked here; the content is checked when the drop happens.
bool PreviewModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                   const QModelIndex&) const {
    return isReorderable() && action == Qt::MoveAction && data &&
           data->hasFormat(QString::fromLatin1(kRowsMimeType));
}

bool PreviewModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                const QModelIndex& parent) {
    if (!isReorderable() || action != Qt::MoveAction)
        return false;
    // Dropped onto a row: the rows go before it; into the free space below: to the end.
    int before = parent.isValid() ? parent.row() : row;
    if (before < 0 || size_t(before) > m_rows.size())
        before = rowCount();
    return moveRowsBefore(draggedRows(data), before);
}

// Example with 8 rows, rows {5, 2}, before 1. Sorting gives {2, 5}; first = min(2, 1) = 1 and last
// = max(6, 1) = 6. The order is the moved rows 2 and 5, then the remaining rows 1, 3 and 4, so
// places 1 to 5 get old rows 2, 5, 1, 3, 4.
bool PreviewModel::moveRowsBefore(std::vector<int> rows, int before) {
    const size_t count = m_rows.size();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (!isReorderable() || rows.empty() || rows.front() < 0 || size_t(rows.back()) >= count ||
        before < 0 || size_t(before) > count)
        return false;

    // Only rows in [first, last) change places. Their new order as old row
    // numbers: the rows above the gap that stay, the moved rows in their
    // order, the rest.
    const size_t first = size_t(std::min(rows.front(), before));
    const size_t last = std::max(size_t(rows.back()) + 1, size_t(before));
    std::vector<char> moving(last - first, 0);
    for (const int row : rows)
        moving[size_t(row) - first] = 1;
    std::vector<size_t> order;
    order.reserve(last - first);
    for (size_t i = first; i < size_t(before); ++i)
        if (!moving[i - first])
            order.push_back(i);
    order.insert(order.end(), rows.begin(), rows.end());
    for (size_t i = size_t(before); i < last; ++i)
        if (!moving[i - first])
            order.push_back(i);
    // Moving row 3 before 3 or before 4 gives the order {3}, the identity, so it is reported as no
    // move.
    bool same = true;
    for (size_t i = 0; i < order.size() && same; ++i)
        same = order[i] == first + i;
    if (same)
        return false;

    // Sent before m_rows changes, so views and proxies can save their persistent indexes first.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<PreviewRow> moved;
    moved.reserve(order.size());
    for (const size_t old : order)
        moved.push_back(std::move(m_rows[old]));
    // The span is rebuilt in a temporary vector and moved back into place at first.
    std::move(moved.begin(), moved.end(), m_rows.begin() + std::ptrdiff_t(first));
    // The selection and the current row move with their rows.
    const QModelIndexList from = persistentIndexList();
    if (!from.isEmpty()) {
        // The inverse of order: old row to new row. In the example, old 2 goes to 1, old 5 to 2,
        // old 1 to 3, old 3 to 4 and old 4 to 5.
        std::vector<size_t> place(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            place[order[i] - first] = first + i;
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& index : from) {
            const size_t row = size_t(index.row());
            // Rows outside [first, last) keep their places.
            const size_t now = row >= first && row < last ? place[row - first] : row;
            to.append(this->index(int(now), index.column()));
        }
        changePersistentIndexList(from, to);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);

    // The callback is set, since isReorderable was checked on entry. It runs after layoutChanged,
    // so it renames rows already standing in their new places; dataChanged then repaints the span.
    m_renumber(m_rows, first, last);
    recount();
    emit dataChanged(index(int(first), 0), index(int(last) - 1, ColumnCount - 1));
    emit reordered();
    return true;
}

} // namespace zarnex
