#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace zarnex {

// What the preview and result lists share: a fixed set of columns whose
// captions are set from outside (they come from the messages) and read-only
// rows without children.
class RowListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RowListModel(int columns, QObject* parent);

    // Captions in column order; missing ones stay empty.
    void setCaptions(const QStringList& captions);

    int columnCount(const QModelIndex& parent = {}) const override;
    // The accessible name of the columns without a caption.
    void setBlankCaptionName(const QString& name) { m_blankCaptionName = name; }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // Row count of a flat list of `size` rows.
    static int rowsOf(const QModelIndex& parent, size_t size) {
        return parent.isValid() ? 0 : int(size);
    }

private:
    int m_columns;
    QStringList m_captions;
    QString m_blankCaptionName;
};

} // namespace zarnex
