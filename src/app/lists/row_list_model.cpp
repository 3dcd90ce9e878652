#include "app/lists/row_list_model.h"

namespace zarnex {

RowListModel::RowListModel(int columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(columns) {}

void RowListModel::setCaptions(const QStringList& captions) {
    m_captions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

int RowListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns)
        return m_captions.value(section);
    return {};
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

} // namespace zarnex
