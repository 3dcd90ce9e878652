/*
 * Tests PreviewModel with rows built by the real Numbering preview over files in a temporary
 * folder. numbering() loads five files, a to e, with a renumber function that calls
 * RenumberPreview, which is what makes the rows draggable. dragged() packs every column of the
 * chosen rows into the model's own MIME data, which dropMimeData and canDropMimeData then take
 * back. The tests cover cell texts, colours, tool tips and icons driven by row flags. They also
 * cover flags taken from a checked copy, drag reordering with renumbering and selection, refused
 * drops, and a million-row list.
 */
#include "app/lists/preview_model.h"

#include "app/lists/list_colors.h"
#include "app/lists/list_views.h"
#include "app/lists/status_icons.h"
#include "list_support.h"
#include "support/temp_dir.h"

#include <QColor>
#include <QIcon>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zarnex {
namespace {

using test::Column;

// Reads the text colour that the model gives a cell, as a QColor.
QColor Foreground(const PreviewModel& model, int row, int column) {
    return model.data(model.index(row, column), Qt::ForegroundRole).value<QColor>();
}

struct PreviewModelFixture : ::testing::Test {
    test::TempDir dir;
    MessageTable messages = test::ListMessages();
    PreviewModel model;

    // Writes each name with the content "x" into the temp folder and returns the full paths.
    QStringList files(const QStringList& names) {
        QStringList paths;
        for (const QString& name : names)
            paths.append(dir.write(name, "x"));
        return paths;
    }

    // Five real files, numbered by name, renumbered by the engine after a drag.
    void numbering() {
        const QStringList paths =
            files({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                   QStringLiteral("d.jpg"), QStringLiteral("e.jpg")});
        model.setRows(test::NumberingRows(paths));
        model.setRenumber(
            [count = paths.size()](std::vector<PreviewRow>& rows, size_t first, size_t last) {
                RenumberPreview(rows, count, NumberOptions{}, first, last);
            });
    }

    std::unique_ptr<QMimeData> dragged(const std::vector<int>& rows) {
        QModelIndexList indexes;
        for (const int row : rows)
            for (int column = 0; column < PreviewModel::ColumnCount; ++column)
                indexes.append(model.index(row, column));
        // The caller owns the returned MIME data.
        return std::unique_ptr<QMimeData>(model.mimeData(indexes));
    }
};

TEST_F(PreviewModelFixture, ShowsRealRowsInTheirColumnsAndColours) {
    const std::vector<PreviewRow> rows =
        test::NumberingRows(files({QStringLiteral("b.jpg"), QStringLiteral("a & b.png")}));
    model.setCaptions(PreviewModel::captionsFrom(messages));
    // Names sort ascending, so "a & b.png" lands in row 0, ahead of b.jpg.
    model.setRows(rows);

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    for (int r = 0; r < 2; ++r) {
        const PreviewRow& row = rows[size_t(r)];
        EXPECT_EQ(model.index(r, PreviewModel::Folder).data().toString(), row.folder);
        EXPECT_EQ(model.index(r, PreviewModel::OldName).data().toString(), row.oldName);
        EXPECT_EQ(model.index(r, PreviewModel::NewName).data().toString(), row.newName);
        EXPECT_EQ(Foreground(model, r, PreviewModel::Folder), QColor(0x7D, 0xA8, 0x24));
        EXPECT_EQ(Foreground(model, r, PreviewModel::OldName), QColor(0xF0, 0x74, 0x2B));
        EXPECT_EQ(Foreground(model, r, PreviewModel::NewName), QColor(0x7D, 0xA8, 0x24));
        // The whole text of every cell, which the list may show cut.
        for (int c = 0; c < PreviewModel::ColumnCount; ++c)
            EXPECT_EQ(model.index(r, c).data(Qt::ToolTipRole).toString(),
                      model.index(r, c).data().toString());
        // Rows without flags carry no icon.
        EXPECT_FALSE(model.index(r, PreviewModel::NewName).data(Qt::DecorationRole).isValid());
        const Qt::ItemFlags flags = model.flags(model.index(r, 0));
        EXPECT_FALSE(flags & Qt::ItemIsEditable);
        EXPECT_FALSE(flags & Qt::ItemIsDragEnabled); // no renumber: the order is fixed
    }
    EXPECT_EQ(model.index(0, PreviewModel::OldName).data().toString(), QStringLiteral("a & b.png"));
    // Numbered as the first row: "_(1)" goes before the extension, and the ampersand is kept as it
    // is.
    EXPECT_EQ(model.index(0, PreviewModel::NewName).data().toString(),
              QStringLiteral("a & b_(1).png"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Folder"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Old name"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("New name"));
    // setData refuses the edit.
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("edited")));
}

