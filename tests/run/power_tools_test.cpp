/*
 * Drives RenamePipeline end to end on real files in a TempDir, plus the Presets store that keeps
 * mode options on disk. Each pipeline test calls listSelection to choose the files, buildPreview
 * to get rows, often checkPlan to set their flags, and then run with a ScriptedAsker. It checks
 * which content ended under which name. The tests cover unique numbering of equal names, natural
 * against character order, refusal of a bad replace pattern only when that pattern is used, and
 * the save, load, rename and remove rules of presets.
 */
#include "run/pipeline.h"
#include "run/presets.h"

#include "run_support.h"
#include "support/temp_dir.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

using test::TempDir;

// Collects newName in row order, so a whole preview can be compared with one expected list.
QStringList NewNames(const std::vector<PreviewRow>& rows) {
    QStringList names;
    for (const PreviewRow& row : rows)
        names << row.newName;
    return names;
}

// Returns "(gone)" for a file that cannot be opened, so a missing file shows up as a plain
// mismatch in the comparison.
QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(gone)");
}

// Three files that become one name, beside a file outside the run that
// already holds the second name: the rows get the next free numbers, the
// preview shows them and the run gives them without a question.
TEST(MakeNamesUnique, EqualNamesGetTheNextFreeNumber) {
    TempDir dir, outside;
    // Each file holds its own old name as content, so Read later shows which original ended under
    // each new name.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.png"})
        dir.write(QString::fromLatin1(name), name);
    // This file is in the same folder but is never passed to listSelection, so it stays outside
    // the run.
    dir.write(QStringLiteral("holiday (2).jpg"), "held");
    const MessageTable messages = test::RunMessages();
    RenamePipeline pipeline(RenameMode::Individual);
    Job job(messages);
    // The held name is not part of the run: only the four files are ticked.
    ASSERT_EQ(
        pipeline
            .listSelection({dir.path(QStringLiteral("a.jpg")), dir.path(QStringLiteral("b.jpg")),
                            dir.path(QStringLiteral("c.jpg")), dir.path(QStringLiteral("d.png"))},
                           job)
            .fileCount,
        4);
    IndividualOptions options;
    options.newFilename = QStringLiteral("holiday");
    // Without makeUnique the three JPEGs share holiday.jpg, and the PNG differs only by its
    // extension.
    std::vector<PreviewRow> rows = pipeline.buildPreview(options, job).rows;
    EXPECT_EQ(NewNames(rows),
              (QStringList{QStringLiteral("holiday.jpg"), QStringLiteral("holiday.jpg"),
                           QStringLiteral("holiday.jpg"), QStringLiteral("holiday.png")}));

    // Worked example: a keeps holiday.jpg. The next number, (2), is taken on disk by the file
    // outside the run, so b gets (3) and c gets (4). The PNG is not counted with them because its
    // extension differs.
    options.makeUnique = true;
    rows = pipeline.buildPreview(options, job).rows;
    EXPECT_EQ(NewNames(rows),
              (QStringList{QStringLiteral("holiday.jpg"), QStringLiteral("holiday (3).jpg"),
                           QStringLiteral("holiday (4).jpg"), QStringLiteral("holiday.png")}));
    // A flag of 0 on every row means checkPlan found no clash left to mark.
    pipeline.checkPlan(rows);
    for (const PreviewRow& row : rows)
        EXPECT_EQ(row.flags, 0) << qPrintable(row.newName);

    // ScriptedAsker records every question it is asked, so an empty list proves the run never
    // asked about overwriting.
    test::ScriptedAsker asker;
    RunRequest request;
    request.writeProtocol = false;
    const RunOutcome done = pipeline.run(rows, request, asker, job);
    EXPECT_EQ(done.result.successCount, 4);
    EXPECT_TRUE(asker.questions.isEmpty());
    EXPECT_EQ(Read(dir.path(QStringLiteral("holiday.jpg"))), QStringLiteral("a.jpg"));
    // The file outside the run still holds its own content, so it was not overwritten.
    EXPECT_EQ(Read(dir.path(QStringLiteral("holiday (2).jpg"))), QStringLiteral("held"));
    EXPECT_EQ(Read(dir.path(QStringLiteral("holiday (3).jpg"))), QStringLiteral("b.jpg"));
    EXPECT_EQ(Read(dir.path(QStringLiteral("holiday (4).jpg"))), QStringLiteral("c.jpg"));
    EXPECT_EQ(Read(dir.path(QStringLiteral("holiday.png"))), QStringLiteral("d.png"));
}

