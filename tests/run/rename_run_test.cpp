/*
 * Exercises a rename run end to end against real files in temporary folders. Each test builds
 * files, hands preview rows to RenameRun together with a scripted asker and a cancel flag, then
 * checks the returned rows, the counts and what is left on disk. The fixture holds one temporary
 * folder, the message table and the cancel flag that every run in a test shares, and its helpers
 * turn plain names into rows and read contents back. The cases cover result order, overwrite
 * answers and standing modes, moves within one run that depend on each other, shared targets,
 * folders replaced since the listing, names Linux cannot hold and stops. Two further tests check
 * the link-based rename and the existence helpers.
 */
#include "run/rename_run.h"

#include "run/file_checks.h"
#include "run/selection.h"
#include "run_support.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

using test::ScriptedAsker;
using test::SystemError;
using test::TempDir;

// Members are initialised in declaration order, so tmp exists before folder is built from its
// path; folder carries a trailing '/', the form the rows are given in everywhere except
// RefusedByTheFileSystem.
struct RunFixture : ::testing::Test {
    TempDir tmp;
    MessageTable messages = test::RunMessages();
    // Shared by every run of a test: once a test sets it, it stays set for later runs in that test
    // until reset, as StopsAtItsChecks does between its two runs.
    CancelFlag cancel{false};
    QString folder = tmp.path() + u'/';

    // Builds a row in the fixture's folder, with the fields in the order folder, old name, new
    // name.
    PreviewRow row(const QString& oldName, const QString& newName) const {
        return {folder, oldName, newName};
    }
    QByteArray content(const QString& name) const { return TempDir::read(tmp.path(name)); }
    bool exists(const QString& name) const { return QFileInfo::exists(tmp.path(name)); }
    // Always passes the fixture's cancel flag, so a flag set earlier in the test carries into this
    // run; settings default to a value-initialised RunSettings.
    RunResult run(const std::vector<PreviewRow>& rows, OverwriteAsker& asker,
                  RunSettings settings = {}) {
        return RenameRun(rows, settings, messages, asker, cancel);
    }
};

using Expected = std::vector<std::tuple<RowStatus, QString, QString, QString>>;

// Compares result rows field by field in order. The ASSERT on the size returns from this function
// before any index could run past the shorter vector, and SCOPED_TRACE tags each failure with its
// row index.
void ExpectRows(const RunResult& r, const Expected& expected) {
    ASSERT_EQ(r.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.rows[i].status, std::get<0>(expected[i]));
        EXPECT_EQ(r.rows[i].oldName, std::get<1>(expected[i]));
        EXPECT_EQ(r.rows[i].newName, std::get<2>(expected[i]));
        EXPECT_EQ(r.rows[i].errorText, std::get<3>(expected[i]));
    }
}

// Five rows where "gone" does not exist and "three" targets an existing folder. The expected order
// is failures in preview order (gone, three), then successes in preview order (one, two, four).
TEST_F(RunFixture, FailuresFirstInTheirOrderThenSuccesses) {
    tmp.write(QStringLiteral("one"), "1");
    tmp.write(QStringLiteral("two"), "2");
    tmp.write(QStringLiteral("three"), "3");
    tmp.write(QStringLiteral("four"), "4");
    tmp.mkdir(QStringLiteral("taken-by-folder"));
    ScriptedAsker asker;

    const RunResult r = run({row(QStringLiteral("one"), QStringLiteral("one-new")),
                             row(QStringLiteral("gone"), QStringLiteral("gone-new")),
                             row(QStringLiteral("two"), QStringLiteral("two-new")),
                             row(QStringLiteral("three"), QStringLiteral("taken-by-folder")),
                             row(QStringLiteral("four"), QStringLiteral("four-new"))},
                            asker);

    // Short names only, to keep the expected table readable.
    const auto F = RowStatus::Failed, S = RowStatus::Renamed;
    ExpectRows(
        r,
        {{F, QStringLiteral("gone"), QStringLiteral("gone-new"), QStringLiteral("File not found.")},
         // A folder is no file: no question, the move itself is refused.
         {F, QStringLiteral("three"), QStringLiteral("taken-by-folder"), SystemError(EEXIST)},
         {S, QStringLiteral("one"), QStringLiteral("one-new"), {}},
         {S, QStringLiteral("two"), QStringLiteral("two-new"), {}},
         {S, QStringLiteral("four"), QStringLiteral("four-new"), {}}});
    EXPECT_EQ(r.successCount, 3);
    EXPECT_EQ(r.failureCount, 2);
    EXPECT_FALSE(r.stopped);
    // The folder target raises no question, so the EEXIST comes from the move itself and not from
    // an answer.
    EXPECT_TRUE(asker.questions.isEmpty());
    // The row keeps the folder string exactly as given, trailing '/' included.
    EXPECT_EQ(r.rows[0].folder, folder);
    EXPECT_EQ(content(QStringLiteral("one-new")), "1");
    EXPECT_EQ(content(QStringLiteral("four-new")), "4");
    // The refused move leaves "three" where it was, with its content intact.
    EXPECT_EQ(content(QStringLiteral("three")), "3");
    EXPECT_FALSE(exists(QStringLiteral("one")));
}

