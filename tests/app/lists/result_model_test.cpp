/*
 * Checks ResultModel, the table model for the rows of a rename run, against rows made by a real
 * RenameRun in a temporary folder. The fixture writes the files and runs four renames, and each
 * test hands the resulting rows to the model. The first test reads every cell's text, foreground
 * colour, picture, StatusRole value and flags, then the header captions set through setCaptions.
 * The second test checks that setRows puts failed rows first and that clear empties the model.
 */
#include "app/lists/result_model.h"

#include "app/lists/status_icons.h"
#include "list_support.h"
#include "support/temp_dir.h"

#include <QColor>
#include <QIcon>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

// Each test gets a fresh temporary folder, the list message table and an empty model.
struct ResultModelFixture : ::testing::Test {
    test::TempDir dir;
    MessageTable messages = test::ListMessages();
    ResultModel model;

    // A real run with two renames, a missing file and a taken name not overwritten.
    RunResult run() {
        // gone.txt is never written, so its rename fails as a missing file.
        dir.write(QStringLiteral("one.txt"), "1");
        dir.write(QStringLiteral("two.txt"), "2");
        dir.write(QStringLiteral("keep.txt"), "k");
        // taken.txt already exists, so renaming keep.txt onto it asks the ScriptedAsker, whose
        // SkipThis answer leaves that row failed; one.txt and two.txt succeed.
        dir.write(QStringLiteral("taken.txt"), "t");
        // The folder of each item carries the trailing slash, so names are appended to it
        // directly.
        const QString f = dir.path() + u'/';
        test::ScriptedAsker asker(OverwriteAnswer::SkipThis);
        // The flag stays false, so the run goes through all four items.
        CancelFlag cancel{false};
        return RenameRun({{f, QStringLiteral("one.txt"), QStringLiteral("1.txt")},
                          {f, QStringLiteral("gone.txt"), QStringLiteral("g.txt")},
                          {f, QStringLiteral("two.txt"), QStringLiteral("2.txt")},
                          {f, QStringLiteral("keep.txt"), QStringLiteral("taken.txt")}},
                         {}, messages, asker, cancel);
    }
};

TEST_F(ResultModelFixture, ShowsARealRunWithStatusColoursAndPictures) {
    const RunResult result = run();
    ASSERT_EQ(result.rows.size(), 4u);
    // Without captions from the message table, the header check at the end would find no texts.
    model.setCaptions(ResultModel::captionsFrom(messages));
    model.setRows(result.rows);

    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 5);
    // NewName is green for a renamed row and orange otherwise; the other text columns are always
    // grey.
    const QColor grey(0x32, 0x32, 0x32), green(0x7D, 0xA8, 0x24), orange(0xF0, 0x74, 0x2B);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const ResultRow& row = result.rows[size_t(r)];
        const bool renamed = row.status == RowStatus::Renamed;
        const auto cell = [&](int column, int role = Qt::DisplayRole) {
            return model.index(r, column).data(role);
        };
        // The Spacer column carries no text.
        EXPECT_EQ(cell(ResultModel::Spacer).toString(), QString());
        EXPECT_EQ(cell(ResultModel::Folder).toString(), row.folder);
        EXPECT_EQ(cell(ResultModel::OldName).toString(), row.oldName);
        EXPECT_EQ(cell(ResultModel::NewName).toString(), row.newName);
        EXPECT_EQ(cell(ResultModel::Error).toString(), row.errorText);
        EXPECT_EQ(cell(ResultModel::NewName, Qt::ForegroundRole).value<QColor>(),
                  renamed ? green : orange);
        for (const int column : {ResultModel::Folder, ResultModel::OldName, ResultModel::Error})
            EXPECT_EQ(cell(column, Qt::ForegroundRole).value<QColor>(), grey);
        // QIcon has no equality, so the cache keys are compared; this needs RenamedIcon and
        // FailedIcon to hand back the same icon on each call.
        EXPECT_EQ(cell(ResultModel::NewName, Qt::DecorationRole).value<QIcon>().cacheKey(),
                  (renamed ? RenamedIcon() : FailedIcon()).cacheKey());
        // Only the NewName column carries a picture.
        EXPECT_FALSE(cell(ResultModel::OldName, Qt::DecorationRole).isValid());
        // StatusRole yields the row's RowStatus as an int, read here on the Folder column.
        EXPECT_EQ(cell(ResultModel::Folder, ResultModel::StatusRole).toInt(), int(row.status));
        // Column 1 is Folder; no cell of the model is editable.
        EXPECT_FALSE(model.flags(model.index(r, 1)) & Qt::ItemIsEditable);
    }
    // Row 0 is gone.txt and row 1 keep.txt, so their error texts come from the message table by
    // number.
    EXPECT_EQ(model.index(0, ResultModel::Error).data().toString(), messages.text(23));
    EXPECT_EQ(model.index(1, ResultModel::Error).data(Qt::ToolTipRole).toString(),
              messages.text(26));
    // The two status pictures must differ and render at 16 pixels.
    EXPECT_NE(RenamedIcon().cacheKey(), FailedIcon().cacheKey());
    EXPECT_FALSE(RenamedIcon().pixmap(16).isNull());

    const QStringList captions = {QString(), QStringLiteral("Folder"), QStringLiteral("Old name"),
                                  QStringLiteral("New name"), QStringLiteral("Error")};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), captions[c]);
}

TEST_F(ResultModelFixture, FailuresStandOnTopInTheirOrder) {
    const RunResult result = run();
    // The rows as a run would meet them, failures among successes.
    std::vector<ResultRow> mixed;
    // The expected order implies that result.rows holds gone, keep, one, two with the failures
    // first; the loop then builds one, gone, two, keep.
    for (size_t i = 0; i < 2; ++i) {
        mixed.push_back(result.rows[2 + i]);
        mixed.push_back(result.rows[i]);
    }
    // setRows must lift the two failures above the successes while keeping each group's own order.
    model.setRows(mixed);
    QStringList oldNames;
    for (int r = 0; r < model.rowCount(); ++r)
        oldNames.append(model.index(r, ResultModel::OldName).data().toString());
    EXPECT_EQ(oldNames, (QStringList{"gone.txt", "keep.txt", "one.txt", "two.txt"}));

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
} // namespace zarnex
