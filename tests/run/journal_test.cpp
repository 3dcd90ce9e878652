// The journal of a run, and what happens when the disk changes under a run.
#include "base/native_name.h"
#include "run/file_checks.h"
#include "run/journal.h"
#include "run/recorded_run.h"
#include "run/recovery.h"
#include "run/reports.h"
#include "run_support.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex::test {
namespace {

QByteArray Bytes(const char* text) {
    return QByteArray(text);
}

// Names no line-based record may take apart: blanks, a line break, a
// backslash, bytes that are not UTF-8, a name that is only a dash.
TEST(Journal, KeepsEveryNameByteForByte) {
    TempDir tmp;
    const QString folder = tmp.path() + QStringLiteral("/Logs");
    const std::vector<std::pair<QByteArray, QByteArray>> names = {
        {Bytes("a b.txt"), Bytes("a\nb.txt")},
        {Bytes("caf\xE9.txt"), Bytes("caf\xC3\xA9.txt")},
        {Bytes("back\\x41slash"), Bytes("-")},
        {Bytes("\x01\x7F\xFF"), Bytes("tab\there")},
    };
    JournalWriter writer;
    QString error;
    ASSERT_TRUE(writer.open(folder, RunKind::Individual, QString(), error)) << qPrintable(error);
    const int f = writer.addFolder(Bytes("/some where/odd\xFF/"), 7, 8);
    quint64 inode = 100;
    for (const auto& [oldName, newName] : names)
        writer.addMove(f, {inode++, 5, -3, 9}, oldName, QByteArray(), newName);
    writer.addMove(f, {inode, 1, 2, 3}, Bytes("x"), Bytes(".zarnex-1-2.tmp"), Bytes("y"));
    ASSERT_TRUE(writer.commit(error)) << qPrintable(error);
    EXPECT_TRUE(JournalInUse(writer.path()));

    const std::optional<Journal> journal = ReadJournal(writer.path(), error);
    ASSERT_TRUE(journal) << qPrintable(error);
    EXPECT_EQ(journal->kind, RunKind::Individual);
    EXPECT_EQ(journal->files, qint64(names.size() + 1));
    EXPECT_FALSE(journal->ended);
    ASSERT_EQ(journal->folders.size(), 1u);
    EXPECT_EQ(journal->folders[0].path, Bytes("/some where/odd\xFF/"));
    EXPECT_EQ(journal->folders[0].device, 7u);
    ASSERT_EQ(journal->moves.size(), names.size() + 1);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(journal->moves[i].oldName, names[i].first);
        EXPECT_EQ(journal->moves[i].newName, names[i].second);
        EXPECT_TRUE(journal->moves[i].temporary.isEmpty());
        EXPECT_EQ(journal->moves[i].id.changed, -3);
    }
    EXPECT_EQ(journal->moves.back().temporary, Bytes(".zarnex-1-2.tmp"));

    // The end and the marks come after the moves; the head alone reads them.
    ASSERT_TRUE(writer.end(3, 1));
    EXPECT_FALSE(JournalInUse(writer.path()));
    ASSERT_TRUE(MarkJournal(writer.path(), "undone", QStringLiteral("20260101000000")));
    const std::optional<JournalHead> head = ReadJournalHead(writer.path());
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->ended);
    EXPECT_EQ(head->renamed, 3);
    EXPECT_EQ(head->failed, 1);
    EXPECT_EQ(head->undoneBy, QStringList{QStringLiteral("20260101000000")});
    EXPECT_EQ(head->firstFolder, Bytes("/some where/odd\xFF/"));
}

// A journal cut before its moves were all on disk records a run that moved
// nothing: it is no run to undo or finish. Delete-all takes the journals along.
TEST(Journal, CutJournalsAreNoRunsAndDeleteAllRemovesJournals) {
    TempDir tmp;
    const QString logs = tmp.path() + QStringLiteral("/Logs/");
    QDir().mkpath(logs);
    const QString journals = JournalFolderFor(logs);
    EXPECT_EQ(journals, tmp.path() + QStringLiteral("/Journals/"));
    tmp.write(QStringLiteral("Journals/20260101000000.journal"),
              "zarnex-journal 1\nkind number\nmove 0 1 2 3 4 a - b\n");
    tmp.write(QStringLiteral("Journals/20260101000001.journal"),
              "zarnex-journal 1\nkind date\nstarted 2026-01-01T00:00:01\nplanned 0\nended 0 0\n");
    tmp.write(QStringLiteral("Logs/20260101000001.html"), "x");
    {
        // A large run's moves reach the file in pieces while they are planned;
        // the process ends before they are all there.
        JournalWriter cut;
        QString error;
        ASSERT_TRUE(cut.open(journals, RunKind::Numbering, QString(), error)) << qPrintable(error);
        const int f = cut.addFolder("/photos/", 1, 2);
        for (quint64 k = 1; k <= 20000; ++k)
            cut.addMove(f, {k, 1, 2, 3}, "img" + QByteArray::number(k) + ".jpg", QByteArray(),
                        "holiday " + QByteArray::number(k) + ".jpg");
        ASSERT_GT(QFileInfo(cut.path()).size(), 0);
        const std::optional<Journal> partial = ReadJournal(cut.path(), error);
        ASSERT_TRUE(partial) << qPrintable(error);
        EXPECT_GT(partial->moves.size(), 0u);
        EXPECT_EQ(partial->files, -1);
    }
    const std::vector<RunEntry> runs = ListRuns(logs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].head.stem, QStringLiteral("20260101000001"));
    EXPECT_EQ(runs[0].state, RunState::Done);
    EXPECT_EQ(DeleteAllReports(logs), 0);
    EXPECT_TRUE(QDir(journals).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(logs).entryList(QDir::Files).isEmpty());
}

