// Generated plans on real files: no answer and no stop loses a file.
#include "plan_property.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <iostream>

namespace zarnex::test {
namespace {

QString Listed(const QStringList& found) {
    return found.join(QStringLiteral("; "));
}

TEST(GeneratedPlans, EveryFileSurvivesEveryAnswerAndStop) {
    TempDir tmp;
    const PlanFigures f =
        RunGeneratedPlans(20261213, 300, tmp.path(), false, [](const RunFindings& run) {
            SCOPED_TRACE("seed " + std::to_string(run.seed));
            EXPECT_TRUE(run.checkAgainstPlan.isEmpty()) << qPrintable(Listed(run.checkAgainstPlan));
            EXPECT_TRUE(run.filesLost.isEmpty()) << qPrintable(Listed(run.filesLost));
            EXPECT_TRUE(run.contentsTwice.isEmpty()) << qPrintable(Listed(run.contentsTwice));
            EXPECT_TRUE(run.leftUnderTemporaryNames.isEmpty())
                << qPrintable(Listed(run.leftUnderTemporaryNames));
            EXPECT_TRUE(run.wrongNames.isEmpty()) << qPrintable(Listed(run.wrongNames));
            EXPECT_TRUE(run.replacedWithoutConsent.isEmpty())
                << qPrintable(Listed(run.replacedWithoutConsent));
            EXPECT_TRUE(run.resultRows.isEmpty()) << qPrintable(Listed(run.resultRows));
            EXPECT_TRUE(run.protocol.isEmpty()) << qPrintable(Listed(run.protocol));
            return run.clean(); // the first broken plan says enough
        });
    std::cout << "plans " << f.plans << ", runs " << f.runs << ", files " << f.files
              << ", rows renamed " << f.renamed << ", failed " << f.failed << ", not reached "
              << f.unreached << ", questions " << f.questions << ", stopped runs " << f.stopped
              << ", outside files replaced with consent " << f.replaced << '\n';
    EXPECT_EQ(f.plans, 300);
}

// A run killed before any one of its moves is taken back, or carried to its
// end, from its journal alone.
TEST(GeneratedPlans, EveryKilledRunCanBeUndoneOrFinished) {
    TempDir tmp;
    const KillFigures f = CheckKilledPlans(20261214, 40, tmp.path(), false);
    std::cout << "plans " << f.plans << ", kills " << f.kills << ", files moved back " << f.undone
              << ", moved on " << f.finished << ", found under a hidden name " << f.temporary
              << '\n';
    EXPECT_EQ(f.plans, 40);
    EXPECT_GT(f.temporary, 0);
}

} // namespace
} // namespace zarnex::test
