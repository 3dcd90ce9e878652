/*
 * Holds a run's result rows, with failed rows first, and serves their texts. The new-name column
 * adds the row's colour, its tick or cross icon, and spoken status words. Tool tips repeat the
 * display text, and StatusRole exposes the raw status.
 */
#include "app/lists/result_model.h"

#include "app/lists/list_colors.h"
#include "app/lists/status_icons.h"
#include "base/native_name.h"
#include "i18n/message_table.h"

#include <algorithm>

namespace zarnex {

ResultModel::ResultModel(QObject* parent)
    : RowListModel(ColumnCount, parent) {}

// The check is linear and moves nothing when the rows are already split. stable_partition keeps
// each group's order: [Renamed a, Failed b, Renamed c, Failed d] becomes [b, d, a, c].
void ResultModel::setRows(std::vector<ResultRow> rows) {
    const auto failed = [](const ResultRow& row) { return row.status == RowStatus::Failed; };
    // The run gives failures first already; sorting anew would cost a copy of every row.
    if (!std::is_partitioned(rows.begin(), rows.end(), failed))
        std::stable_partition(rows.begin(), rows.end(), failed);
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ResultModel::clear() {
    setRows({});
}

QStringList ResultModel::captionsFrom(const MessageTable& messages) {
    return {QString(), messages.text(Msg::ColumnFolder), messages.text(Msg::ColumnOldName),
            messages.text(Msg::ColumnNewName), messages.text(Msg::ColumnError)};
}

// No signal is sent; the new words are used from the next data() call on.
void ResultModel::setStatusTexts(const QString& renamed, const QString& notRenamed) {
    m_renamedText = renamed;
    m_notRenamedText = notRenamed;
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return rowsOf(parent, m_rows.size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const ResultRow& row = m_rows[size_t(index.row())];
    // Every status other than Failed counts as renamed here.
    const bool renamed = row.status != RowStatus::Failed; // or unchanged
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Folder:
            return TextWithByteEscapes(row.folder);
        case OldName:
            return TextWithByteEscapes(row.oldName);
        case NewName:
            return TextWithByteEscapes(row.newName);
        case Error:
            return row.errorText;
        }
        return {};
    case Qt::ForegroundRole:
        // Only the new-name column is coloured by status; the other columns use the plain colour.
        if (index.column() == NewName)
            return renamed ? CurrentLook().listNew : CurrentLook().listOld;
        return CurrentLook().listPlain;
    case Qt::DecorationRole:
        if (index.column() == NewName)
            return renamed ? RenamedIcon() : FailedIcon();
        return {};
    case Qt::AccessibleDescriptionRole:
        // The tick and the cross are only drawn: screen readers get words.
        if (index.column() == NewName)
            return renamed ? m_renamedText : m_notRenamedText;
        return {};
    // For the Spacer column this is empty, as its display text is.
    case Qt::ToolTipRole:
        // A cut text is read here whole.
        return data(index, Qt::DisplayRole);
    // The status is given as a plain int, so a caller can read it without the enum type.
    case StatusRole:
        return int(row.status);
    }
    return {};
}

} // namespace zarnex
