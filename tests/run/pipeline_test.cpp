/*
 * Drives RenamePipeline through listing, sampling, preview building, plan checks and the run, each
 * with its own Job. Several steps run on a separate thread, as the window runs them, while
 * progress callbacks and cancels are checked against those threads. Rows returned by takeBack are
 * reused by the next build, which must not disturb texts still held elsewhere. The last tests
 * cover template refusal texts, the run's summary line, and refusing a rename that would hide a
 * file only because of a dot taken from the file's own data.
 */
#include "run/pipeline.h"

#include "run_support.h"
#include "support/audio_files.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <thread>

#include <unistd.h>

namespace zarnex {
namespace {

using test::TempDir;

// Runs one step on a thread of its own, as the window does.
template <typename Step> void OnWorker(Step step) {
    // Joining before returning means whatever the step wrote into captured locals can be read
    // safely once OnWorker returns.
    std::thread worker(step);
    worker.join();
}

// One progress report from a listing Job: the counts passed to the callback and the thread it ran
// on.
struct Report {
    qint64 done, total;
    std::thread::id thread;
};

// The road of a Numbering job, each step on a worker, the sample on this thread.
TEST(RenamePipeline, WalksTheWholeRoadWithStepsOnWorkers) {
    // dir holds three files written out of name order; other holds d.txt, listed as a single file,
    // plus a logs folder for the protocol.
    TempDir dir, other;
    for (const char* name : {"c.txt", "a.txt", "b.txt"})
        dir.write(QString::fromLatin1(name), name);
    const QString ticked = other.write(QStringLiteral("d.txt"), "d");
    const QString logs = other.mkdir(QStringLiteral("logs"));
    const MessageTable messages = test::RunMessages();
    RenamePipeline pipeline(RenameMode::Numbering);

    std::vector<Report> reports;
    // Every report is kept, so the test can check that all came from the worker thread that
    // listed.
    Job listing(messages, [&](qint64 done, qint64 total, const QString&) {
        reports.push_back({done, total, std::this_thread::get_id()});
    });
    ListOutcome listed;
    std::thread::id worker;
    OnWorker([&] {
        worker = std::this_thread::get_id();
        listed = pipeline.listSelection({ticked, dir.path()}, listing);
    });
    // Three files from dir plus the single d.txt.
    EXPECT_EQ(listed.fileCount, 4);
    EXPECT_EQ(listed.leastDigits, 1);
    ASSERT_FALSE(reports.empty());
    // The last report has done equal to total, both 4.
    EXPECT_EQ(reports.back().done, 4);
    EXPECT_EQ(reports.back().total, 4);
    for (const Report& r : reports)
        EXPECT_EQ(r.thread, worker);

    NumberOptions options;
    Job sampling(messages);
    const SampleName sample = pipeline.sample(options, sampling);
    EXPECT_EQ(sample.oldName, QStringLiteral("d.txt")); // the ticked file comes first
    // Numbering appends _(n) to the stem and keeps the extension.
    EXPECT_EQ(sample.newName, QStringLiteral("d_(1).txt"));
    EXPECT_TRUE(pipeline.checkTemplate(options).accepted);

    PreviewOutcome preview;
    Job building(messages);
    // The default order puts a.txt first, so the four rows are numbered a to d, 1 to 4.
    OnWorker([&] { preview = pipeline.buildPreview(options, building); });
    ASSERT_EQ(preview.rows.size(), 4u);
    EXPECT_FALSE(preview.stopped);
    EXPECT_EQ(preview.rows[0].oldName, QStringLiteral("a.txt"));
    EXPECT_EQ(preview.rows[3].newName, QStringLiteral("d_(4).txt"));

    // Another order, built into the memory of the rows given back (a name
    // of them still held elsewhere keeps its text), then a drag: names
    // follow the places.
    const QString held = preview.rows[3].newName;
    // The rows are moved into the pipeline and the next build is made in their memory; held was
    // copied first and must still read d_(4).txt afterwards.
    OnWorker([&] {
        pipeline.takeBack(std::move(preview.rows));
        preview = pipeline.buildPreview(options, building, PreviewSortOrder::NameDescending);
    });
    EXPECT_EQ(held, QStringLiteral("d_(4).txt"));
    ASSERT_EQ(preview.rows.size(), 4u);
    // Descending by name puts d first, so it now takes number 1.
    EXPECT_EQ(preview.rows[0].newName, QStringLiteral("d_(1).txt"));
    // After the swap a.txt sits first; renumber gives each row the number of its position, so a
    // takes 1 and d takes 4.
    std::swap(preview.rows[0], preview.rows[3]);
    pipeline.renumber(preview.rows, options);
    EXPECT_EQ(preview.rows[0].newName, QStringLiteral("a_(1).txt"));
    EXPECT_EQ(preview.rows[3].newName, QStringLiteral("d_(4).txt"));

    RunOutcome done;
    test::ScriptedAsker asker;
    RunRequest request;
    request.protocolFolder = logs;
    Job running(messages);
    OnWorker([&] {
        // The plan is checked before the run, on the same worker.
        pipeline.checkPlan(preview.rows);
        done = pipeline.run(preview.rows, request, asker, running);
    });
    EXPECT_EQ(done.result.successCount, 4);
    EXPECT_TRUE(QFileInfo::exists(dir.path(QStringLiteral("a_(1).txt"))));
    EXPECT_TRUE(QFileInfo(done.protocol.path).isFile()) << done.protocol.error.toStdString();
    EXPECT_EQ(QFileInfo(done.protocol.path).absolutePath(), logs);
    // With no name taken, the ScriptedAsker is never asked anything.
    EXPECT_TRUE(asker.questions.isEmpty());
}

// The run renames only in the folders the listing saw: a folder replaced by
// a link between the preview and the start fails its rows.
TEST(RenamePipeline, RunChecksTheFoldersTheListingSaw) {
    TempDir dir;
    dir.write(QStringLiteral("photos/a.jpg"), "a");
    dir.write(QStringLiteral("other/a.jpg"), "other");
    const MessageTable messages = test::RunMessages();
    RenamePipeline pipeline(RenameMode::Numbering);
    Job job(messages);
    // Only photos is listed, so the run may rename only there.
    ASSERT_EQ(pipeline.listSelection({dir.path(QStringLiteral("photos"))}, job).fileCount, 1);
    std::vector<PreviewRow> rows = pipeline.buildPreview(NumberOptions(), job).rows;
    pipeline.checkPlan(rows);
    // After the preview and check, photos becomes moved and a link named photos points at other,
    // so the old path now reaches other/a.jpg.
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("photos"), QStringLiteral("moved")));
    ASSERT_EQ(0, ::symlink("other", QFile::encodeName(dir.path(QStringLiteral("photos")))));

