/*
 * Tests for WriteProtocol, which turns a RunResult into an HTML file in a folder it creates, and
 * for ListReports, DeleteAllReports and ReportCatalog, which read those files back. WriteProtocol
 * reports through ProtocolOutcome: a path on success, an error text on failure, and neither when
 * there was nothing to write. A listing accepts only visible .html files whose first line opens
 * with a size 5 bold font. It shows that first line with the size turned to 3, newest first.
 * SmallRun, kCaptions and At give every test the same rows, column captions and run time.
 */
#include "run/protocol.h"
#include "run/reports.h"

#include "base/app_paths.h"
#include "run_support.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace zarnex {
namespace {

using test::TempDir;

// One caption for each text column of a row: folder, old name, new name, error.
const QStringList kCaptions = {QStringLiteral("Folder"), QStringLiteral("Old name"),
                               QStringLiteral("New name"), QStringLiteral("Error")};

// The day is fixed, so only hour, minute and second vary the file names the tests expect.
QDateTime At(int h, int m, int s) {
    return QDateTime(QDate(2026, 12, 3), QTime(h, m, s));
}

// An ampersand, angle brackets and non-ASCII letters in the texts make the reference comparison
// cover how the writer escapes and encodes them; the counts agree with the rows.
RunResult SmallRun() {
    RunResult run;
    run.rows = {{RowStatus::Failed, QStringLiteral("/home/eva/Bilder & Töne/"),
                 QStringLiteral("<script>alert(1)</script>.jpg"), QStringLiteral("-"),
                 QStringLiteral("Error 17 while renaming.")},
                {RowStatus::Renamed, QStringLiteral("/home/eva/Bilder & Töne/"),
                 QStringLiteral("Straße.jpg"), QStringLiteral("Straße_(1).jpg"), QString()}};
    run.successCount = 1;
    run.failureCount = 1;
    return run;
}

// The run time 09:05:07 ends the file name as 090507, and the whole output must equal the stored
// reference byte for byte.
TEST(Protocol, MatchesTheExpectedFile) {
    TempDir tmp;
    const ProtocolOutcome out =
        WriteProtocol(SmallRun(), RenameMode::Numbering, test::RunMessages(), kCaptions,
                      At(9, 5, 7), tmp.path(QStringLiteral("Logs")), QLocale(QLocale::German));
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(out.path, tmp.path(QStringLiteral("Logs/20261203090507.html")));
    const QByteArray expected =
        TempDir::read(QStringLiteral(ZARNEX_RUN_TEST_DATA "/protocol_numbering.html"));
    // A reference that reads as empty would make the comparison below meaningless, so the test
    // stops here.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(TempDir::read(out.path).toStdString(), expected.toStdString());
}

// The encoding is declared in the head, and the header line the Reports page
// lists comes right after it.
TEST(Protocol, HeaderOpensWithTheModesTitle) {
    const MessageTable messages = test::RunMessages();
    // Each mode with the message id whose text must follow the head line directly.
    const std::pair<RenameMode, int> titles[] = {{RenameMode::Numbering, 29},
                                                 {RenameMode::Dating, 41},
                                                 {RenameMode::Tagging, 60},
                                                 {RenameMode::Individual, 57}};
    for (const auto& [mode, id] : titles) {
        TempDir tmp;
        const ProtocolOutcome out =
            WriteProtocol(SmallRun(), mode, messages, kCaptions, At(1, 2, 3), tmp.path());
        EXPECT_TRUE(TempDir::read(out.path).startsWith(
            QByteArray("<head><meta charset=\"utf-8\"></head>\r\n") + messages.text(id).toUtf8()))
            << id;
        // The written file must also pass the listing's header check, with its caption shrunk to
        // size 3.
        const QVector<ReportEntry> listed = ListReports(tmp.path());
        ASSERT_EQ(listed.size(), 1);
        EXPECT_TRUE(listed[0].caption.startsWith(u"<font size=\"3\"><b>")) << id;
    }
}

// RunResult{} has no rows: all nested folder levels are still made, but they stay empty and
// neither a path nor an error comes back.
TEST(Protocol, EmptyRunWritesNoFileButMakesTheFolder) {
    TempDir tmp;
    const QString folder = tmp.path(QStringLiteral("a/b/Logs"));
    const ProtocolOutcome out = WriteProtocol(RunResult{}, RenameMode::Individual,
                                              test::RunMessages(), kCaptions, At(1, 2, 3), folder);
    EXPECT_TRUE(out.path.isEmpty());
    EXPECT_TRUE(out.error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Without a folder argument the file lands in ProtocolFolder(), which ends in a slash, hence the
// appended u'/'. The file is outside any TempDir, so the test removes it itself.
TEST(Protocol, DefaultFolderIsTheProtocolFolder) {
    const ProtocolOutcome out =
        WriteProtocol(SmallRun(), RenameMode::Dating, test::RunMessages(), kCaptions, At(1, 2, 3));
    EXPECT_EQ(QFileInfo(out.path).absolutePath() + u'/', ProtocolFolder());
    EXPECT_TRUE(QFile::remove(out.path));
}

// Eleven runs share 10:00:00 and a twelfth follows at 10:00:01. The first keeps the plain name,
// the second gets -2, and so on.
TEST(Protocol, RunsInTheSameSecondKeepEachTheirOwnFile) {
    TempDir tmp;
    const MessageTable messages = test::RunMessages();
    QStringList written;
    for (int i = 1; i <= 11; ++i) {
        RunResult run = SmallRun();
        run.successCount = i; // tells the protocols apart
        written.append(
            WriteProtocol(run, RenameMode::Numbering, messages, kCaptions, At(10, 0, 0), tmp.path())
                .path);
    }
    written.append(WriteProtocol(SmallRun(), RenameMode::Numbering, messages, kCaptions,
                                 At(10, 0, 1), tmp.path())
                       .path);
    EXPECT_EQ(QFileInfo(written[0]).fileName(), QStringLiteral("20261203100000.html"));
    EXPECT_EQ(QFileInfo(written[1]).fileName(), QStringLiteral("20261203100000-2.html"));

    // Newest first, also past the ninth twin and across the next second.
    const QVector<ReportEntry> reports = ListReports(tmp.path());
    QStringList listed;
    for (const ReportEntry& e : reports)
        listed.append(e.path);
    QStringList newestFirst = written;
    std::reverse(newestFirst.begin(), newestFirst.end());
    EXPECT_EQ(listed, newestFirst);
}

TEST(Protocol, FailuresComeBackAsErrors) {
    TempDir tmp;
    const MessageTable messages = test::RunMessages();
    // A folder that cannot be made: a file stands in its way.
    const QString blocker = tmp.write(QStringLiteral("Logs"));
    ProtocolOutcome out =
        WriteProtocol(SmallRun(), RenameMode::Numbering, messages, kCaptions, At(1, 2, 3), blocker);
    EXPECT_TRUE(out.path.isEmpty());
    EXPECT_FALSE(out.error.isEmpty());

    // A disk that fills up while the table is written: no cut-off protocol stays.
    RunResult big;
    // 2000 rows make the table far larger than the 4096-byte file size limit set below.
    for (int i = 0; i < 2000; ++i)
        big.rows.push_back({RowStatus::Renamed, tmp.path() + u'/', QString::number(i),
                            QString::number(i) + QStringLiteral(".new"), QString()});
    big.successCount = 2000;
    const QString logs = tmp.mkdir(QStringLiteral("full"));
    struct rlimit saved;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring it
    // lets the write fail with an error instead.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    // The limit applies only to the single WriteProtocol call; the limit and the signal handler
    // are restored right after, before any check can return early.
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    out = WriteProtocol(big, RenameMode::Numbering, messages, kCaptions, At(1, 2, 3), logs);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(out.path.isEmpty());
    EXPECT_FALSE(out.error.isEmpty());
    // The partly written file must be removed, not left behind as a truncated protocol.
    EXPECT_TRUE(QDir(logs).isEmpty());
}

// Accepted: lower- or upper-case tags, and a header with no line end. Rejected: a leading space, a
// byte order mark, size 4, a hidden name, a .txt file and a directory.
TEST(Reports, ListingFiltersAndOrders) {
    TempDir tmp;
    const QString header = QStringLiteral("<font size=\"5\"><b>Run</b></font> <FONT SIZE=\"5\">x");
    tmp.write(QStringLiteral("20250101120000.html"), header.toUtf8() + "\r\n<table>\r\n");
    tmp.write(QStringLiteral("20250101120001.html"), "<FONT Size=\"5\"><B>Upper</B>\n");
    tmp.write(QStringLiteral("20240101120000.html"), "<font size=\"5\"><b>Old</b>");
    tmp.write(QStringLiteral("20250101130000.html"), " <font size=\"5\"><b>blank first</b>\r\n");
    tmp.write(QStringLiteral("20250101140000.html"), "\xEF\xBB\xBF<font size=\"5\"><b>bom</b>\r\n");
    tmp.write(QStringLiteral("20250101150000.html"), "<font size=\"4\"><b>small</b>\r\n");
    tmp.write(QStringLiteral(".20260101000000.html"), "<font size=\"5\"><b>hidden</b>\r\n");
    tmp.write(QStringLiteral("20260101000000.txt"), "<font size=\"5\"><b>text</b>\r\n");
    tmp.mkdir(QStringLiteral("20270101000000.html"));

    // Newest first by name: 20250101120001, 20250101120000, then 20240101120000.
    const QVector<ReportEntry> reports = ListReports(tmp.path());
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[0].path, tmp.path(QStringLiteral("20250101120001.html")));
    // The replaced tag is written in lower case, while the bold tag after it keeps its case.
    EXPECT_EQ(reports[0].caption, QStringLiteral("<font size=\"3\"><B>Upper</B>"));
    // Only the first large font turns small; the rest of the line stays.
    EXPECT_EQ(reports[1].caption,
              QStringLiteral("<font size=\"3\"><b>Run</b></font> <FONT SIZE=\"5\">x"));
    EXPECT_EQ(reports[2].path, tmp.path(QStringLiteral("20240101120000.html")));

    // Deleting takes every visible *.html file, listed or not, and nothing else.
    EXPECT_EQ(DeleteAllReports(tmp.path()), 0);
    QStringList left =
        QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral(".20260101000000.html"),
                                 QStringLiteral("20260101000000.txt"),
                                 QStringLiteral("20270101000000.html")}));
    EXPECT_TRUE(ListReports(tmp.path()).isEmpty());
}