TEST_F(PreviewModelFixture, MarksComeFromTheFlagsNeverFromTheText) {
    const QString folder = dir.path() + u'/';
    // Row 1's name holds the Dating marker text but its builder found a date.
    std::vector<PreviewRow> rows = {
        {folder, QStringLiteral("a.jpg"), messages.text(0)},
        {folder, QStringLiteral("no date.jpg"), QStringLiteral("2024 no date.jpg")},
        {folder, QStringLiteral("c.jpg"), QStringLiteral("x.jpg")},
        {folder, QStringLiteral("d.jpg"), QStringLiteral("x.jpg")},
        {folder, QStringLiteral("e.jpg"), QStringLiteral(".e.jpg")},
        {folder, QStringLiteral("f.jpg"), QStringLiteral("..f.jpg")},
        {folder, QStringLiteral("g.jpg"), QStringLiteral("g_(7).jpg")},
    };
    // Row 0 gets NoValue, rows 2 to 5 carry the conflict flags, and rows 4 and 6 carry the source
    // of their time.
    rows[0].set(RowFlag::NoValue);
    rows[4].set(RowFlag::ShotByCapture);
    rows[6].set(RowFlag::ShotByMedia);
    rows[2].set(RowFlag::Duplicate);
    rows[2].set(RowFlag::Taken);
    rows[3].set(RowFlag::Duplicate);
    rows[4].set(RowFlag::BecomesHidden);
    rows[5].set(RowFlag::BecomesHidden);
    rows[5].set(RowFlag::HiddenByValue);
    // Counts the signal: once for setRows here and once more for clear at the end.
    QSignalSpy counts(&model, &PreviewModel::conflictCountChanged);
    // Eight texts, one for each reason; the tool tips below show which flag picks which text.
    model.setConflictTexts({QStringLiteral("Another file gets this name."),
                            QStringLiteral("A file of this name exists."),
                            QStringLiteral("Invalid."), QStringLiteral("The file becomes hidden."),
                            QStringLiteral("Not renamed: the dot comes from the file."),
                            QStringLiteral("By capture date."), QStringLiteral("By media date."),
                            QStringLiteral("By change time.")});
    model.setRows(rows);

    const QColor red(0xFF, 0, 0), green(0x7D, 0xA8, 0x24), orange(0xF0, 0x74, 0x2B);
    // NoValue turns the folder and new-name cells red, while the old name stays orange.
    EXPECT_EQ(Foreground(model, 0, PreviewModel::Folder), red);
    EXPECT_EQ(Foreground(model, 0, PreviewModel::OldName), orange);
    EXPECT_EQ(Foreground(model, 0, PreviewModel::NewName), red);
    // Row 1 has no flags, so it stays green whatever its new name says.
    EXPECT_EQ(Foreground(model, 1, PreviewModel::Folder), green);
    EXPECT_EQ(Foreground(model, 1, PreviewModel::NewName), green);

    // Four conflict rows, 2 to 5. Row 2 counts once despite two conflict flags, and row 6, with
    // only a date-source flag, does not count.
    EXPECT_EQ(model.conflictCount(), 4);
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts.at(0).at(0).toInt(), 4);
    // The cell text, a blank line, then one line for each conflict flag, Duplicate's before
    // Taken's.
    EXPECT_EQ(model.index(2, PreviewModel::Folder).data(Qt::ToolTipRole).toString(),
              folder + QStringLiteral("\n\nAnother file gets this name.\nA file of this name "
                                      "exists."));
    // The date-source note gets its own paragraph, ahead of the conflict lines.
    EXPECT_EQ(model.index(4, PreviewModel::NewName).data(Qt::ToolTipRole).toString(),
              QStringLiteral(".e.jpg\n\nBy capture date.\n\nThe file becomes hidden."));
    // HiddenByValue adds its line after BecomesHidden's in the same paragraph.
    EXPECT_EQ(model.index(5, PreviewModel::NewName).data(Qt::ToolTipRole).toString(),
              QStringLiteral("..f.jpg\n\nThe file becomes hidden.\nNot renamed: the dot comes "
                             "from the file."));
    // Numbering by capture date: the tool tip says where the time came from.
    EXPECT_EQ(model.index(6, PreviewModel::NewName).data(Qt::ToolTipRole).toString(),
              QStringLiteral("g_(7).jpg\n\nBy media date."));
    // NoValue adds no line, so the tool tip is only the cell text.
    EXPECT_EQ(model.index(0, PreviewModel::NewName).data(Qt::ToolTipRole).toString(),
              messages.text(0));
    // Rows 0 and 1 have no icon; rows 2 to 5 show ConflictIcon on the new name, compared by cache
    // key, and never on the old name.
    for (int r = 0; r < 6; ++r) {
        const bool conflict = r >= 2;
        const QVariant icon = model.index(r, PreviewModel::NewName).data(Qt::DecorationRole);
        EXPECT_EQ(icon.isValid(), conflict) << r;
        if (conflict) {
            EXPECT_EQ(icon.value<QIcon>().cacheKey(), ConflictIcon().cacheKey());
        }
        EXPECT_FALSE(model.index(r, PreviewModel::OldName).data(Qt::DecorationRole).isValid());
    }

    // clear empties the rows and sends the count signal a second time, for the drop to zero.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.conflictCount(), 0);
    EXPECT_EQ(counts.size(), 2);
}