    test::ScriptedAsker asker;
    RunRequest request;
    request.writeProtocol = false;
    const RunOutcome done = pipeline.run(rows, request, asker, job);
    ASSERT_EQ(done.result.rows.size(), 1u);
    // The row fails with message 96, and both a.jpg files keep their names.
    EXPECT_EQ(done.result.rows[0].errorText, messages.text(96));
    EXPECT_TRUE(QFileInfo::exists(dir.path(QStringLiteral("other/a.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(dir.path(QStringLiteral("moved/a.jpg"))));
}

// Checks after the first keep what they found of the folders and of the
// files' present names; whatever happens in a folder meanwhile is seen all
// the same.
TEST(RenamePipeline, ChecksSeeTheFolderAsItIsNow) {
    TempDir dir;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        dir.write(QString::fromLatin1(name), name);
    const QString folder = dir.path() + u'/';
    const MessageTable messages = test::RunMessages();
    RenamePipeline pipeline(RenameMode::Individual);
    Job job(messages);
    ASSERT_EQ(pipeline.listSelection({dir.path()}, job).fileCount, 3);
    IndividualOptions options;
    options.newFilename = QStringLiteral("<FILENAME>_x");
    // The flags of the rows (Taken, Duplicate or none) and the first target
    // the question may come up for, below the folder.
    const auto check = [&] {
        // Each call rebuilds the preview and checks the plan again, so a result shows what the
        // checks see now.
        std::vector<PreviewRow> rows = pipeline.buildPreview(options, job).rows;
        const QString asked = pipeline.checkPlan(rows).firstAsked;
        QString seen;
        for (const PreviewRow& row : rows)
            seen += row.has(RowFlag::Taken) ? u'T' : row.has(RowFlag::Duplicate) ? u'D' : u'-';
        // Flags per row as T, D or -, then a space and the first asked target without the folder
        // prefix; an empty target leaves only the space.
        return (seen + u' ' + asked.mid(asked.startsWith(folder) ? folder.size() : 0))
            .toStdString();
    };
    EXPECT_EQ(check(), "--- ") << "nothing yet";
    // A second check with nothing changed must give the same answer.
    EXPECT_EQ(check(), "--- ") << "nothing changed";
    // b_x.txt is the target of b.txt's row, so that row becomes Taken and the question would first
    // come up there.
    dir.write(QStringLiteral("b_x.txt"), "outside");
    EXPECT_EQ(check(), "-T- b_x.txt") << "a file made at a target";
    ASSERT_TRUE(QFile::remove(dir.path(QStringLiteral("b_x.txt"))));
    EXPECT_EQ(check(), "--- ") << "that file removed";
    // The file of the first row is moved onto the third row's target, so the third row is marked
    // Taken while the first is not.
    ASSERT_TRUE(
        QFile::rename(dir.path(QStringLiteral("a.txt")), dir.path(QStringLiteral("c_x.txt"))));
    EXPECT_EQ(check(), "--T c_x.txt") << "a file of the list renamed to a target";
    // Every row now aims at one name; the expected "-DD" leaves the first row unflagged, marks the
    // two after it Duplicate, and asks about no target.
    options.newFilename = QStringLiteral("same");
    EXPECT_EQ(check(), "-DD ") << "another template";
}

// A job composes its texts from the messages as they were when it was made,
// and stops when cancelled from another thread.
TEST(RenamePipeline, JobsKeepTheirMessagesAndTheirOwnStop) {
    TempDir dir;
    dir.write(QStringLiteral("note.txt"), "x");
    MessageTable messages = test::RunMessages();
    RenamePipeline pipeline(RenameMode::Dating);
    Job listing(messages);
    pipeline.listSelection({dir.path()}, listing);

    DateOptions options;
    options.source = DateSource::Capture; // a text file has no capture time
    Job building(messages);
    // The text changes after building was made but before sampling was: the preview keeps the old
    // no-date text, the sample shows the new one.
    messages.setText(int(Msg::NoDate), QStringLiteral("switched language"));
    PreviewOutcome preview;
    OnWorker([&] { preview = pipeline.buildPreview(options, building); });
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_TRUE(preview.rows[0].noValue());
    EXPECT_EQ(preview.rows[0].newName, QStringLiteral("[no date: skipped]"));
    // The row that has no value is counted by the plan check.
    EXPECT_EQ(pipeline.checkPlan(preview.rows).noValueRows, 1);

    Job sampling(messages);
    const SampleName sample = pipeline.sample(options, sampling);
    EXPECT_TRUE(sample.noValue);
    EXPECT_EQ(sample.newName, QStringLiteral("switched language"));

    Job stopped(messages);
    // The cancel comes from another thread before the build starts, so the build stops with no
    // rows.
    OnWorker([&] { stopped.cancel(); });
    preview = pipeline.buildPreview(options, stopped);
    EXPECT_TRUE(preview.stopped);
    EXPECT_TRUE(preview.rows.empty());
}

// A build stopped midway keeps the rows it built, also when it builds into
// the memory of an earlier build.
TEST(RenamePipeline, AStoppedBuildKeepsTheRowsBuiltSoFar) {
    TempDir dir;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        dir.write(QString::fromLatin1(name), name);
    const MessageTable messages = test::RunMessages();
    RenamePipeline pipeline(RenameMode::Numbering);
    Job listing(messages);
    pipeline.listSelection({dir.path()}, listing);
    Job first(messages);
    // The first build's rows are handed back, so the stopped build is made in their memory.
    pipeline.takeBack(pipeline.buildPreview(NumberOptions(), first).rows);

    qint64 builtAtStop = 0;
    // Cancels on the first report with done above zero and records that count; the build must stop
    // with exactly that many rows, between 1 and 4.
    Job stopped(messages, [&](qint64 done, qint64, const QString&) {
        if (builtAtStop == 0 && done > 0) {
            builtAtStop = done;
            stopped.cancel();
        }
    });
    const PreviewOutcome preview = pipeline.buildPreview(NumberOptions(), stopped);
    EXPECT_TRUE(preview.stopped);
    ASSERT_GT(builtAtStop, 0);
    ASSERT_LT(builtAtStop, 5);
    ASSERT_EQ(qint64(preview.rows.size()), builtAtStop);
    EXPECT_EQ(preview.rows[0].oldName, QStringLiteral("a.txt"));
    EXPECT_EQ(preview.rows[0].newName, QStringLiteral("a_(1).txt"));
}

TEST(RenamePipeline, RefusedTemplatesNameTheirMessages) {
    // Only ids 38 to 40 and 44 to 46 are set, each as S plus its id, so every piece of a refusal
    // text can be traced to its message.
    MessageTable m;
    for (int id : {38, 39, 40, 44, 45, 46})
        m.setText(id, QStringLiteral("S%1").arg(id));
    DateOptions date;
    date.format = QStringLiteral("<YEAR> <NOPE>");
    TagOptions tag;
    tag.format = QStringLiteral("no placeholder");
    IndividualOptions individual;
    individual.newFilename = QStringLiteral("<FILENAME> <NOPE>");
    // The date format names an unknown <NOPE>, the tag format has no placeholder at all, and the
    // individual template names <NOPE>. Date refusals use 38 to 40; tag and individual refusals
    // use 44 to 46. The title stands apart, and the content joins two texts with a blank CRLF
    // line.
    const std::pair<ModeOptions, QString> cases[] = {
        {date, QStringLiteral("S38|S39\r\n\r\nS40")},
        {tag, QStringLiteral("S44|S45\r\n\r\nS46")},
        {individual, QStringLiteral("S44|S45\r\n\r\nS46")},
    };
    for (const auto& [options, want] : cases) {
        const TemplateCheck check = RenamePipeline(ModeOf(options)).checkTemplate(options);
        ASSERT_FALSE(check.accepted);
        const MessageDialogTexts texts = TemplateRefusalTexts(m, check);
        EXPECT_EQ(texts.title + u'|' + texts.content, want);
    }
    // Numbering's default options are accepted.
    EXPECT_TRUE(RenamePipeline(RenameMode::Numbering).checkTemplate(NumberOptions{}).accepted);
}

// The totals line: each count in its singular form where it is one; files
// left as they were and files that kept their names apart from failures;
// a stopped run tells what it did not come to.
TEST(RunSummary, CountsInTheirOwnTextsAndForms) {
    MessageTable m = test::RunMessages();
    // Ids 34 to 36 carry the plural pieces; the Msg texts below carry the singular forms and the
    // extra clauses.
    m.setText(34, QStringLiteral("Result: "));
    m.setText(35, QStringLiteral(" files renamed, "));
    m.setText(36, QStringLiteral(" failed"));
    m.setText(int(Msg::SummaryBetweenOne), QStringLiteral(" file renamed, "));
    m.setText(int(Msg::SummaryAfterOne), QStringLiteral(" failure"));
    m.setText(int(Msg::SummaryLeftAsTheyWere), QStringLiteral("; %1 left"));
    m.setText(int(Msg::SummaryLeftAsTheyWereOne), QStringLiteral("; one left"));
    m.setText(int(Msg::SummaryUnchanged), QStringLiteral("; %1 kept"));
    m.setText(int(Msg::SummaryUnchangedOne), QStringLiteral("; one kept"));
    m.setText(int(Msg::SummaryUntouched), QStringLiteral("; stopped, %1 untouched"));
    m.setText(int(Msg::SummaryUntouchedOne), QStringLiteral("; stopped, one untouched"));
    const ResultRow renamed{
        RowStatus::Renamed, QStringLiteral("/f/"), QStringLiteral("a"), QStringLiteral("b"), {}};
    const ResultRow kept{RowStatus::Unchanged, QStringLiteral("/f/"), QStringLiteral("k"),
                         QStringLiteral("k"), m.text(Msg::RowUnchanged)};
    const ResultRow failed{RowStatus::Failed, QStringLiteral("/f/"), QStringLiteral("c"),
                           QStringLiteral("d"), m.text(23)};
    // left has status Failed and is counted in failureCount by the loop below, but the summary
    // tells it apart by its text: in the fourth case failureCount is 3, yet the line reads "2
    // failed; one left".
    const ResultRow left{RowStatus::Failed, QStringLiteral("/f/"), QStringLiteral("e"),
                         QStringLiteral("f"), m.text(26)};
    const struct {
        std::vector<ResultRow> rows;
        bool stopped;
        int untouched;
        const char* expected;
    } cases[] = {
        {{}, false, 0, "Result: 0 files renamed, 0 failed"},
        {{renamed}, false, 0, "Result: 1 file renamed, 0 failed"},
        {{failed, renamed, renamed}, false, 0, "Result: 2 files renamed, 1 failure"},
        {{failed, failed, left, renamed, kept},
         false,
         0,
         "Result: 1 file renamed, 2 failed; one left; one kept"},
        {{left, left, kept, kept}, false, 0, "Result: 0 files renamed, 0 failed; 2 left; 2 kept"},
        {{renamed, renamed}, true, 28, "Result: 2 files renamed, 0 failed; stopped, 28 untouched"},
        {{renamed, kept},
         true,
         1,
         "Result: 1 file renamed, 0 failed; one kept; stopped, one untouched"},
        {{renamed}, true, 0, "Result: 1 file renamed, 0 failed"}, // stopped after the last
    };
    // Counts are rebuilt from the rows' statuses, so RunSummaryText sees totals consistent with
    // its rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        RunResult result;
        result.rows = c.rows;
        result.stopped = c.stopped;
        result.untouchedCount = c.untouched;
        for (const ResultRow& row : c.rows) {
            switch (row.status) {
            case RowStatus::Renamed:
                ++result.successCount;
                break;
            case RowStatus::Failed:
                ++result.failureCount;
                break;
            case RowStatus::Unchanged:
                ++result.unchangedCount;
                break;
            }
        }
        // A stop with nothing untouched adds no stop clause, as the last case shows.
        EXPECT_EQ(RunSummaryText(m, result), QString::fromUtf8(c.expected));
    }
}

// A name that starts with a dot hides its file. Where the dot is the user's
// own text the file is renamed as asked; where it came from the file (a tag
// "..", a C1 control before it, a folder ".git"), the row says so and the file
// keeps its name.
TEST(RenamePipeline, ADotFromTheFileNeverHidesIt) {
    // byValue marks cases where the dot comes from the file's own data, so the rename must be
    // refused and the file keep its name.
    struct Case {
        const char* name;
        QString folder, file, nameTemplate;
        QByteArray title;
        QString expected; // the name the file has after the run
        bool byValue;
    };
    const QString mp3 = QStringLiteral("song.mp3");
    // Titles "..", "../x", a C1 byte before a dot, an empty title and the folder ".git" all lead
    // with a dot that the user did not write; the last two cases are the user's own leading dot
    // and dots inside a name.
    const Case cases[] = {
        {"tag ..", "a", mp3, "<ID3_TITLE>x", "..", mp3, true},
        {"tag ../x", "a", mp3, "<ID3_TITLE>", "../x", mp3, true},
        {"C1 control before a dot", "a", mp3, "<ID3_TITLE>", "\x81.x", mp3, true},
        {"empty tag, the extension's dot", "a", mp3, "<ID3_TITLE>", "", mp3, true},
        {"the folder's name", ".git", mp3, "<FOLDERNAME>", "t", mp3, true},
        {"the user's own dot", "a", mp3, ".<ID3_TITLE>", "t", ".t.mp3", false},
        {"a dot inside the name", "a", mp3, "<ID3_TITLE>", "a..b", "a..b.mp3", false},
    };
    const MessageTable messages = test::RunMessages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.mkdir(c.folder);
        // MPEG frames followed by an ID3v1 tag whose title is the case's title, so <ID3_TITLE>
        // reads it.
        const QString path = dir.write(c.folder + u'/' + c.file,
                                       test::MpegFrames() + test::Id3v1({c.title, "", "", "", ""}));
        RenamePipeline pipeline(RenameMode::Individual);
        IndividualOptions options;
        options.newFilename = c.nameTemplate;
        Job listing(messages), building(messages), running(messages);
        pipeline.listSelection({path}, listing);
        std::vector<PreviewRow> rows = pipeline.buildPreview(options, building).rows;
        pipeline.checkPlan(rows);
        ASSERT_EQ(rows.size(), 1u);
        // BecomesHidden holds whenever the result would start with a dot; HiddenByValue only when
        // that dot came from the file.
        EXPECT_EQ(rows[0].has(RowFlag::BecomesHidden), c.byValue || c.expected.startsWith(u'.'));
        EXPECT_EQ(rows[0].has(RowFlag::HiddenByValue), c.byValue) << rows[0].newName.toStdString();
        test::ScriptedAsker asker;
        RunRequest request;
        request.writeProtocol = false;
        const RunResult r = pipeline.run(rows, request, asker, running).result;
        ASSERT_EQ(r.rows.size(), 1u);
        // Refused rows fail with the BecomesHiddenRefused text; the user's own dot is renamed as
        // asked.
        EXPECT_EQ(r.rows[0].status, c.byValue ? RowStatus::Failed : RowStatus::Renamed);
        if (c.byValue) {
            EXPECT_EQ(r.rows[0].errorText, messages.text(Msg::BecomesHiddenRefused));
        }
        // On failure, the message lists the folder's files, hidden ones included.
        EXPECT_TRUE(QFile::exists(dir.path(c.folder + u'/' + c.expected)))
            << QDir(dir.path(c.folder))
                   .entryList(QDir::Files | QDir::Hidden)
                   .join(u' ')
                   .toStdString();
    }
}

} // namespace
} // namespace zarnex