// Two conflicts a->b and c->d, where b and d exist, under each answer and standing mode.
TEST_F(RunFixture, OverwriteAnswers) {
    // One scenario: start is the standing mode, answer is what the asker returns every time it is
    // asked, questions is how many times it should be asked.
    struct Case {
        const char* name;
        OverwriteMode start;
        OverwriteAnswer answer;
        int questions;
        bool replaced; // both targets replaced, else both untouched
        bool stopped;
    };
    // An "all" answer is given once and then holds for the second conflict, so only one question
    // is asked; cancel stops at the first question, so neither move happens.
    const Case cases[] = {
        {"overwrite this (twice)", OverwriteMode::Ask, OverwriteAnswer::OverwriteThis, 2, true,
         false},
        {"overwrite all", OverwriteMode::Ask, OverwriteAnswer::OverwriteAll, 1, true, false},
        {"skip this (twice)", OverwriteMode::Ask, OverwriteAnswer::SkipThis, 2, false, false},
        {"skip all", OverwriteMode::Ask, OverwriteAnswer::SkipAll, 1, false, false},
        {"cancel", OverwriteMode::Ask, OverwriteAnswer::CancelRun, 1, false, true},
        {"standing all", OverwriteMode::All, OverwriteAnswer::SkipThis, 0, true, false},
        {"standing none", OverwriteMode::None, OverwriteAnswer::OverwriteThis, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, where every file holds its own name as content, so the
        // checks can tell which file ended up where.
        TempDir dir;
        for (const char* name : {"a", "b", "c", "d"})
            dir.write(QString::fromLatin1(name), name);
        const QString f = dir.path() + u'/';
        ScriptedAsker asker(c.answer);
        CancelFlag cancelFlag{false};
        // Settings are brace-initialised as rename mode, then overwrite mode.
        const RunResult r =
            RenameRun({{f, QStringLiteral("a"), QStringLiteral("b")},
                       {f, QStringLiteral("c"), QStringLiteral("d")}},
                      {RenameMode::Numbering, c.start}, messages, asker, cancelFlag);

        EXPECT_EQ(asker.questions.size(), c.questions);
        EXPECT_EQ(r.stopped, c.stopped);
        // A cancel answer is expected to raise the caller's flag as well, not only mark the result
        // as stopped.
        EXPECT_EQ(cancelFlag.load(), c.stopped);
        if (c.stopped) {
            // The run stops at the first question, before any move, so no row is reported at all.
            EXPECT_TRUE(r.rows.empty());
        } else if (c.replaced) {
            EXPECT_EQ(r.successCount, 2);
            ExpectRows(r, {{RowStatus::Renamed, QStringLiteral("a"), QStringLiteral("b"), {}},
                           {RowStatus::Renamed, QStringLiteral("c"), QStringLiteral("d"), {}}});
        } else {
            EXPECT_EQ(r.failureCount, 2);
            ExpectRows(r, {{RowStatus::Failed, QStringLiteral("a"), QStringLiteral("b"),
                            QStringLiteral("Not overwritten.")},
                           {RowStatus::Failed, QStringLiteral("c"), QStringLiteral("d"),
                            QStringLiteral("Not overwritten.")}});
        }
        // When replaced, b holds a's content "a"; otherwise b keeps its own "b".
        EXPECT_EQ(TempDir::read(dir.path(QStringLiteral("b"))), c.replaced ? "a" : "b");
        EXPECT_EQ(TempDir::read(dir.path(QStringLiteral("d"))), c.replaced ? "c" : "d");
        // a is gone exactly when it was moved onto b.
        EXPECT_EQ(QFileInfo::exists(dir.path(QStringLiteral("a"))), !c.replaced);
    }
}

// Files of the run hold each other's new names: whatever the standing
// answer, every file ends under its new name and nothing is asked.
TEST_F(RunFixture, ChainsCyclesAndSwapsKeepEveryFile) {
    using Moves = std::vector<std::pair<const char*, const char*>>;
    // One set of moves that collide only with each other's old names.
    struct Case {
        const char* name;
        Moves moves; // in preview order
    };
    // The swap differs only in letter case, which gives two distinct names on Linux. In the
    // renumbering case h_(6) maps to itself and must come out unchanged.
    const Case cases[] = {
        {"swap", {{"Ab.txt", "aB.txt"}, {"aB.txt", "Ab.txt"}}},
        {"cycle of three", {{"a", "b"}, {"b", "c"}, {"c", "a"}}},
        {"cycle of five", {{"1", "2"}, {"2", "3"}, {"3", "4"}, {"4", "5"}, {"5", "1"}}},
        {"shift by one", {{"x_(1)", "x_(2)"}, {"x_(2)", "x_(3)"}, {"x_(3)", "x_(4)"}}},
        {"renumbered in another order",
         {{"h_(3)", "h_(1)"},
          {"h_(1)", "h_(2)"},
          {"h_(4)", "h_(3)"},
          {"h_(2)", "h_(5)"},
          {"h_(5)", "h_(4)"},
          {"h_(6)", "h_(6)"}}},
        {"chain and swap side by side", {{"p", "q"}, {"s", "t"}, {"t", "s"}, {"q", "r"}}},
    };
    // Each standing mode is paired with an answer that would make a difference if it were ever
    // asked. Because no question is expected, none of these answers should decide anything.
    const std::pair<OverwriteMode, OverwriteAnswer> answers[] = {
        {OverwriteMode::All, OverwriteAnswer::SkipThis},
        {OverwriteMode::None, OverwriteAnswer::OverwriteThis},
        {OverwriteMode::Ask, OverwriteAnswer::OverwriteAll}};
    for (const Case& c : cases) {
        for (const auto& [mode, answer] : answers) {
            // The trace names the case and the mode's integer value, so a failure shows which
            // combination broke.
            SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(int(mode)));
            TempDir dir;
            const QString f = dir.path() + u'/';
            std::vector<PreviewRow> rows;
            for (const auto& [from, to] : c.moves) {
                // Each file is written with its old name as content, so after the run the file
                // named "to" must hold "from".
                dir.write(QString::fromLatin1(from), from);
                rows.push_back({f, QString::fromLatin1(from), QString::fromLatin1(to)});
            }
            ScriptedAsker asker(answer);
            CancelFlag stop{false};
            const RunResult r =
                RenameRun(rows, {RenameMode::Numbering, mode}, messages, asker, stop);
            // Picks out the one case containing a row that keeps its name, by comparing the case
            // name.
            const bool keepsOne = std::strcmp(c.name, "renumbered in another order") == 0;
            // h_(6) keeps its name: unchanged, never asked about, never failed.
            EXPECT_TRUE(asker.questions.isEmpty());
            const int kept = keepsOne ? 1 : 0;
            EXPECT_EQ(r.successCount, int(c.moves.size()) - kept);
            EXPECT_EQ(r.failureCount, 0);
            EXPECT_EQ(r.unchangedCount, kept);
            // The number of entries, hidden ones included, must equal the number of moves. A
            // leftover or lost file, such as a stray temporary name, would change the count.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                      int(c.moves.size()));
            for (const auto& [from, to] : c.moves)
                EXPECT_EQ(TempDir::read(dir.path(QString::fromLatin1(to))), from) << from;
            // Rows come in the order of the preview, whatever order the moves took.
            for (size_t i = 1; i < r.rows.size(); ++i) {
                // Only neighbours with the same status are compared, because rows are grouped by
                // status before order applies. Within a group, the earlier row's old name must sit
                // earlier in the preview than the later one's.
                if (r.rows[i].status == r.rows[i - 1].status) {
                    EXPECT_LT(std::find_if(rows.begin(), rows.end(),
                                           [&](const PreviewRow& p) {
                                               return p.oldName == r.rows[i - 1].oldName;
                                           }),
                              std::find_if(rows.begin(), rows.end(), [&](const PreviewRow& p) {
                                  return p.oldName == r.rows[i].oldName;
                              }));
                }
            }
        }
    }
}