TEST(Reports, MissingFolderAndUndeletableFiles) {
    TempDir tmp;
    EXPECT_TRUE(ListReports(tmp.path(QStringLiteral("none"))).isEmpty());
    // A missing folder counts as empty with nothing failed.
    EXPECT_EQ(DeleteAllReports(tmp.path(QStringLiteral("none"))), 0);

    tmp.write(QStringLiteral("Logs/1.html"), "<font size=\"5\"><b>a</b>");
    tmp.write(QStringLiteral("Logs/2.html"), "<font size=\"5\"><b>b</b>");
    const QByteArray logs = QFile::encodeName(tmp.path(QStringLiteral("Logs")));
    // Mode 0555 removes write permission on the folder, so neither file inside can be unlinked.
    ASSERT_EQ(0, ::chmod(logs.constData(), 0555));
    int failed;
    bool active;
    {
        test::WithoutDacOverride noOverride;
        // When the process may ignore file modes, both deletes would succeed, so active() decides
        // below whether the result means anything.
        active = noOverride.active();
        failed = DeleteAllReports(tmp.path(QStringLiteral("Logs")));
    }
    ::chmod(logs.constData(), 0755);
    if (!active)
        GTEST_SKIP() << "file modes do not apply to this process";
    // Each undeletable file counts once, and both stay listed.
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(ListReports(tmp.path(QStringLiteral("Logs"))).size(), 2);
}

