/*
 * Sets table views up as the preview and result lists. SetUpRowList gives both the same look, the
 * same fixed row height and selection behaviour, and a handler that shows a row's mark on the
 * keyboard's current row. SetDraggable turns the view's internal-move drag and drop on or off; the
 * preview list follows its model's reorderableChanged signal with it. MessageDelegate cuts the
 * text of a message cell at its end.
 */
#include "app/lists/list_views.h"

#include "app/lists/list_colors.h"
#include "app/lists/preview_model.h"
#include "app/lists/result_model.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>

#include <functional>
#include <initializer_list>

namespace zarnex {
namespace {

// Shows the tool tip of the first visible cell in the current row that has an accessible
// description, placed under that cell. It hides any tool tip when the view lacks focus, when the
// index is invalid, or when no cell of the row has a description.
void ShowMarkOf(QTableView& view, const QModelIndex& current) {
    if (!view.hasFocus() || !current.isValid()) {
        QToolTip::hideText();
        return;
    }
    const QAbstractItemModel* model = current.model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex cell = model->index(current.row(), column);
        if (view.isColumnHidden(column) ||
            cell.data(Qt::AccessibleDescriptionRole).toString().isEmpty())
            continue;
        // visualRect is in viewport coordinates, so the point is mapped to global ones; with the
        // cell's rect passed, the tip closes once the mouse leaves that cell.
        const QRect place = view.visualRect(cell);
        QToolTip::showText(view.viewport()->mapToGlobal(place.bottomLeft()),
                           cell.data(Qt::ToolTipRole).toString(), view.viewport(), place);
        return;
    }
    QToolTip::hideText();
}

// The widths go to columns 0, 1, 2… in order. Columns beyond the list keep the default width, and
// the last column stretches over whatever a given width leaves.
void SetUpRowList(QTableView& view, QAbstractItemModel& model, std::initializer_list<int> widths) {
    // The model must be set first: setModel creates the selection model that the currentChanged
    // connection at the end uses.
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSortingEnabled(false);
    view.setShowGrid(false);
    view.setWordWrap(false);
    view.setCornerButtonEnabled(false);
    view.setTextElideMode(Qt::ElideMiddle);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Arrows move inside the list; Tab leaves it for the next control.
    view.setTabKeyNavigation(false);

    // The lists are light, whatever the window's colours are.
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, list_colors::kListBase);
    palette.setColor(QPalette::Text, list_colors::kPlain);
    palette.setColor(QPalette::Highlight, CurrentLook().listSelection);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    view.setPalette(palette);

    // Fixed, uniform heights: the view never measures a row.
    QHeaderView* rows = view.verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // One height for all rows, from the font plus 6 pixels of padding: a 16-pixel font gives
    // 22-pixel rows.
    rows->setDefaultSectionSize(view.fontMetrics().height() + 6);

    QHeaderView* columns = view.horizontalHeader();
    columns->setSectionsClickable(false);
    columns->setSortIndicatorShown(false);
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setStretchLastSection(true);
    int column = 0;
    for (const int width : widths)
        columns->resizeSection(column++, width);

    // A row with a mark tells its details when the keyboard moves onto it, as
    // it does when the mouse points at it.
    QObject::connect(view.selectionModel(), &QItemSelectionModel::currentChanged, &view,
                     [&view](const QModelIndex& current) { ShowMarkOf(view, current); });
}

// Drops must be enabled on both the view and its viewport. A drop then reaches the model's
// dropMimeData as a move.
void SetDraggable(QTableView& view, bool draggable) {
    view.setDragEnabled(draggable);
    view.setAcceptDrops(draggable);
    view.viewport()->setAcceptDrops(draggable);
    view.setDropIndicatorShown(draggable);
    // Without overwrite mode, a drop onto a row arrives as that row in the parent index, and
    // dropMimeData reads that as "before it".
    view.setDragDropOverwriteMode(false);
    view.setDefaultDropAction(Qt::MoveAction);
    view.setDragDropMode(draggable ? QAbstractItemView::InternalMove
                                   : QAbstractItemView::NoDragDrop);
}

// Names keep their start and extension when cut in the middle; a message
// reads from its start, so it is cut at its end.
class MessageDelegate : public QStyledItemDelegate {
public:
    using IsMessage = std::function<bool(const QModelIndex&)>;
    MessageDelegate(IsMessage isMessage, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_isMessage(std::move(isMessage)) {}

protected:
    // Runs for every cell the delegate draws, after the base class has filled the option. Only the
    // elide mode is changed.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_isMessage(index))
            option->textElideMode = Qt::ElideRight;
    }

private:
    IsMessage m_isMessage;
};

} // namespace

// Folder, old name and new name get 200, 260 and 300 pixels, and the new-name column stretches as
// the last one.
void SetUpPreviewList(QTableView& view, PreviewModel& model) {
    SetUpRowList(view, model, {200, 260, 300});
    // Sets the starting drag state from the model; later changes come through reorderableChanged,
    // connected below.
    SetDraggable(view, model.isReorderable());
    // A row without a value shows the message in place of its new name.
    view.setItemDelegateForColumn(PreviewModel::NewName,
                                  new MessageDelegate(
                                      [](const QModelIndex& index) {
                                          // FlagsRole carries the RowFlag bits as an int, so
                                          // NoValue is tested bit-wise.
                                          return (index.data(PreviewModel::FlagsRole).toInt() &
                                                  int(RowFlag::NoValue)) != 0;
                                      },
                                      &view));
    QObject::connect(&model, &PreviewModel::reorderableChanged, &view,
                     [&view](bool reorderable) { SetDraggable(view, reorderable); });
}

// The hidden Spacer column gets width 0. The Error column is last, so it stretches after 160, 220
// and 240 for folder, old name and new name.
void SetUpResultList(QTableView& view, ResultModel& model) {
    SetUpRowList(view, model, {0, 160, 220, 240});
    view.setColumnHidden(ResultModel::Spacer, true);
    // Every Error cell holds a message, so the predicate does not look at the index.
    view.setItemDelegateForColumn(
        ResultModel::Error, new MessageDelegate([](const QModelIndex&) { return true; }, &view));
}

} // namespace zarnex