// The same in a mode with the file-name block, across two folders: equal
// names count per folder, and a name a file of the run has now is never given.
TEST(MakeNamesUnique, CountsPerFolderAndSkipsNamesOfTheRun) {
    TempDir dir;
    // New files are created this year: the template gives its two digits.
    const QString year = QDate::currentDate().toString(QStringLiteral("yy"));
    // The held name lies in the same folder as x and y. This time it is part of the run, because
    // the whole folder is selected.
    const QString held = QStringLiteral("one/new%1 (2).txt").arg(year);
    for (const QString& name : {held, QStringLiteral("one/x.txt"), QStringLiteral("one/y.txt"),
                                QStringLiteral("two/z.txt")})
        dir.write(name, "file");
    const MessageTable messages = test::RunMessages();
    RenamePipeline pipeline(RenameMode::Dating);
    Job job(messages);
    // Selecting the folder lists all four files, the held one included.
    ASSERT_EQ(pipeline.listSelection({dir.path()}, job).fileCount, 4);
    DateOptions options;
    options.filename.choice = FilenameChoice::New;
    options.filename.newName = QStringLiteral("new");
    options.filename.makeUnique = true;
    // With separator and clamps off, the new name is "new" directly followed by the year, as the
    // expected names show.
    options.filename.useSeparator = false;
    options.filename.useClamps = false;
    options.format = QStringLiteral("<YR>");
    std::vector<PreviewRow> rows = pipeline.buildPreview(options, job).rows;
    // The held file leaves "(2)" to become the plain name. Its old name still counts as taken, so
    // x and y get (3) and (4). In folder two, z starts its own count and keeps the plain name.
    ASSERT_EQ(rows.size(), 4u);
    // In name order, then folder: the held name, x and y of one, z of two.
    EXPECT_EQ(NewNames(rows), (QStringList{QStringLiteral("new%1.txt").arg(year),
                                           QStringLiteral("new%1 (3).txt").arg(year),
                                           QStringLiteral("new%1 (4).txt").arg(year),
                                           QStringLiteral("new%1.txt").arg(year)}));
    pipeline.checkPlan(rows);
    test::ScriptedAsker asker;
    RunRequest request;
    request.writeProtocol = false;
    EXPECT_EQ(pipeline.run(rows, request, asker, job).result.successCount, 4);
    // Folder one still has three files, so none was lost or merged.
    EXPECT_EQ(QDir(dir.path(QStringLiteral("one"))).entryList(QDir::Files).size(), 3);
    // The held name is gone because its file moved to the plain name.
    EXPECT_FALSE(QFileInfo::exists(dir.path(held)));
}

TEST(NaturalOrder, NumberingAndFileNumbersFollowTheOption) {
    TempDir dir;
    // Written out of order: natural order gives 9, 10, 100. Character order gives 10, 100, 9,
    // because '.' sorts before '0'.
    for (const char* name : {"IMG_10.jpg", "IMG_9.jpg", "IMG_100.jpg"})
        dir.write(QString::fromLatin1(name), name);
    const MessageTable messages = test::RunMessages();
    RenamePipeline numbering(RenameMode::Numbering);
    Job job(messages);
    ASSERT_EQ(numbering.listSelection({dir.path()}, job).fileCount, 3);
    NumberOptions number;
    number.filename.choice = FilenameChoice::New;
    number.filename.newName = QStringLiteral("p");
    std::vector<PreviewRow> rows = numbering.buildPreview(number, job).rows;
    QStringList old;
    for (const PreviewRow& row : rows)
        old << row.oldName;
    EXPECT_EQ(old, (QStringList{QStringLiteral("IMG_9.jpg"), QStringLiteral("IMG_10.jpg"),
                                QStringLiteral("IMG_100.jpg")}));
    // In character order "IMG_10.jpg" comes first.
    number.naturalOrder = false;
    rows = numbering.buildPreview(number, job).rows;
    EXPECT_EQ(rows[0].oldName, QStringLiteral("IMG_10.jpg"));

    RenamePipeline individual(RenameMode::Individual);
    ASSERT_EQ(individual.listSelection({dir.path()}, job).fileCount, 3);
    IndividualOptions options;
    // FILENUMBER follows the same order as the rows, so it numbers 9, 10, 100 when the order is
    // natural.
    options.newFilename = QStringLiteral("<FILENUMBER>-<FILENAME>");
    rows = individual.buildPreview(options, job).rows;
    EXPECT_EQ(NewNames(rows),
              (QStringList{QStringLiteral("1-IMG_9.jpg"), QStringLiteral("2-IMG_10.jpg"),
                           QStringLiteral("3-IMG_100.jpg")}));
    options.naturalOrder = false;
    rows = individual.buildPreview(options, job).rows;
    EXPECT_EQ(NewNames(rows),
              (QStringList{QStringLiteral("1-IMG_10.jpg"), QStringLiteral("2-IMG_100.jpg"),
                           QStringLiteral("3-IMG_9.jpg")}));

    // Another list of as many files: the numbers follow its own natural order.
    for (const char* name : {"b_2.jpg", "b_10.jpg", "b_1.jpg"})
        dir.write(QStringLiteral("other/") + QString::fromLatin1(name), name);
    // Listing a new selection on the same pipeline replaces the old list. The numbers then follow
    // the natural order of b_1, b_2, b_10.
    ASSERT_EQ(individual.listSelection({dir.path(QStringLiteral("other"))}, job).fileCount, 3);
    options.naturalOrder = true;
    rows = individual.buildPreview(options, job).rows;
    EXPECT_EQ(NewNames(rows), (QStringList{QStringLiteral("1-b_1.jpg"), QStringLiteral("2-b_2.jpg"),
                                           QStringLiteral("3-b_10.jpg")}));
}

