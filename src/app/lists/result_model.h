#pragma once

#include "app/lists/row_list_model.h"
#include "run/rows.h"

#include <QStringList>

#include <vector>

namespace zarnex {

class MessageTable;

// The result list of a run: an empty first column kept hidden, folder, old
// name, new name with the status picture, error text. Files that were not
// renamed stand on top in the order they were met, renamed files after them.
class ResultModel : public RowListModel {
    Q_OBJECT
public:
    enum Column { Spacer = 0, Folder = 1, OldName = 2, NewName = 3, Error = 4, ColumnCount = 5 };
    // The row's RowStatus, as an int.
    static constexpr int StatusRole = Qt::UserRole + 1;

    explicit ResultModel(QObject* parent = nullptr);

    // One reset; failures are put first, each group keeping its order.
    void setRows(std::vector<ResultRow> rows);
    void clear();
    const std::vector<ResultRow>& rows() const { return m_rows; }

    // The captions the messages give the columns; the hidden one has none.
    static QStringList captionsFrom(const MessageTable& messages);
    // What screen readers say of a row's tick and cross.
    void setStatusTexts(const QString& renamed, const QString& notRenamed);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<ResultRow> m_rows;
    QString m_renamedText, m_notRenamedText;
};

} // namespace zarnex
