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
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return {};
    if (role == Qt::DisplayRole)
        return m_captions.value(section);
    // A column without a caption (one the view hides) is still named for
    // screen readers, which list every column of the model.
    if (role == Qt::AccessibleTextRole && m_captions.value(section).isEmpty())
        return m_blankCaptionName;
    return {};
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

} // namespace zarnex