// Two rows with one new name: the first gets it, the later ones fail, and no
// answer lets one replace the other.
TEST_F(RunFixture, RowsSharingANewName) {
    // The same checks run under every standing mode, each time in a fresh folder.
    for (const OverwriteMode mode : {OverwriteMode::All, OverwriteMode::None, OverwriteMode::Ask}) {
        SCOPED_TRACE(int(mode));
        TempDir dir;
        const QString f = dir.path() + u'/';
        for (const char* name : {"a", "b", "c", "d", "taken"})
            dir.write(QString::fromLatin1(name), name);
        ScriptedAsker asker(OverwriteAnswer::OverwriteAll);
        CancelFlag stop{false};
        // a, b and d all target "same", which does not exist; c targets "taken", an existing file
        // that is not part of the run.
        const RunResult r = RenameRun({{f, QStringLiteral("a"), QStringLiteral("same")},
                                       {f, QStringLiteral("b"), QStringLiteral("same")},
                                       {f, QStringLiteral("c"), QStringLiteral("taken")},
                                       {f, QStringLiteral("d"), QStringLiteral("same")}},
                                      {RenameMode::Individual, mode}, messages, asker, stop);
        // The one question: about the file outside the run.
        EXPECT_EQ(asker.questions, mode == OverwriteMode::Ask
                                       ? QStringList{f + QStringLiteral("taken")}
                                       : QStringList{});
        // Under All, and under Ask with the OverwriteAll answer, c replaces "taken"; only None
        // leaves it.
        const bool replaced = mode != OverwriteMode::None;
        Expected expected{
            {RowStatus::Failed, QStringLiteral("b"), QStringLiteral("same"), messages.text(94)},
            {RowStatus::Failed, QStringLiteral("d"), QStringLiteral("same"), messages.text(94)},
            {RowStatus::Renamed, QStringLiteral("a"), QStringLiteral("same"), {}}};
        // c's row depends on the mode. When it is replaced it is a success and goes last, after a.
        // Otherwise it is a failure and, since failures keep preview order, it goes between b (row
        // 1) and d (row 3): b, c, d, a.
        const auto c = std::make_tuple(replaced ? RowStatus::Renamed : RowStatus::Failed,
                                       QStringLiteral("c"), QStringLiteral("taken"),
                                       replaced ? QString() : QStringLiteral("Not overwritten."));
        if (replaced)
            expected.push_back(c);
        else
            expected.insert(expected.begin() + 1, c);
        ExpectRows(r, expected);
        // The first row in preview order gets the shared name, so "same" holds a's content and b
        // and d stay put.
        EXPECT_EQ(TempDir::read(dir.path(QStringLiteral("same"))), "a");
        EXPECT_EQ(TempDir::read(dir.path(QStringLiteral("b"))), "b");
        EXPECT_EQ(TempDir::read(dir.path(QStringLiteral("d"))), "d");
        EXPECT_EQ(TempDir::read(dir.path(QStringLiteral("taken"))), replaced ? "c" : "taken");
    }
}