// takeFlags applies flags from a copy checked elsewhere, but refuses them when the rows were moved
// after the copy was made.
TEST_F(PreviewModelFixture, FlagsOfACheckedCopyAreTakenUnlessADragCameBetween) {
    numbering();
    std::vector<PreviewRow> checked = model.rows(); // checked on a worker meanwhile
    checked[1].set(RowFlag::Taken);
    ASSERT_TRUE(model.takeFlags(checked));
    EXPECT_EQ(model.conflictCount(), 1);
    // FlagsRole gives the raw flag bits as an int.
    EXPECT_EQ(model.index(1, 0).data(PreviewModel::FlagsRole).toInt(), int(RowFlag::Taken));

    checked = model.rows();
    checked[4].set(RowFlag::Duplicate);
    ASSERT_TRUE(model.moveRowsBefore({4}, 0));
    EXPECT_FALSE(model.takeFlags(checked));
    // e is now row 0, and the refused copy's Duplicate mark on e was not applied.
    EXPECT_EQ(model.index(0, 0).data(PreviewModel::FlagsRole).toInt(), 0);
}

// Each case drops the picked rows before the row "before" and checks the new order, the numbers 1
// to 5 that follow it, and a single reordered signal.
TEST_F(PreviewModelFixture, DraggedRowsKeepTheirOrderAndAreRenumbered) {
    struct Case {
        std::vector<int> rows;
        int before;
        QStringList order;
    };
    const Case cases[] = {
        {{4}, 0, {"e", "a", "b", "c", "d"}},    // the last row to the top
        {{1, 3}, 0, {"b", "d", "a", "c", "e"}}, // two rows apart keep their order
        {{3, 1}, 5, {"a", "c", "e", "b", "d"}}, // in any order of picking, to the end
        {{0, 1}, 3, {"c", "a", "b", "d", "e"}}, // down, before the row it was dropped on
        {{2}, -1, {"a", "b", "d", "e", "c"}},   // into the free space below the rows
    };
    for (const Case& c : cases) {
        // Fresh rows for each case, since the previous drop reordered them.
        numbering();
        QSignalSpy reordered(&model, &PreviewModel::reordered);
        const auto mime = dragged(c.rows);
        ASSERT_TRUE(model.canDropMimeData(mime.get(), Qt::MoveAction, c.before, 0, {}));
        ASSERT_TRUE(model.dropMimeData(mime.get(), Qt::MoveAction, c.before, 0, {}));
        QStringList oldNames, newNames;
        for (int r = 0; r < 5; ++r) {
            oldNames.append(c.order[r] + QStringLiteral(".jpg"));
            // Each name in its new place takes that place's number, for example e_(1) at the top
            // in the first case.
            newNames.append(c.order[r] + QStringLiteral("_(%1).jpg").arg(r + 1));
        }
        EXPECT_EQ(Column(model.rows(), &PreviewRow::oldName), oldNames);
        EXPECT_EQ(Column(model.rows(), &PreviewRow::newName), newNames);
        EXPECT_EQ(reordered.size(), 1);
    }
}

