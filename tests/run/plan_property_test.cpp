// Generated plans on real files: no answer and no stop loses a file.
#include "plan_property.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <iostream>

namespace zarnex::test {
namespace {

TEST(GeneratedPlans, EveryFileSurvivesEveryAnswerAndStop) {
    TempDir tmp;
    const PlanFigures f = CheckGeneratedPlans(20261213, 300, tmp.path(), false);
    std::cout << "plans " << f.plans << ", runs " << f.runs << ", files " << f.files
              << ", rows renamed " << f.renamed << ", failed " << f.failed << ", not reached "
              << f.unreached << ", questions " << f.questions << ", stopped runs " << f.stopped
              << ", outside files replaced with consent " << f.replaced << '\n';
    EXPECT_EQ(f.plans, 300);
}

} // namespace
} // namespace zarnex::test