// A row whose new name a file of the run keeps (its own row fails) fails too,
// and the file is not replaced whatever the answer.
TEST_F(RunFixture, NameKeptByAFileOfTheRunIsNeverReplaced) {
    // Plan: a->b, b->folder and c->a. b's row fails on the folder (EEXIST), so b keeps its name
    // and a->b fails. a then keeps its name, so c->a fails too. The result is three failures, all
    // in preview order.
    tmp.write(QStringLiteral("a"), "a");
    tmp.write(QStringLiteral("b"), "b");
    tmp.write(QStringLiteral("c"), "c");
    tmp.mkdir(QStringLiteral("folder"));
    // Under standing mode All the OverwriteThis answer is never consulted; even so, neither b nor
    // a is replaced.
    ScriptedAsker asker(OverwriteAnswer::OverwriteThis);
    const RunResult r = run({row(QStringLiteral("a"), QStringLiteral("b")),
                             row(QStringLiteral("b"), QStringLiteral("folder")),
                             row(QStringLiteral("c"), QStringLiteral("a"))},
                            asker, {RenameMode::Numbering, OverwriteMode::All});
    EXPECT_TRUE(asker.questions.isEmpty());
    EXPECT_EQ(r.successCount, 0);
    ASSERT_EQ(r.failureCount, 3);
    EXPECT_EQ(r.rows[0].errorText, messages.text(95));
    EXPECT_EQ(r.rows[1].errorText, SystemError(EEXIST));
    EXPECT_EQ(r.rows[2].errorText, messages.text(95));
    // Every file still holds its own content, so nothing was moved or replaced.
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(content(QString::fromLatin1(name)), name);
}

// The folder is swapped for a link to another folder while the run waits for
// an answer: the moves still happen in the folder that was planned.
TEST_F(RunFixture, FolderSwappedForALinkMidRun) {
    // The folder d holds a, b and c; b->c conflicts and raises the one question.
    tmp.write(QStringLiteral("d/a"), "a");
    tmp.write(QStringLiteral("d/b"), "b");
    tmp.write(QStringLiteral("d/c"), "c");
    tmp.mkdir(QStringLiteral("elsewhere"));
    const QString d = tmp.path(QStringLiteral("d")) + u'/';
    ScriptedAsker asker(OverwriteAnswer::SkipThis);
    // While the question is open, d is moved to "old" and a link named d, pointing at "elsewhere",
    // takes its place.
    asker.onAsk = [&] {
        ASSERT_TRUE(QFile::rename(tmp.path(QStringLiteral("d")), tmp.path(QStringLiteral("old"))));
        ASSERT_EQ(0, ::symlink("elsewhere", QFile::encodeName(tmp.path(QStringLiteral("d")))));
    };
    // Default settings ask about the conflict. The SkipThis answer leaves c alone, and the second
    // row a->x must still land in the original folder.
    const RunResult r = RenameRun({{d, QStringLiteral("b"), QStringLiteral("c")},
                                   {d, QStringLiteral("a"), QStringLiteral("x")}},
                                  {}, messages, asker, cancel);
    EXPECT_EQ(asker.questions.size(), 1);
    EXPECT_EQ(r.successCount, 1);
    // The folder now called "old" is the one that was planned, and x is there with a's content.
    EXPECT_EQ(content(QStringLiteral("old/x")), "a");
    // Nothing went through the new link.
    EXPECT_TRUE(QDir(tmp.path(QStringLiteral("elsewhere"))).isEmpty());
}

