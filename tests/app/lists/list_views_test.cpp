/*
 * Checks how SetUpPreviewList and SetUpResultList set up a QTableView for their models.
 * ExpectRowList holds the settings both lists share: whole-row selection, no editing, no sorting,
 * captions that can't be clicked, a stretched last section and a hidden, fixed-height row header.
 * The preview test also shows that dragging follows the model: it switches on and off with
 * setRenumber after setup.
 */
#include "app/lists/list_views.h"

#include "app/lists/preview_model.h"
#include "app/lists/result_model.h"
#include "list_support.h"
#include "support/temp_dir.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

void ExpectRowList(QTableView& view) {
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(view.isSortingEnabled());
    EXPECT_FALSE(view.horizontalHeader()->sectionsClickable());
    EXPECT_TRUE(view.horizontalHeader()->stretchLastSection());
    EXPECT_FALSE(view.verticalHeader()->isVisible());
    EXPECT_EQ(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST(ListViews, PreviewListTakesWholeRowsAndDragsOnlyWhenItCanRenumber) {
    test::TempDir dir;
    PreviewModel model;
    // The files are written b then a, but NumberingRows sorts by name ascending, so row 0 is
    // a.jpg.
    model.setRows(test::NumberingRows(
        {dir.write(QStringLiteral("b.jpg")), dir.write(QStringLiteral("a.jpg"))}));
    QTableView view;
    SetUpPreviewList(view, model);
    view.resize(1000, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    ExpectRowList(view);
    // The folder and old-name columns get fixed widths; the last column stretches over the rest of
    // the 1000-pixel view.
    EXPECT_EQ(view.horizontalHeader()->sectionSize(0), 200);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(1), 260);
    EXPECT_GE(view.horizontalHeader()->sectionSize(2), 300); // takes the rest
    // No renumber function yet, so the rows can't be dragged.
    EXPECT_EQ(view.dragDropMode(), QAbstractItemView::NoDragDrop);

    // A click on one cell selects its whole row; a click on a caption sorts nothing.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.visualRect(model.index(1, 2)).center());
    ASSERT_EQ(view.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view.selectionModel()->selectedRows().first().row(), 1);
    // Three indexes, one for each column of the single selected row.
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 3);
    QHeaderView* header = view.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    // Row 0 still holds a.jpg after the click on the old-name caption, so nothing was sorted.
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("a.jpg"));

    // Any renumber function, even one that does nothing, turns on internal moves; clearing it
    // turns dragging off again.
    model.setRenumber([](std::vector<PreviewRow>&, size_t, size_t) {});
    EXPECT_EQ(view.dragDropMode(), QAbstractItemView::InternalMove);
    EXPECT_TRUE(view.dragEnabled());
    EXPECT_EQ(view.defaultDropAction(), Qt::MoveAction);
    model.setRenumber({});
    EXPECT_EQ(view.dragDropMode(), QAbstractItemView::NoDragDrop);
}

TEST(ListViews, ResultListHidesItsFirstColumn) {
    ResultModel model;
    QTableView view;
    SetUpResultList(view, model);
    ExpectRowList(view);
    // The Spacer column is hidden, while the other three get fixed widths.
    EXPECT_TRUE(view.isColumnHidden(ResultModel::Spacer));
    EXPECT_EQ(view.horizontalHeader()->sectionSize(ResultModel::Folder), 160);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(ResultModel::OldName), 220);
    EXPECT_EQ(view.horizontalHeader()->sectionSize(ResultModel::NewName), 240);
    EXPECT_EQ(view.dragDropMode(), QAbstractItemView::NoDragDrop);
}

} // namespace
} // namespace zarnex
