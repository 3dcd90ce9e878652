#pragma once

#include "app/lists/conflict_texts.h"
#include "app/lists/row_list_model.h"
#include "run/rows.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace zarnex {

class MessageTable;

// The preview list of page 3 over the engine's rows: folder, old name, new
// name, coloured and marked by the rows' flags. Read-only; filled in one
// reset; holds nothing per row but the row, so a million rows cost memory
// only. With a renumber callback (Numbering) rows can be dragged into another
// order.
class PreviewModel : public RowListModel {
    Q_OBJECT
public:
    enum Column { Folder = 0, OldName = 1, NewName = 2, ColumnCount = 3 };
    // The row's RowFlag bits, as an int.
    static constexpr int FlagsRole = Qt::UserRole + 1;
    static constexpr const char* kRowsMimeType = "application/x-zarnex-preview-rows";

    // Gives the rows in [first, last) the new names of their places after a
    // reorder; the rows outside kept their places.
    using Renumber = std::function<void(std::vector<PreviewRow>& rows, size_t first, size_t last)>;

    explicit PreviewModel(QObject* parent = nullptr);

    void setRows(std::vector<PreviewRow> rows);
    void clear();
    // Empties the list and hands its rows over (to be let go on a worker:
    // a hundred thousand rows take milliseconds to free).
    std::vector<PreviewRow> takeRows();
    const std::vector<PreviewRow>& rows() const { return m_rows; }
    // Takes the flags of a checked copy of the rows (the check of the plan
    // ran on a worker). False, and nothing changed, when the copy's rows no
    // longer stand in the list's order (a drag came in between).
    bool takeFlags(const std::vector<PreviewRow>& checked);

    // Rows with a conflict flag (for the count above the list).
    int conflictCount() const { return m_conflictCount; }
    // Rows carrying any of the flags in mask.
    int countWith(quint16 mask) const;
    void setConflictTexts(const ConflictTexts& texts);

    // The captions the messages give the preview columns.
    static QStringList captionsFrom(const MessageTable& messages);

    // An empty callback fixes the order (Dating, Tagging, Individual).
    void setRenumber(Renumber renumber);
    bool isReorderable() const { return bool(m_renumber); }
    // Moves the given rows, keeping their order, to stand before row `before`
    // (rowCount() for the end), then renumbers. False when nothing moved. The
    // work covers the rows between the first moved place and the last, so a
    // short drag in a long list stays short.
    bool moveRowsBefore(std::vector<int> rows, int before);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    void conflictCountChanged(int count);
    void reorderableChanged(bool reorderable);
    // Rows were dragged into another order and renumbered.
    void reordered();

private:
    QString conflictText(quint16 flags) const;
    QString shotText(quint16 flags) const; // where a row's time came from
    void recount();
    std::vector<int> draggedRows(const QMimeData* data) const;

    std::vector<PreviewRow> m_rows;
    int m_conflictCount = 0;
    ConflictTexts m_conflictTexts;
    Renumber m_renumber;
};

} // namespace zarnex