// Between the listing and the run a folder is moved away and something else
// put in its place. Its rows fail with a text of their own and nothing is
// renamed through the replacement; the rows of other folders go on.
TEST_F(RunFixture, FolderReplacedSinceTheListing) {
    // One way to put something in d's place; renamed says whether the rows of d still succeed.
    struct Case {
        const char* what;
        std::function<void()> replace;
        bool renamed; // in the folder the listing saw (now "old")
    };
    // Encodes a name under the temporary folder into file-system bytes for the POSIX calls.
    const auto path = [&](const char* name) {
        return QFile::encodeName(tmp.path(QString::fromLatin1(name)));
    };
    // The third case succeeds because its link leads back to the very folder the listing saw, now
    // called "old"; the other two put a different folder at the path.
    const Case cases[] = {
        {"link to another folder", [&] { ASSERT_EQ(0, ::symlink("elsewhere", path("d"))); }, false},
        {"another folder of that name",
         [&] {
             tmp.write(QStringLiteral("d/a"), "other a");
             tmp.write(QStringLiteral("d/b"), "other b");
         },
         false},
        {"link to the folder itself at its new place",
         [&] { ASSERT_EQ(0, ::symlink("old", path("d"))); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The files are rebuilt for each case because the whole temporary folder is wiped at the
        // end of the loop.
        tmp.write(QStringLiteral("d/a"), "a");
        tmp.write(QStringLiteral("d/b"), "b");
        tmp.write(QStringLiteral("e/c"), "c");
        tmp.write(QStringLiteral("elsewhere/a"), "elsewhere a");
        // Only d and e are listed, so "elsewhere" is never part of the selection.
        const Selection listed =
            ListSelection({tmp.path(QStringLiteral("d")), tmp.path(QStringLiteral("e"))});
        ASSERT_EQ(listed.files.size(), 3);
        const QString d = tmp.path(QStringLiteral("d")) + u'/';
        const QString e = tmp.path(QStringLiteral("e")) + u'/';
        // d is moved away after the listing and before the run; then the case's replacement is put
        // at its path.
        ASSERT_EQ(0, ::rename(path("d"), path("old")));
        c.replace();

        ScriptedAsker asker(OverwriteAnswer::OverwriteAll);
        RunSettings settings;
        // The run gets the folders recorded at listing time; listed must stay alive until the run
        // returns, as it does here in the loop's scope.
        settings.listedFolders = &listed.folders;
        const RunResult r = run({{d, QStringLiteral("a"), QStringLiteral("x")},
                                 {d, QStringLiteral("b"), QStringLiteral("y")},
                                 {e, QStringLiteral("c"), QStringLiteral("z")}},
                                asker, settings);
        EXPECT_TRUE(asker.questions.isEmpty());
        if (c.renamed) {
            EXPECT_EQ(r.successCount, 3);
            EXPECT_EQ(content(QStringLiteral("old/x")), "a");
        } else {
            // Both rows of d fail with their own message and come first in preview order; e's row
            // succeeds after them.
            ExpectRows(
                r,
                {{RowStatus::Failed, QStringLiteral("a"), QStringLiteral("x"), messages.text(96)},
                 {RowStatus::Failed, QStringLiteral("b"), QStringLiteral("y"), messages.text(96)},
                 {RowStatus::Renamed, QStringLiteral("c"), QStringLiteral("z"), {}}});
            EXPECT_EQ(content(QStringLiteral("old/a")), "a");
            EXPECT_EQ(content(QStringLiteral("old/b")), "b");
            // The other folder keeps its file and gains neither x nor a replacement of a.
            EXPECT_EQ(content(QStringLiteral("elsewhere/a")), "elsewhere a");
            EXPECT_FALSE(exists(QStringLiteral("elsewhere/x")));
            EXPECT_FALSE(exists(QStringLiteral("d/x")));
        }
        // Rows of the untouched folder e are moved in every case.
        EXPECT_EQ(content(QStringLiteral("e/z")), "c");
        // Clears the folder and recreates it empty, so the next case starts from nothing.
        ASSERT_TRUE(QDir(tmp.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(tmp.path()));
    }
}

// A folder the user reaches through a link of his own is renamed in as he
// gave it: only links put there since the listing are refused.
TEST_F(RunFixture, FolderTickedThroughALinkRenames) {
    // The user's link "via" already exists when the listing is made, unlike the links in the tests
    // above.
    tmp.write(QStringLiteral("real/a"), "a");
    ASSERT_EQ(0, ::symlink("real", QFile::encodeName(tmp.path(QStringLiteral("via")))));
    const Selection listed = ListSelection({tmp.path(QStringLiteral("via"))});
    // The listing keeps the path through the link rather than resolving it to "real".
    ASSERT_EQ(listed.files, QStringList({tmp.path(QStringLiteral("via/a"))}));
    ScriptedAsker asker;
    RunSettings settings;
    settings.listedFolders = &listed.folders;
    const RunResult r =
        run({{tmp.path(QStringLiteral("via")) + u'/', QStringLiteral("a"), QStringLiteral("b")}},
            asker, settings);
    EXPECT_EQ(r.successCount, 1);
    // The move goes through the link into the real folder.
    EXPECT_EQ(content(QStringLiteral("real/b")), "a");
}

// The front end words the question (see the window's overwrite dialog).
TEST_F(RunFixture, QuestionNamesTheTarget) {
    // b & c already exists, so a->"b & c" must raise a question.
    tmp.write(QStringLiteral("a"));
    tmp.write(QStringLiteral("b & c"));
    ScriptedAsker asker(OverwriteAnswer::SkipThis);
    run({row(QStringLiteral("a"), QStringLiteral("b & c"))}, asker);
    ASSERT_EQ(asker.questions.size(), 1);
    // The question is the full target path, with the ampersand passed through unchanged.
    EXPECT_EQ(asker.questions[0], folder + QStringLiteral("b & c"));
}

// A new name that is the old one byte for byte: unchanged under every
// standing answer and every answer the question could get, which never comes.
TEST_F(RunFixture, SameNameIsUnchangedWithoutAQuestion) {
    // Even a cancel answer cannot stop the run here, because the question is never asked.
    const std::pair<OverwriteMode, OverwriteAnswer> answers[] = {
        {OverwriteMode::All, OverwriteAnswer::OverwriteThis},
        {OverwriteMode::None, OverwriteAnswer::OverwriteThis},
        {OverwriteMode::Ask, OverwriteAnswer::OverwriteThis},
        {OverwriteMode::Ask, OverwriteAnswer::SkipThis},
        {OverwriteMode::Ask, OverwriteAnswer::CancelRun},
    };
    for (const auto& [mode, answer] : answers) {
        SCOPED_TRACE(std::to_string(int(mode)) + "/" + std::to_string(int(answer)));
        // Written again on every pass, so each run starts from the same file.
        tmp.write(QStringLiteral("same.txt"), "x");
        ScriptedAsker asker(answer);
        RunSettings settings;
        settings.overwrite = mode;
        const RunResult r =
            run({row(QStringLiteral("same.txt"), QStringLiteral("same.txt"))}, asker, settings);
        EXPECT_TRUE(asker.questions.isEmpty());
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0].status, RowStatus::Unchanged);
        // An unchanged row carries the RowUnchanged message in its errorText field.
        EXPECT_EQ(r.rows[0].errorText, messages.text(Msg::RowUnchanged));
        // Unchanged counts as neither a success nor a failure.
        EXPECT_EQ(r.successCount + r.failureCount, 0);
        EXPECT_EQ(r.unchangedCount, 1);
        EXPECT_FALSE(r.stopped);
        EXPECT_EQ(content(QStringLiteral("same.txt")), "x");
    }
}

// rename(2) does nothing at all when both names are links to one file; an
// allowed overwrite must still leave the file under its new name only.
TEST_F(RunFixture, OverwritingAHardLinkOfTheSameFileMovesIt) {
    // Both answers that allow the overwrite are checked.
    for (OverwriteAnswer answer : {OverwriteAnswer::OverwriteThis, OverwriteAnswer::OverwriteAll}) {
        SCOPED_TRACE(int(answer));
        tmp.write(QStringLiteral("a"), "same inode");
        // b is a hard link to a, so both names refer to one inode. rename(2) then reports success
        // yet leaves both names in place.
        ASSERT_EQ(0, ::link(QFile::encodeName(tmp.path(QStringLiteral("a"))).constData(),
                            QFile::encodeName(tmp.path(QStringLiteral("b"))).constData()));
        ScriptedAsker asker(answer);
        const RunResult r = run({row(QStringLiteral("a"), QStringLiteral("b"))}, asker);
        // b exists, so the question is still asked even though it is the same file.
        EXPECT_EQ(asker.questions.size(), 1);
        EXPECT_EQ(r.successCount, 1);
        EXPECT_FALSE(exists(QStringLiteral("a")));
        EXPECT_EQ(content(QStringLiteral("b")), "same inode");
        // a is already gone after the run; removing b clears the folder for the next answer.
        QFile::remove(tmp.path(QStringLiteral("b")));
    }
}

// PHOTO.JPG does not exist on a case-sensitive file system, so there is no conflict and no
// question.
TEST_F(RunFixture, LetterCaseIsAnotherNameOnLinux) {
    tmp.write(QStringLiteral("photo.jpg"), "p");
    ScriptedAsker asker;
    const RunResult r = run({row(QStringLiteral("photo.jpg"), QStringLiteral("PHOTO.JPG"))}, asker);
    EXPECT_TRUE(asker.questions.isEmpty());
    EXPECT_EQ(r.successCount, 1);
    EXPECT_EQ(content(QStringLiteral("PHOTO.JPG")), "p");
    EXPECT_FALSE(exists(QStringLiteral("photo.jpg")));
}

TEST_F(RunFixture, LinksAreEntriesOfTheirOwn) {
    // write returns the path of the file, which the link's resolved target is compared against
    // below.
    const QString target = tmp.write(QStringLiteral("target.txt"), "t");
    ASSERT_EQ(0, ::symlink("target.txt",
                           QFile::encodeName(tmp.path(QStringLiteral("link"))).constData()));
    ASSERT_EQ(0, ::symlink("nowhere",
                           QFile::encodeName(tmp.path(QStringLiteral("dangling"))).constData()));
    tmp.write(QStringLiteral("src"), "s");
    ScriptedAsker asker(OverwriteAnswer::SkipThis);
    // src targets an existing dangling link and SkipThis refuses it; link->link2 has no conflict.
    const RunResult r = run({row(QStringLiteral("src"), QStringLiteral("dangling")),
                             row(QStringLiteral("link"), QStringLiteral("link2"))},
                            asker);
    // A dangling link still holds its name; the link itself moves, not its target.
    EXPECT_EQ(asker.questions, QStringList({folder + QStringLiteral("dangling")}));
    EXPECT_EQ(r.failureCount, 1);
    EXPECT_EQ(r.successCount, 1);
    // link2 still points at target.txt, so the link itself was moved and its target was left
    // alone.
    EXPECT_EQ(QFileInfo(tmp.path(QStringLiteral("link2"))).symLinkTarget(), target);
    EXPECT_EQ(content(QStringLiteral("target.txt")), "t");
}

TEST_F(RunFixture, NamesThatCannotBeALinuxEntry) {
    // U+00E4 takes 2 bytes in UTF-8, so 128 of them make 256 bytes, one past the 255-byte entry
    // limit. Longest is 127*2+1 = 255 bytes.
    const QString tooLong = QString(128, QChar(0xE4));        // 256 bytes in UTF-8
    const QString longest = QString(127, QChar(0xE4)) + u'x'; // 255 bytes
    struct Case {
        QString newName;
        // The errno expected in the row's text, or 0 when the rename must succeed.
        int error; // 0: renamed
    };
    // A slash, a NUL, the empty name, "." and ".." give EINVAL; the lone high surrogate U+D800
    // cannot be encoded and gives EILSEQ. The case at the 255-byte limit is last and must succeed.
    const Case cases[] = {
        {QStringLiteral("sub/escape"), EINVAL},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("byte"), EINVAL},
        {QString(), EINVAL},
        {QStringLiteral("."), EINVAL},
        {QStringLiteral(".."), EINVAL},
        {tooLong, ENAMETOOLONG},
        {QStringLiteral("half") + QChar(0xD800) + QStringLiteral("pair"), EILSEQ},
        {longest, 0},
    };
    // sub exists, so "sub/escape" would be a workable path if the slash were let through; the
    // check after the loop confirms it was not.
    tmp.mkdir(QStringLiteral("sub"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName.toStdString());
        // Rewritten on every pass; only the last case moves the file away.
        tmp.write(QStringLiteral("file"), "f");
        ScriptedAsker asker;
        const RunResult r = run({row(QStringLiteral("file"), c.newName)}, asker);
        ASSERT_EQ(r.rows.size(), 1u);
        if (c.error) {
            EXPECT_EQ(r.rows[0].errorText, SystemError(c.error));
            EXPECT_EQ(content(QStringLiteral("file")), "f");
        } else {
            EXPECT_EQ(r.rows[0].status, RowStatus::Renamed);
            EXPECT_EQ(content(longest), "f");
        }
    }
    EXPECT_FALSE(exists(QStringLiteral("sub/escape")));
}

