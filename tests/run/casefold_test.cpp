// The run on a file system that takes names differing only in letter case for
// one name (vfat, exFAT, casefold ext4, SMB shares).
#include "run/rename_plan.h"
#include "run/rename_run.h"

#include "plan_property.h"
#include "run_support.h"
#include "support/casefold_mount.h"
#include "support/temp_dir.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace zarnex {
namespace {

// The shim must be loaded before the program starts: start again with it.
__attribute__((constructor)) void PreloadShim(int argc, char** argv) {
    // After the re-exec, LD_PRELOAD holds the shim, so this return ends what would otherwise be an
    // endless exec loop.
    const char* preload = std::getenv("LD_PRELOAD");
    if (preload && std::strstr(preload, ZARNEX_CASEFOLD_SHIM))
        return;
    // Without a readable shim the process goes on unchanged, and SetUp's probe skips the Shim
    // tests.
    if (::access(ZARNEX_CASEFOLD_SHIM, R_OK) != 0)
        return; // the tests say why they skip
    ::setenv("LD_PRELOAD", ZARNEX_CASEFOLD_SHIM, 1);
    (void)argc;
    ::execv("/proc/self/exe", argv);
}

using test::ScriptedAsker;
using test::TempDir;

// Where look-ups ignore letter case: the preloaded shim over a plain folder,
// or a FUSE file system that folds case.
enum class CaseFree { Shim, Fuse };

// GoogleTest uses this overload to print the parameter in failure messages.
void PrintTo(CaseFree kind, std::ostream* out) {
    *out << (kind == CaseFree::Shim ? "look-up shim" : "FUSE file system");
}

struct CaseFreeFolder : ::testing::TestWithParam<CaseFree> {
    void SetUp() override {
        // The FUSE variant mounts a case-folding file system with "backing" as its store and works
        // under "mnt". Without a working mount the test is skipped with the mount's reason.
        if (GetParam() == CaseFree::Fuse) {
            mount = std::make_unique<test::CaseFoldMount>(QStringLiteral(ZARNEX_CASEFOLD_FUSE),
                                                          tmp.mkdir(QStringLiteral("backing")),
                                                          tmp.mkdir(QStringLiteral("mnt")));
            if (!mount->mounted())
                GTEST_SKIP() << "no case-folding FUSE file system here: "
                             << mount->problem().toStdString();
            root = tmp.path(QStringLiteral("mnt"));
        } else {
            ::setenv("ZARNEX_CASEFOLD_ROOT", QFile::encodeName(tmp.path()).constData(), 1);
        }
        // The trailing slash is part of the folder as PreviewRow carries it.
        folder = root + u'/';
        // Writing "Probe" and then finding it as "PROBE" proves that look-ups here ignore letter
        // case. If they do not, the test is skipped.
        write(QStringLiteral("Probe"));
        struct stat st;
        if (::stat(QFile::encodeName(path(QStringLiteral("PROBE"))).constData(), &st) != 0)
            GTEST_SKIP() << "no file system here ignores letter case: the look-up shim "
                            "could not be preloaded";
        // The probe is removed so each test starts from an empty folder listing.
        QFile::remove(path(QStringLiteral("Probe")));
    }
    void TearDown() override { ::unsetenv("ZARNEX_CASEFOLD_ROOT"); }

    QString path(const QString& name) const { return root + u'/' + name; }
    void write(const QString& name, const QByteArray& contents = {}) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(contents), contents.size());
    }
    // Hidden files are included so that dot files left behind also show up in the comparisons.
    QStringList listing() const { return QDir(root).entryList(QDir::Files | QDir::Hidden); }

    // Declaration order matters here. root's initializer reads tmp, so tmp must come first.
    // Members are destroyed in reverse order, so mount is unmounted before tmp deletes the
    // folders.
    TempDir tmp;
    std::unique_ptr<test::CaseFoldMount> mount; // unmounted before tmp goes
    QString root = tmp.path();
    QString folder;
    MessageTable messages = test::RunMessages();
    CancelFlag cancel{false};
};

// The empty prefix and the name generator yield test names ending in Shim or Fuse.
INSTANTIATE_TEST_SUITE_P(, CaseFreeFolder, ::testing::Values(CaseFree::Shim, CaseFree::Fuse),
                         [](const ::testing::TestParamInfo<CaseFree>& info) {
                             return std::string(info.param == CaseFree::Shim ? "Shim" : "Fuse");
                         });