// Sets only the message texts that the refusal uses.
TEST(ReplacePattern, AnInvalidPatternIsRefusedOnlyWhereItCounts) {
    MessageTable messages;
    messages.setText(int(Msg::PatternTitle), QStringLiteral("Bad pattern"));
    messages.setText(int(Msg::PatternText), QStringLiteral("Fix it."));
    messages.setText(int(Msg::PatternWhere), QStringLiteral("%1 (at character %2)"));
    RenamePipeline pipeline(RenameMode::Individual);
    IndividualOptions o;
    // "(a" has an open group with no close, so it is not a valid regular expression.
    o.replaceOld = QStringLiteral("(a");
    o.replaceRegex = true;
    // The pattern is only checked while the Replace step is on.
    EXPECT_TRUE(pipeline.checkTemplate(o).accepted) << "the Replace step is off";
    o.replaceOn = true;
    const TemplateCheck check = pipeline.checkTemplate(o);
    ASSERT_FALSE(check.accepted);
    // Offset 2 points just after "(a". The refusal text shows it plus one, as "at character 3".
    EXPECT_EQ(check.patternOffset, 2);
    const MessageDialogTexts texts = TemplateRefusalTexts(messages, check);
    EXPECT_EQ(texts.title, QStringLiteral("Bad pattern"));
    // The text joins PatternText and the position line with a blank line of CRLF breaks.
    EXPECT_TRUE(texts.content.startsWith(QStringLiteral("Fix it.\r\n\r\n")));
    EXPECT_TRUE(texts.content.endsWith(QStringLiteral(" (at character 3)")));
    // Taken as plain text, "(a" is a valid thing to look for.
    o.replaceRegex = false;
    EXPECT_TRUE(pipeline.checkTemplate(o).accepted);

    // In Tagging the pattern sits in the filename options and counts only when Replace is the
    // chosen filename action.
    RenamePipeline tagging(RenameMode::Tagging);
    TagOptions tags;
    tags.filename.replaceOld = QStringLiteral("[");
    tags.filename.replaceRegex = true;
    EXPECT_TRUE(tagging.checkTemplate(tags).accepted) << "the replace choice is not picked";
    tags.filename.choice = FilenameChoice::Replace;
    EXPECT_FALSE(tagging.checkTemplate(tags).accepted);
}

} // namespace
} // namespace zarnex