// A name that is not UTF-8 is carried as its bytes from the listing to the
// move; a name that lost its bytes on the way (U+FFFD in their place, as Qt's
// own file-name codec gives) is refused rather than taken for another file.
TEST_F(RunFixture, NameThatIsNotUtf8RenamesAndALossyNameIsRefused) {
    // The byte 0xFF makes the name invalid UTF-8; it is built as raw bytes so no codec touches it.
    const QByteArray bad = QFile::encodeName(folder) + "bad\xff.txt";
    // Created with open(2) so the raw bytes reach the file system exactly.
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The name as the listing hands it on.
    const Selection s = ListSelection({tmp.path()});
    ASSERT_EQ(s.files.size(), 1);
    // The old name as the listing carries it, which must map back to the same bytes.
    const QString oldName = QFileInfo(s.files[0]).fileName();

    ScriptedAsker asker;
    // U+FFFD stands where the byte was lost. The run refuses it with EILSEQ rather than look up
    // some other file, and creates nothing.
    RunResult r = run({row(QStringLiteral("bad\uFFFD.txt"), QStringLiteral("lossy.txt"))}, asker);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].errorText, SystemError(EILSEQ));
    EXPECT_FALSE(exists(QStringLiteral("lossy.txt")));

    // The asker is reused; no question is expected because good.txt does not exist.
    r = run({row(oldName, QStringLiteral("good.txt"))}, asker);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].status, RowStatus::Renamed) << r.rows[0].errorText.toStdString();
    struct stat st;
    // lstat failing on the raw bytes shows the original entry is gone, renamed rather than copied.
    EXPECT_NE(0, ::lstat(bad.constData(), &st));
    EXPECT_TRUE(exists(QStringLiteral("good.txt")));
}

