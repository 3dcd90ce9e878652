#pragma once

#include "run/rows.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace zarnex {

class MessageTable;

// The result list of a run: an empty first column kept hidden, folder, old
// name, new name with the status picture, error text. Files that were not
// renamed stand on top in the order they were met, renamed files after them.
class ResultModel : public QAbstractTableModel {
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

    // Captions of the four visible columns, in column order.
    void setColumnCaptions(const QStringList& captions);
    static QStringList captionsFrom(const MessageTable& messages);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<ResultRow> m_rows;
    QStringList m_captions;
};

} // namespace zarnex