TEST(Reports, CatalogOpensOnlyNewAndChangedFiles) {
    TempDir tmp;
    tmp.write(QStringLiteral("20250101120000.html"), "<font size=\"5\"><b>one</b>\r\n");
    tmp.write(QStringLiteral("20250101120001.html"), "<font size=\"5\"><b>two</b>\r\n");
    tmp.write(QStringLiteral("20250101120002.html"), "no protocol\r\n");
    ReportCatalog catalog(tmp.path());
    ASSERT_EQ(catalog.list().size(), 2);
    // All three files are opened once, including the one that fails the header check.
    EXPECT_EQ(catalog.filesRead(), 3);

    // Asked again with nothing changed: no file is opened, the answer is the same.
    EXPECT_EQ(catalog.list(), ListReports(tmp.path()));
    EXPECT_EQ(catalog.filesRead(), 3);

    // A file written anew under its old name, a new one and a removed one.
    const QString rewritten =
        tmp.write(QStringLiteral("20250101120000.html"), "<font size=\"5\"><b>one again</b>\r\n");
    // A modification time 30 seconds later marks the file as changed even when it was rewritten
    // within the same second.
    TempDir::setModified(rewritten, QDateTime(QDate(2025, 1, 1), QTime(12, 0, 30)));
    tmp.write(QStringLiteral("20250101120003.html"), "<font size=\"5\"><b>three</b>\r\n");
    ASSERT_TRUE(QFile::remove(tmp.path(QStringLiteral("20250101120001.html"))));
    const QVector<ReportEntry> now = catalog.list();
    // Five opens: the three first reads, the rewritten file and the new one. The removed file
    // costs nothing.
    EXPECT_EQ(catalog.filesRead(), 5);
    ASSERT_EQ(now.size(), 2);
    // The order follows the names, so 120003 comes before the rewritten 120000 despite its newer
    // time.
    EXPECT_EQ(now[0].caption, QStringLiteral("<font size=\"3\"><b>three</b>"));
    EXPECT_EQ(now[1].caption, QStringLiteral("<font size=\"3\"><b>one again</b>"));

    // The removed file is forgotten: one of that name written later is read.
    tmp.write(QStringLiteral("20250101120001.html"), "<font size=\"5\"><b>two</b>\r\n");
    EXPECT_EQ(catalog.list().size(), 3);
    // The removed name was dropped from the cache, so its new file is opened again, making six.
    EXPECT_EQ(catalog.filesRead(), 6);
}

} // namespace
} // namespace zarnex