// The builder flags a row without value; the run leaves its file alone and
// records the message. The text of the new name decides nothing: a file may
// well be called like the marker.
TEST_F(RunFixture, NoValueRowsFailUntouchedWhateverTheirText) {
    // flagged is whether the builder marked the row as having no value; the new name's text alone
    // must not matter.
    struct Case {
        QString newName;
        bool flagged;
    };
    const Case cases[] = {
        {QStringLiteral("[no date: skipped]"), true},
        {QStringLiteral("plain.mp3"), true},
        {QStringLiteral("no date found.mp3"), false}, // holds the marker text, yet a good name
        {QStringLiteral("x no tags x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName.toStdString());
        TempDir dir;
        dir.write(QStringLiteral("song.mp3"), "m");
        ScriptedAsker asker;
        CancelFlag cancelFlag{false};
        PreviewRow row{dir.path() + u'/', QStringLiteral("song.mp3"), c.newName};
        // Only this flag decides whether the run skips the row.
        row.set(RowFlag::NoValue, c.flagged);
        const RunResult r =
            RenameRun({row}, {RenameMode::Dating, OverwriteMode::Ask}, messages, asker, cancelFlag);
        ASSERT_EQ(r.rows.size(), 1u);
        if (c.flagged) {
            EXPECT_EQ(r.rows[0].status, RowStatus::Failed);
            // A flagged row shows "-" as its new name and moves the text it carried into
            // errorText.
            EXPECT_EQ(r.rows[0].newName, QStringLiteral("-"));
            EXPECT_EQ(r.rows[0].errorText, c.newName);
            EXPECT_TRUE(QFileInfo::exists(dir.path(QStringLiteral("song.mp3"))));
        } else {
            EXPECT_EQ(r.rows[0].status, RowStatus::Renamed);
            EXPECT_TRUE(QFileInfo::exists(dir.path(c.newName)));
        }
    }
}

// Three files, three renames, with the stop flag set at two different moments.
TEST_F(RunFixture, StopsAtItsChecks) {
    for (const char* name : {"1", "2", "3"})
        tmp.write(QString::fromLatin1(name));
    const std::vector<PreviewRow> rows = {row(QStringLiteral("1"), QStringLiteral("1n")),
                                          row(QStringLiteral("2"), QStringLiteral("2n")),
                                          row(QStringLiteral("3"), QStringLiteral("3n"))};
    ScriptedAsker asker;

    // Set before the start: nothing is touched.
    cancel = true;
    // Cancel is already set, so the run stops before touching any file and reports no rows.
    RunResult r = run(rows, asker);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(exists(QStringLiteral("1")));

    // Set while the second row is in hand: seen just before its rename, so the
    // second file keeps its name and gets no row.
    cancel = false;
    // The progress callback receives done, total and a name. Raising cancel after the first rename
    // means the check before the second rename sees it.
    r = RenameRun(rows, {}, messages, asker, cancel,
                  [&](qint64 done, qint64 total, const QString&) {
                      // total is the row count, 3.
                      EXPECT_EQ(total, 3);
                      if (done == 1)
                          cancel = true;
                  });
    EXPECT_TRUE(r.stopped);
    ExpectRows(r, {{RowStatus::Renamed, QStringLiteral("1"), QStringLiteral("1n"), {}}});
    // Only the first file moved; the second has no row because the stop came before its rename.
    EXPECT_TRUE(exists(QStringLiteral("2")));
    EXPECT_TRUE(exists(QStringLiteral("3")));
}

TEST_F(RunFixture, StopWhileTheQuestionIsOpen) {
    tmp.write(QStringLiteral("a"), "a");
    tmp.write(QStringLiteral("b"), "b");
    ScriptedAsker asker(OverwriteAnswer::OverwriteThis);
    // The flag is set while the question is open, so even the OverwriteThis answer must not lead
    // to a replacement.
    asker.onAsk = [&] { cancel = true; }; // the window is closed meanwhile
    const RunResult r = run({row(QStringLiteral("a"), QStringLiteral("b"))}, asker);
    EXPECT_TRUE(r.stopped);
    // The stop takes effect before any move, so no row is reported and b keeps its content.
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(content(QStringLiteral("b")), "b");
}

TEST_F(RunFixture, CancelAnswerAtTheThirdOfFive) {
    for (const char* name : {"1", "2", "3", "4", "5", "taken"})
        tmp.write(QString::fromLatin1(name));
    ScriptedAsker asker(OverwriteAnswer::CancelRun);
    // Rows 1 and 2 move freely; row 3 meets "taken", the question is answered with CancelRun, and
    // rows 4 and 5 are never attempted.
    const RunResult r = run({row(QStringLiteral("1"), QStringLiteral("1n")),
                             row(QStringLiteral("2"), QStringLiteral("2n")),
                             row(QStringLiteral("3"), QStringLiteral("taken")),
                             row(QStringLiteral("4"), QStringLiteral("4n")),
                             row(QStringLiteral("5"), QStringLiteral("5n"))},
                            asker);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.successCount, 2);
    // Only the two completed renames get rows; the cancelled row gets none.
    EXPECT_EQ(r.rows.size(), 2u);
    EXPECT_TRUE(exists(QStringLiteral("4")));
}

TEST_F(RunFixture, RefusedByTheFileSystem) {
    tmp.write(QStringLiteral("ro/file"), "f");
    const QByteArray ro = QFile::encodeName(tmp.path(QStringLiteral("ro")));
    // Mode 0555 removes write permission on the folder, so creating or removing entries in it is
    // refused with EACCES.
    ASSERT_EQ(0, ::chmod(ro.constData(), 0555));
    RunResult r;
    bool active;
    {
        // Whether the mode bits bind this process is read from noOverride.active() and decides
        // below whether the test is skipped.
        test::WithoutDacOverride noOverride;
        active = noOverride.active();
        ScriptedAsker asker;
        // The folder is given without its trailing '/'; the row must keep it as given.
        r = RenameRun({{tmp.path(QStringLiteral("ro")), QStringLiteral("file"),
                        QStringLiteral("renamed")}}, // folder without its '/'
                      {}, messages, asker, cancel);
    }
    ::chmod(ro.constData(), 0755);
    if (!active)
        GTEST_SKIP() << "file modes do not apply to this process";
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].errorText, SystemError(EACCES));
    // The row's folder field is the string that was passed in, with no '/' added.
    EXPECT_EQ(r.rows[0].folder, tmp.path(QStringLiteral("ro")));
}