TEST_F(PreviewModelFixture, DropsThatMoveNothingOrComeFromElsewhereAreRefused) {
    numbering();
    const QStringList before = Column(model.rows(), &PreviewRow::newName);
    // Dropping row 1 before itself or before the next row leaves the order as it is, so both drops
    // are refused.
    EXPECT_FALSE(model.dropMimeData(dragged({1}).get(), Qt::MoveAction, 1, 0, {}));
    EXPECT_FALSE(model.dropMimeData(dragged({1}).get(), Qt::MoveAction, 2, 0, {}));
    // Only moves are accepted, never copies.
    EXPECT_FALSE(model.dropMimeData(dragged({1}).get(), Qt::CopyAction, 0, 0, {}));

    // other has the same rows and a renumber function, yet refuses data dragged from model, so a
    // drop must come from the same model.
    PreviewModel other;
    other.setRows(model.rows());
    other.setRenumber([](std::vector<PreviewRow>&, size_t, size_t) {});
    QMimeData foreign;
    foreign.setData(QString::fromLatin1(PreviewModel::kRowsMimeType),
                    dragged({4})->data(QString::fromLatin1(PreviewModel::kRowsMimeType)));
    EXPECT_FALSE(other.dropMimeData(&foreign, Qt::MoveAction, 0, 0, {}));
    QMimeData garbage;
    // Data of the right type that doesn't decode is refused.
    garbage.setData(QString::fromLatin1(PreviewModel::kRowsMimeType), "\x01\x02");
    EXPECT_FALSE(model.dropMimeData(&garbage, Qt::MoveAction, 0, 0, {}));
    // None of the refused drops changed the rows.
    EXPECT_EQ(Column(model.rows(), &PreviewRow::newName), before);

    // Without a renumber function the model refuses drops, and its rows can't be dragged.
    model.setRenumber({});
    EXPECT_FALSE(model.canDropMimeData(dragged({4}).get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_FALSE(model.dropMimeData(dragged({4}).get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
}

TEST_F(PreviewModelFixture, TheSelectionOfAViewFollowsTheDraggedRows) {
    numbering();
    QTableView view;
    SetUpPreviewList(view, model);
    view.resize(900, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // The user picks rows d and b with the mouse and drags them onto row a.
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        const QRect cell = view.visualRect(model.index(row, PreviewModel::OldName));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    click(3, Qt::NoModifier);
    click(1, Qt::ControlModifier);
    ASSERT_EQ(view.selectionModel()->selectedRows().size(), 2);
    // The selection lists d before b; the drop puts them in list order, b then d, at the top.
    const std::unique_ptr<QMimeData> mime(model.mimeData(view.selectionModel()->selectedIndexes()));
    ASSERT_TRUE(model.dropMimeData(mime.get(), Qt::MoveAction, 0, 0, {}));

    EXPECT_EQ(Column(model.rows(), &PreviewRow::newName),
              (QStringList{"b_(1).jpg", "d_(2).jpg", "a_(3).jpg", "c_(4).jpg", "e_(5).jpg"}));
    QList<int> selected;
    for (const QModelIndex& index : view.selectionModel()->selectedRows())
        selected.append(index.row());
    std::sort(selected.begin(), selected.end());
    // The two moved rows now sit at 0 and 1, and both are still selected.
    EXPECT_EQ(selected, (QList<int>{0, 1}));
    EXPECT_EQ(view.currentIndex().row(), 0); // the row clicked last, b
}

TEST_F(PreviewModelFixture, AMillionRowsFillOneViewAndReorder) {
    constexpr int kRows = 1'000'000;
    QStringList paths;
    paths.reserve(kRows);
    const QString folder = dir.path() + QStringLiteral("/photos/");
    for (int i = 0; i < kRows; ++i)
        paths.append(folder + QStringLiteral("img%1.jpg").arg(i, 7, 10, QLatin1Char('0')));
    model.setRows(test::NumberingRows(paths)); // the names need no file facts
    model.setRenumber([](std::vector<PreviewRow>& rows, size_t first, size_t last) {
        // The count is the row total, one million.
        RenumberPreview(rows, qint64(rows.size()), NumberOptions{}, first, last);
    });
    ASSERT_EQ(model.rowCount(), kRows);
    EXPECT_EQ(model.index(kRows - 1, PreviewModel::NewName).data().toString(),
              QStringLiteral("img0999999_(1000000).jpg"));

    QTableView view;
    SetUpPreviewList(view, model);
    view.resize(900, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.scrollToBottom();
    QCoreApplication::processEvents();
    // The last visible row lies within 40 of the end, so the view scrolled over the whole million.
    EXPECT_EQ(view.rowAt(view.viewport()->height() - 2) >= kRows - 40, true);

    // After moving the last row to the top, the numbers come back zero-padded to seven digits, the
    // width of 1000000: the old last row is now 1 and the old first is 2.
    ASSERT_TRUE(model.moveRowsBefore({kRows - 1}, 0));
    EXPECT_EQ(model.index(0, PreviewModel::NewName).data().toString(),
              QStringLiteral("img0999999_(0000001).jpg"));
    EXPECT_EQ(model.index(1, PreviewModel::NewName).data().toString(),
              QStringLiteral("img0000000_(0000002).jpg"));
}

} // namespace
} // namespace zarnex