namespace zarnex {
namespace {

TEST(Presets, RoundTripUnknownKeysNamesAndUnwritableFolders) {
    TempDir dir;
    // The folder does not exist yet, so the names list is empty.
    const Presets presets(RenameMode::Individual, dir.path(QStringLiteral("presets")));
    EXPECT_TRUE(presets.names().isEmpty());
    IndividualOptions o;
    o.newFilename = QStringLiteral("<FOLDERNAME>_<FILENUMBER>");
    o.replaceOn = true;
    o.replaceRegex = true;
    o.replaceOld = QStringLiteral("^(\\d+)$");
    o.naturalOrder = false;
    o.makeUnique = true;
    // save returns an empty string on success and an error text otherwise.
    ASSERT_EQ(presets.save(QStringLiteral("scans 2025"), o), QString());
    // A name with a non-ASCII letter, saved with default options.
    ASSERT_EQ(presets.save(QStringLiteral("Ärger"), IndividualOptions{}), QString());
    EXPECT_EQ(presets.names(),
              (QStringList{QStringLiteral("scans 2025"), QStringLiteral("Ärger")}));
    // fileOf builds the path from the mode's subfolder and the name plus ".ini", even for a preset
    // that was never saved.
    EXPECT_EQ(presets.fileOf(QStringLiteral("x")),
              dir.path(QStringLiteral("presets/individual/x.ini")));

    Presets::Loaded back = presets.load(QStringLiteral("scans 2025"));
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    const auto& loaded = std::get<IndividualOptions>(back.options);
    EXPECT_EQ(loaded.newFilename, o.newFilename);
    EXPECT_EQ(loaded.replaceOld, o.replaceOld);
    EXPECT_TRUE(loaded.replaceRegex && loaded.replaceOn && loaded.makeUnique);
    EXPECT_FALSE(loaded.naturalOrder);
    EXPECT_TRUE(back.unknownKeys.isEmpty());

    // Another version's preset: what is known loads, the rest is named.
    QFile file(presets.fileOf(QStringLiteral("scans 2025")));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The file gets one key the mode does not know and one known key with a value out of range.
    file.write("IndividualFutureThing=1\nIndividualReplaceCount=42\n");
    file.close();
    back = presets.load(QStringLiteral("scans 2025"));
    ASSERT_TRUE(back.ok);
    // Only the unknown key is named. The out-of-range count is a known key, so it is not listed,
    // but it loads as 0.
    EXPECT_EQ(back.unknownKeys, QStringList{QStringLiteral("IndividualFutureThing")});
    EXPECT_EQ(std::get<IndividualOptions>(back.options).newFilename, o.newFilename);
    EXPECT_EQ(std::get<IndividualOptions>(back.options).replaceCount, 0) << "out of range";
    // A preset of another mode's values knows none of them.
    const Presets numbering(RenameMode::Numbering, dir.path(QStringLiteral("presets")));
    // Numbering presets live in their own subfolder, which must exist before the copy can land
    // there.
    ASSERT_TRUE(QDir().mkpath(dir.path(QStringLiteral("presets/number"))));
    ASSERT_TRUE(QFile::copy(presets.fileOf(QStringLiteral("Ärger")),
                            numbering.fileOf(QStringLiteral("wrong"))));
    back = numbering.load(QStringLiteral("wrong"));
    ASSERT_TRUE(back.ok);
    // Every key of an Individual preset is unknown to Numbering, so the load still succeeds but
    // names them.
    EXPECT_TRUE(back.unknownKeys.contains(QStringLiteral("IndividualNewFilename")));

    // Names that would leave the folder or hide a file are refused.
    for (const char* bad : {"", "a/b", "..", "../x", "a\\b", "x..y", "dot.", " lead", "tab\t"}) {
        EXPECT_FALSE(ValidPresetName(QString::fromLatin1(bad))) << bad;
        EXPECT_FALSE(presets.save(QString::fromLatin1(bad), o).isEmpty()) << bad;
    }
    // A name that climbs out of the folder is refused even when it points at an existing preset.
    EXPECT_FALSE(presets.load(QStringLiteral("../individual/scans 2025")).ok);
    EXPECT_FALSE(presets.load(QStringLiteral("missing")).ok);

    // Rename and delete.
    EXPECT_EQ(presets.rename(QStringLiteral("Ärger"), QStringLiteral("calm")), QString());
    // Renaming onto an existing preset returns an error instead of replacing it.
    EXPECT_FALSE(presets.rename(QStringLiteral("calm"), QStringLiteral("scans 2025")).isEmpty())
        << "an existing preset is not replaced";
    EXPECT_FALSE(presets.rename(QStringLiteral("calm"), QStringLiteral("../calm")).isEmpty());
    EXPECT_EQ(presets.remove(QStringLiteral("calm")), QString());
    EXPECT_EQ(presets.names(), QStringList{QStringLiteral("scans 2025")});

    // A folder that cannot be made or written: a file stands where it would be.
    dir.write(QStringLiteral("blocked"), "a file");
    const Presets blocked(RenameMode::Dating, dir.path(QStringLiteral("blocked")));
    const QString error = blocked.save(QStringLiteral("x"), DateOptions{});
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(blocked.names().isEmpty());
}

} // namespace
} // namespace zarnex
