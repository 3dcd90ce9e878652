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

} // namespace
} // namespace zarnex::test