// A program that writes a file the moment a name is free (a sync tool) takes
// the name a cycle vacated: the file on its way through the cycle is never
// left hidden, and its row says where it is.
QString g_raceFile;
int g_movesSeen = 0;
void TakeVacatedName() {
    if (g_movesSeen++ == 1) { // the cycle's first file has left for its hidden name
        QFile f(g_raceFile);
        if (f.open(QIODevice::WriteOnly))
            f.write("outside");
    }
}

TEST(RaceWithAnotherProgram, NoFileStaysHiddenWhenACycleCannotClose) {
    TempDir tmp;
    const QString folder = tmp.mkdir(QStringLiteral("c")) + u'/';
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        tmp.write(QStringLiteral("c/") + QLatin1String(name), name);
    // a -> b, b -> c, c -> a: a cycle through a hidden name.
    const std::vector<PreviewRow> rows = {
        {folder, QStringLiteral("a.txt"), QStringLiteral("b.txt")},
        {folder, QStringLiteral("b.txt"), QStringLiteral("c.txt")},
        {folder, QStringLiteral("c.txt"), QStringLiteral("a.txt")}};
    g_raceFile = folder + QStringLiteral("a.txt");
    g_movesSeen = 0;
    SetMoveHook(&TakeVacatedName);
    ScriptedAsker asker;
    CancelFlag cancel{false};
    const MessageTable messages = RunMessages();
    const RunResult r =
        RenameRun(rows, {RenameMode::Numbering, OverwriteMode::Ask}, messages, asker, cancel);
    SetMoveHook(nullptr);

    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        EXPECT_FALSE(name.startsWith(u'.')) << qPrintable(name);
    // Every content once, the outsider's too.
    QStringList contents;
    for (const QString& name : names)
        contents << QString::fromUtf8(TempDir::read(folder + name));
    contents.sort();
    EXPECT_EQ(contents, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                                     QStringLiteral("c.txt"), QStringLiteral("outside")}));
    // The file of a.txt stands beside its new name, and its row says so.
    EXPECT_EQ(TempDir::read(folder + QStringLiteral("b (2).txt")), "a.txt");
    const auto row = std::find_if(r.rows.begin(), r.rows.end(),
                                  [](const ResultRow& x) { return x.oldName == u"a.txt"; });
    ASSERT_NE(row, r.rows.end());
    EXPECT_EQ(row->status, RowStatus::Failed);
    EXPECT_EQ(row->newName, QStringLiteral("b (2).txt"));
    EXPECT_TRUE(row->errorText.contains(QStringLiteral("b (2).txt"))) << qPrintable(row->errorText);
}

// A run large enough that its files are looked at on several threads: the
// journal holds every move in the order of the plan, each with the identity of
// its file; the undo finds them all at their new names and takes them back,
// and its own journal lets the undo be undone in turn.
TEST(Journal, LargeRunIsRecordedFileByFileAndGoesBackAndForth) {
    TempDir tmp;
    const QString folder = tmp.mkdir(QStringLiteral("many")) + u'/';
    constexpr int kFiles = 6000;
    std::vector<PreviewRow> rows;
    for (int k = 0; k < kFiles; ++k) {
        const QString name = QStringLiteral("f%1.txt").arg(k, 5, 10, QLatin1Char('0'));
        tmp.write(QStringLiteral("many/") + name, QByteArray(k % 7, 'x'));
        rows.push_back({folder, name, QStringLiteral("pre_") + name});
    }
    const QString protocols = tmp.path() + QStringLiteral("/Logs");
    const MessageTable messages = RunMessages();
    ScriptedAsker asker;
    Job job(messages);
    RunRequest request;
    request.protocolFolder = protocols;
    RecordedRunKind what;
    const RunOutcome run = RunRecorded(rows, what, request, asker, job);
    ASSERT_EQ(run.result.successCount, kFiles);

    QString error;
    const std::optional<Journal> journal = ReadJournal(run.journal, error);
    ASSERT_TRUE(journal) << qPrintable(error);
    ASSERT_EQ(journal->moves.size(), size_t(kFiles));
    for (int k = 0; k < kFiles; ++k) {
        const JournalFile& move = journal->moves[size_t(k)];
        ASSERT_EQ(move.oldName, NativePath(rows[size_t(k)].oldName));
        struct stat now;
        ASSERT_EQ(::stat(NativePath(folder + rows[size_t(k)].newName).constData(), &now), 0);
        ASSERT_EQ(move.id.inode, quint64(now.st_ino)) << k;
        ASSERT_EQ(move.id.size, quint64(k % 7)) << k;
    }
    EXPECT_EQ(InspectJournal(*journal).atNew, kFiles);

    const RunOutcome undo = ReturnRun(*journal, Direction::Back, request, asker, job);
    EXPECT_EQ(undo.result.successCount, kFiles);
    EXPECT_EQ(undo.result.failureCount, 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), kFiles);
    for (int k = 0; k < kFiles; k += 997)
        EXPECT_EQ(TempDir::read(folder + rows[size_t(k)].oldName), QByteArray(k % 7, 'x'));

    const std::optional<Journal> undoJournal = ReadJournal(undo.journal, error);
    ASSERT_TRUE(undoJournal) << qPrintable(error);
    const RunOutcome redo = ReturnRun(*undoJournal, Direction::Back, request, asker, job);
    EXPECT_EQ(redo.result.successCount, kFiles);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("pre_f05999.txt")));
}

} // namespace
} // namespace zarnex::test
