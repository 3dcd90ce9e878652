#include "app/lists/result_model.h"

#include "app/lists/list_colors.h"
#include "app/lists/status_icons.h"
#include "i18n/message_table.h"

#include <algorithm>

namespace zarnex {

ResultModel::ResultModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_captions(ColumnCount) {}

void ResultModel::setRows(std::vector<ResultRow> rows) {
    std::stable_partition(rows.begin(), rows.end(),
                          [](const ResultRow& row) { return row.status != RowStatus::Renamed; });
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ResultModel::clear() {
    setRows({});
}

void ResultModel::setColumnCaptions(const QStringList& captions) {
    m_captions = QStringList{QString()} + captions;
    while (m_captions.size() < ColumnCount)
        m_captions.append(QString());
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QStringList ResultModel::captionsFrom(const MessageTable& messages) {
    return {messages.text(74), messages.text(75), messages.text(76), messages.text(77)};
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const ResultRow& row = m_rows[size_t(index.row())];
    const bool renamed = row.status == RowStatus::Renamed;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Folder:
            return row.folder;
        case OldName:
            return row.oldName;
        case NewName:
            return row.newName;
        case Error:
            return row.errorText;
        }
        return {};
    case Qt::ForegroundRole:
        if (index.column() == NewName)
            return renamed ? list_colors::kNewName : list_colors::kOldName;
        return list_colors::kPlain;
    case Qt::DecorationRole:
        if (index.column() == NewName)
            return renamed ? RenamedIcon() : FailedIcon();
        return {};
    case Qt::ToolTipRole:
        // The error column is the last and often cut off.
        if (!row.errorText.isEmpty())
            return row.errorText;
        return {};
    case StatusRole:
        return int(row.status);
    }
    return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return m_captions.value(section);
    return {};
}

Qt::ItemFlags ResultModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

} // namespace zarnex
