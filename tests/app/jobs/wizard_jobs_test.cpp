// The wizard's work on its one road: every step, the live sample too, goes
// through the wizard's job runner, one job at a time. Runs under
// ThreadSanitizer with the other job tests: the facts the sample reads are
// the ones a plan check uses.
#include "../window_fixture.h"

#include "app/filetree/file_tree.h"
#include "app/jobs/job_runner.h"
#include "app/lists/preview_model.h"
#include "app/pages/main_menu_page.h"
#include "app/widgets/html_label.h"
#include "app/widgets/tile.h"
#include "app/wizard/individual_options_panel.h"
#include "app/wizard/number_options_panel.h"
#include "app/wizard/placement_box.h"
#include "app/wizard/wizard_pages.h"
#include "run/mode.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>

namespace zarnex::test {
namespace {

bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 60000);
}

class WizardJobsTest : public WindowFixture {
protected:
    void SetUp() override {
        window = startWindowWithWizards();
        files = dir.mkdir(QStringLiteral("files"));
    }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void waitIdle() {
        ASSERT_TRUE(WaitFor([&] { return wizard->isIdle(); }));
    }
    void step(QAbstractButton* button) {
        click(button);
        waitIdle();
    }
    void enterWithFiles(RenameMode mode) {
        wizard =
            window->findChild<RenameWizard*>(QStringLiteral("Wizard") + Describe(mode).objectWord);
        ASSERT_NE(wizard, nullptr);
        click(window->mainMenu()->renameTile(mode));
        wizard->selectionPage()->tree()->tickPaths({files});
        step(wizard->selectionPage()->forwardTile());
        ASSERT_EQ(window->currentPage(), wizard->optionsPage());
    }
    QString sample() const { return wizard->optionsPage()->sampleLabel()->text(); }

    std::unique_ptr<MainWindow> window;
    RenameWizard* wizard = nullptr;
    QString files;
};

// Typing <SHA1> with a 4 GB first file: the digest is read on the worker, the
// window goes on at once, and the next change of the template or the Cancel
// tile drops the stale sample.
TEST_F(WizardJobsTest, TheSampleOfAHugeFileNeverHoldsTheWindow) {
    QFile huge(dir.path(QStringLiteral("files/a.bin")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(4) << 30)); // sparse: no disk space, 4 GB to read
    huge.close();
    dir.write(QStringLiteral("files/b.txt"), "b");
    enterWithFiles(RenameMode::Individual);
    auto* panel = static_cast<IndividualOptionsPanel*>(wizard->optionsPage()->panel());

    panel->newFilenameField()->setText(QStringLiteral("<FILENAME>-one"));
    waitIdle();
    EXPECT_TRUE(sample().contains(QStringLiteral("a-one.bin")));

    panel->newFilenameField()->setText(QStringLiteral("<SHA1>"));
    EXPECT_FALSE(wizard->isIdle()); // the digest is read on the worker
    EXPECT_TRUE(sample().contains(QStringLiteral("a-one.bin")));
    panel->newFilenameField()->setText(QStringLiteral("<FILENAME>-two"));
    waitIdle();
    EXPECT_TRUE(sample().contains(QStringLiteral("a-two.bin")));

    panel->newFilenameField()->setText(QStringLiteral("<SHA1>"));
    EXPECT_FALSE(wizard->isIdle());
    click(wizard->optionsPage()->cancelTile());
    EXPECT_EQ(window->currentPage(), window->mainMenu());
    EXPECT_TRUE(wizard->isIdle());
    EXPECT_FALSE(wizard->runner()->isBusy());
}

// Back during the plan check that follows a drag, then a changed option: the
// sample waits for the check (both use the pipeline's facts) and is made
// once it has ended; the check's marks and the sample both land.
TEST_F(WizardJobsTest, TheSampleWaitsForThePlanCheck) {
    for (int i = 0; i < 300; ++i)
        dir.write(QStringLiteral("files/f%1.txt").arg(i, 3, 10, QLatin1Char('0')), "x");
    enterWithFiles(RenameMode::Numbering);
    EXPECT_TRUE(sample().contains(QStringLiteral("f000_(")));
    step(wizard->optionsPage()->forwardTile());
    ASSERT_EQ(window->currentPage(), wizard->previewPage());

    PreviewModel* model = wizard->previewPage()->model();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The last row dropped onto the first starts a check of the plan.
        std::unique_ptr<QMimeData> drag(model->mimeData({model->index(299, 0)}));
        ASSERT_TRUE(model->dropMimeData(drag.get(), Qt::MoveAction, -1, -1, model->index(0, 0)));
        ASSERT_FALSE(wizard->isIdle());
        EXPECT_EQ(model->rows().front().oldName, QStringLiteral("f299.txt"));
        click(wizard->previewPage()->backTile());
        ASSERT_EQ(window->currentPage(), wizard->optionsPage());
        auto* panel = static_cast<NumberOptionsPanel*>(wizard->optionsPage()->panel());
        QTest::mouseClick(panel->placement()->separatorBox(), Qt::LeftButton, {},
                          QPoint(6, panel->placement()->separatorBox()->height() / 2));
        EXPECT_FALSE(wizard->isIdle());
        waitIdle();
        const bool separated = panel->placement()->separatorBox()->isChecked();
        EXPECT_TRUE(
            sample().contains(separated ? QStringLiteral("f000_(") : QStringLiteral("f000(")));
        EXPECT_TRUE(wizard->previewPage()->forwardTile()->isEnabled());
        EXPECT_EQ(model->rows().front().oldName, QStringLiteral("f299.txt"));
        step(wizard->optionsPage()->forwardTile());
        ASSERT_EQ(window->currentPage(), wizard->previewPage());
    }
}

} // namespace
} // namespace zarnex::test