// The file is the target itself: a change of letter case is no conflict
// under any overwrite answer (never a question, never a failure), and the
// file is never taken for a second one and deleted. A name that stays byte
// for byte is unchanged.
TEST_P(CaseFreeFolder, LetterCaseOnlyRenameIsNeverAConflict) {
    struct Case {
        const char* name;
        OverwriteMode start;
        OverwriteAnswer answer;
    };
    // The five cases cover the three starting modes and every asker answer. Because no question
    // may be asked, the answer must never matter.
    const Case cases[] = {
        {"standing all", OverwriteMode::All, OverwriteAnswer::OverwriteThis},
        {"ask, would overwrite", OverwriteMode::Ask, OverwriteAnswer::OverwriteThis},
        {"ask, would skip", OverwriteMode::Ask, OverwriteAnswer::SkipThis},
        {"ask, would cancel", OverwriteMode::Ask, OverwriteAnswer::CancelRun},
        {"standing none", OverwriteMode::None, OverwriteAnswer::OverwriteThis},
    };
    // Each case writes its three files anew and deletes everything at the end, so all cases start
    // from the same folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("IMG_0001.JPG"), "photo 1");
        write(QStringLiteral("IMG_0002.JPG"), "photo 2");
        write(QStringLiteral("IMG_0003.JPG"), "photo 3");
        // Row 1 changes only the extension's case and row 2 only the stem's case. Row 3 keeps its
        // name byte for byte and must count as unchanged.
        std::vector<PreviewRow> rows = {
            {folder, QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0001.jpg")},
            {folder, QStringLiteral("IMG_0002.JPG"), QStringLiteral("img_0002.JPG")},
            {folder, QStringLiteral("IMG_0003.JPG"), QStringLiteral("IMG_0003.JPG")}};
        // The plan check finds no clash and flags no row, although on this file system each new
        // name already names an existing file.
        EXPECT_TRUE(CheckPlan(rows).isEmpty());
        for (const PreviewRow& row : rows)
            EXPECT_EQ(row.flags, 0);
        ScriptedAsker asker(c.answer);
        const RunResult r =
            RenameRun(rows, {RenameMode::Individual, c.start}, messages, asker, cancel);
        EXPECT_TRUE(asker.questions.isEmpty());
        EXPECT_EQ(r.successCount, 2);
        EXPECT_EQ(r.failureCount, 0);
        EXPECT_EQ(r.unchangedCount, 1);
        const QStringList expected{"IMG_0001.jpg", "img_0002.JPG", "IMG_0003.JPG"};
        // The listing shows the new spellings, and each keeps its own contents, so no file was
        // dropped as a supposed duplicate.
        EXPECT_EQ(listing(), expected);
        EXPECT_EQ(TempDir::read(path(expected[0])), "photo 1");
        EXPECT_EQ(TempDir::read(path(expected[1])), "photo 2");
        EXPECT_EQ(TempDir::read(path(expected[2])), "photo 3");
        for (const QString& name : listing())
            QFile::remove(path(name));
    }
}

// Names that differ only in letter case are one name here: a swap spelled
// that way is a swap, and two new names that differ only in case clash.
TEST_P(CaseFreeFolder, NamesCompareAsTheFileSystemComparesThem) {
    // Here B.TXT is b.txt, so rows one and two form a swap that needs no overwrite. new.txt and
    // NEW.txt are one name, so only one of rows three and four can succeed.
    write(QStringLiteral("a.txt"), "a");
    write(QStringLiteral("b.txt"), "b");
    write(QStringLiteral("c.txt"), "c");
    write(QStringLiteral("d.txt"), "d");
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
    // c.txt took the name first, so d.txt is the failed row and keeps its old name.
    EXPECT_EQ(r.rows[0].oldName, QStringLiteral("d.txt"));
    EXPECT_EQ(r.rows[0].errorText, messages.text(94));
    EXPECT_EQ(listing(), QStringList({"A.TXT", "B.TXT", "d.txt", "new.txt"}));
    // The swapped contents confirm that each file moved to the other's name rather than one
    // replacing the other.
    EXPECT_EQ(TempDir::read(path(QStringLiteral("B.TXT"))), "a");
    EXPECT_EQ(TempDir::read(path(QStringLiteral("A.TXT"))), "b");
}

TEST_P(CaseFreeFolder, GeneratedPlansKeepEveryFile) {
    // Seed 20261214 makes the 200 generated plans repeatable. Each finding list is reported with
    // its entries before the callback returns the run's clean() verdict.
    const test::PlanFigures f =
        test::RunGeneratedPlans(20261214, 200, root, true, [](const test::RunFindings& run) {
            SCOPED_TRACE("seed " + std::to_string(run.seed));
            const auto listed = [](const QStringList& found) {
                return found.join(QStringLiteral("; ")).toStdString();
            };
            EXPECT_TRUE(run.checkAgainstPlan.isEmpty()) << listed(run.checkAgainstPlan);
            EXPECT_TRUE(run.filesLost.isEmpty()) << listed(run.filesLost);
            EXPECT_TRUE(run.contentsTwice.isEmpty()) << listed(run.contentsTwice);
            EXPECT_TRUE(run.leftUnderTemporaryNames.isEmpty())
                << listed(run.leftUnderTemporaryNames);
            EXPECT_TRUE(run.wrongNames.isEmpty()) << listed(run.wrongNames);
            EXPECT_TRUE(run.replacedWithoutConsent.isEmpty()) << listed(run.replacedWithoutConsent);
            EXPECT_TRUE(run.resultRows.isEmpty()) << listed(run.resultRows);
            EXPECT_TRUE(run.protocol.isEmpty()) << listed(run.protocol);
            return run.clean();
        });
    // The figures are printed for the log only; the test asserts just the plan count.
    std::cout << "plans " << f.plans << ", runs " << f.runs << ", files " << f.files
              << ", rows renamed " << f.renamed << ", failed " << f.failed << ", not reached "
              << f.unreached << ", questions " << f.questions << ", stopped runs " << f.stopped
              << ", outside files replaced with consent " << f.replaced << '\n';
    EXPECT_EQ(f.plans, 200);
}

TEST_P(CaseFreeFolder, KilledRunsCanBeUndoneOrFinished) {
    // Seed 20261215 makes the 15 plans repeatable; again only the plan count is asserted.
    const test::KillFigures f = test::CheckKilledPlans(20261215, 15, root, true);
    std::cout << "plans " << f.plans << ", kills " << f.kills << ", files moved back " << f.undone
              << ", moved on " << f.finished << '\n';
    EXPECT_EQ(f.plans, 15);
}

} // namespace
} // namespace zarnex