TEST(RenameHelpers, LinkFallbackNeverReplaces) {
    TempDir tmp;
    tmp.write(QStringLiteral("a"), "a");
    tmp.write(QStringLiteral("b"), "b");
    const QByteArray a = QFile::encodeName(tmp.path(QStringLiteral("a")));
    const QByteArray b = QFile::encodeName(tmp.path(QStringLiteral("b")));
    const QByteArray c = QFile::encodeName(tmp.path(QStringLiteral("c")));
    // EEXIST is returned and b is left intact: this path refuses an existing target and never
    // replaces it. AT_FDCWD resolves the paths from the working directory, and here they are
    // absolute.
    EXPECT_EQ(RenameByLink(AT_FDCWD, a.constData(), b.constData()), EEXIST);
    EXPECT_EQ(TempDir::read(tmp.path(QStringLiteral("b"))), "b");
    // With a free target it returns 0, and the file ends up only under the new name.
    EXPECT_EQ(RenameByLink(AT_FDCWD, a.constData(), c.constData()), 0);
    EXPECT_EQ(TempDir::read(tmp.path(QStringLiteral("c"))), "a");
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral("a"))));
}

TEST(RenameHelpers, ExistenceTests) {
    TempDir tmp;
    const QString file = tmp.write(QStringLiteral("f"));
    const QString folder = tmp.mkdir(QStringLiteral("d"));
    ASSERT_EQ(0, ::symlink("d", QFile::encodeName(tmp.path(QStringLiteral("l"))).constData()));
    // A trailing '/' still counts as the file here.
    EXPECT_TRUE(FileExistsPlain(file));
    EXPECT_TRUE(FileExistsPlain(file + u'/'));
    EXPECT_FALSE(FileExistsPlain(folder));
    // A link counts as a plain entry in its own right even when it points at a folder.
    EXPECT_TRUE(FileExistsPlain(tmp.path(QStringLiteral("l")))); // the link, not its folder
    EXPECT_FALSE(FileExistsPlain(tmp.path(QStringLiteral("none"))));
    // The empty path reports false.
    EXPECT_FALSE(FileExistsPlain(QString()));
    EXPECT_TRUE(FolderExists(folder));
    // FolderExists accepts the path with or without the trailing '/', but is false for a file or a
    // missing path.
    EXPECT_TRUE(FolderExists(folder + u'/'));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(FolderExists(tmp.path(QStringLiteral("none"))));
}

} // namespace
} // namespace zarnex
