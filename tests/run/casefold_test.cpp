// The run on a file system that takes names differing only in letter case for
// one name (vfat, exFAT, casefold ext4, SMB shares).
#include "run/rename_run.h"

#include "plan_property.h"
#include "run_support.h"
#include "support/temp_dir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

// The shim must be loaded before the program starts: start again with it.
__attribute__((constructor)) void PreloadShim(int argc, char** argv) {
    const char* preload = std::getenv("LD_PRELOAD");
    if (preload && std::strstr(preload, ZARNEX_CASEFOLD_SHIM))
        return;
    if (::access(ZARNEX_CASEFOLD_SHIM, R_OK) != 0)
        return; // the tests say why they skip
    ::setenv("LD_PRELOAD", ZARNEX_CASEFOLD_SHIM, 1);
    (void)argc;
    ::execv("/proc/self/exe", argv);
}

using test::ScriptedAsker;
using test::TempDir;

// A temporary folder whose look-ups ignore letter case.
struct CaseFreeFolder : ::testing::Test {
    void SetUp() override {
        ::setenv("ZARNEX_CASEFOLD_ROOT", QFile::encodeName(tmp.path()).constData(), 1);
        tmp.write(QStringLiteral("Probe"));
        struct stat st;
        if (::stat(QFile::encodeName(tmp.path(QStringLiteral("PROBE"))).constData(), &st) != 0)
            GTEST_SKIP() << "no file system here ignores letter case: the look-up shim "
                            "could not be preloaded";
        QFile::remove(tmp.path(QStringLiteral("Probe")));
    }
    void TearDown() override { ::unsetenv("ZARNEX_CASEFOLD_ROOT"); }

    QStringList listing() const { return QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden); }

    TempDir tmp;
    QString folder = tmp.path() + u'/';
    MessageTable messages = test::RunMessages();
    CancelFlag cancel{false};
};

// The file is the target itself: the question comes up, and overwriting gives
// it the new letter case; it must never be taken for a second file and deleted.
TEST_F(CaseFreeFolder, LetterCaseOnlyRenameKeepsTheFile) {
    struct Case {
        const char* name;
        OverwriteMode start;
        OverwriteAnswer answer;
        bool renamed;
    };
    const Case cases[] = {
        {"standing all", OverwriteMode::All, OverwriteAnswer::OverwriteThis, true},
        {"overwrite this", OverwriteMode::Ask, OverwriteAnswer::OverwriteThis, true},
        {"overwrite all", OverwriteMode::Ask, OverwriteAnswer::OverwriteAll, true},
        {"skip this", OverwriteMode::Ask, OverwriteAnswer::SkipThis, false},
        {"standing none", OverwriteMode::None, OverwriteAnswer::OverwriteThis, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.write(QStringLiteral("IMG_0001.JPG"), "photo 1");
        tmp.write(QStringLiteral("IMG_0002.JPG"), "photo 2");
        ScriptedAsker asker(c.answer);
        const RunResult r =
            RenameRun({{folder, QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0001.jpg")},
                       {folder, QStringLiteral("IMG_0002.JPG"), QStringLiteral("img_0002.JPG")}},
                      {RenameMode::Individual, c.start}, messages, asker, cancel);
        EXPECT_EQ(asker.questions.size(), c.start == OverwriteMode::Ask
                                              ? (c.answer == OverwriteAnswer::OverwriteAll ? 1 : 2)
                                              : 0);
        EXPECT_EQ(r.successCount, c.renamed ? 2 : 0);
        const QStringList expected = c.renamed ? QStringList{"IMG_0001.jpg", "img_0002.JPG"}
                                               : QStringList{"IMG_0001.JPG", "IMG_0002.JPG"};
        EXPECT_EQ(listing(), expected);
        EXPECT_EQ(TempDir::read(tmp.path(expected[0])), "photo 1");
        EXPECT_EQ(TempDir::read(tmp.path(expected[1])), "photo 2");
        for (const QString& name : listing())
            QFile::remove(tmp.path(name));
    }
}

// Names that differ only in letter case are one name here: a swap spelled
// that way is a swap, and two new names that differ only in case clash.
TEST_F(CaseFreeFolder, NamesCompareAsTheFileSystemComparesThem) {
    tmp.write(QStringLiteral("a.txt"), "a");
    tmp.write(QStringLiteral("b.txt"), "b");
    tmp.write(QStringLiteral("c.txt"), "c");
    tmp.write(QStringLiteral("d.txt"), "d");
    ScriptedAsker asker(OverwriteAnswer::OverwriteThis);
    const RunResult r =
        RenameRun({{folder, QStringLiteral("a.txt"), QStringLiteral("B.TXT")},
                   {folder, QStringLiteral("b.txt"), QStringLiteral("A.TXT")},
                   {folder, QStringLiteral("c.txt"), QStringLiteral("new.txt")},
                   {folder, QStringLiteral("d.txt"), QStringLiteral("NEW.txt")}},
                  {RenameMode::Individual, OverwriteMode::All}, messages, asker, cancel);
    EXPECT_TRUE(asker.questions.isEmpty());
    EXPECT_EQ(r.successCount, 3);
    ASSERT_EQ(r.failureCount, 1);
    EXPECT_EQ(r.rows[0].oldName, QStringLiteral("d.txt"));
    EXPECT_EQ(r.rows[0].errorText, messages.text(94));
    EXPECT_EQ(listing(), QStringList({"A.TXT", "B.TXT", "d.txt", "new.txt"}));
    EXPECT_EQ(TempDir::read(tmp.path(QStringLiteral("B.TXT"))), "a");
    EXPECT_EQ(TempDir::read(tmp.path(QStringLiteral("A.TXT"))), "b");
}

TEST_F(CaseFreeFolder, GeneratedPlansKeepEveryFile) {
    const test::PlanFigures f = test::CheckGeneratedPlans(20261214, 200, tmp.path(), true);
    std::cout << "plans " << f.plans << ", runs " << f.runs << ", files " << f.files
              << ", rows renamed " << f.renamed << ", failed " << f.failed << ", not reached "
              << f.unreached << ", questions " << f.questions << ", stopped runs " << f.stopped
              << ", outside files replaced with consent " << f.replaced << '\n';
    EXPECT_EQ(f.plans, 200);
}

} // namespace
} // namespace zarnex
