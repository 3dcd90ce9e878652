#include "app/widgets/check_pager.h"
#include "app/widgets/html_label.h"
#include "app/widgets/page_frame.h"
#include "app/widgets/progress_indicator.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

TEST(TaskDialogTest, EveryButtonGivesItsAnswerAndEscapeNeverOverwrites) {
    QWidget parent;
    TaskDialog dialog(QStringLiteral("AdvTaskDialogOverwrite"), TaskDialog::Icon::Information,
                      TaskDialog::Buttons::Custom, &parent);
    dialog.setCustomButtons({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d"), QStringLiteral("e")});
    dialog.setEscapeAnswer(104);
    dialog.setDefaultAnswer(102);

    auto answerBy = [&](std::function<void()> press,
                        const QString& content = QStringLiteral("Line 1\r\n\r\n/x/y.jpg")) {
        QTimer::singleShot(0, &dialog, press);
        return dialog.ask(QStringLiteral("Title"), content);
    };
    for (int answer = 100; answer <= 104; ++answer)
        EXPECT_EQ(answerBy([&] { dialog.button(answer)->click(); }), answer);
    EXPECT_EQ(answerBy([&] { QTest::keyClick(&dialog, Qt::Key_Escape); }), 104);
    EXPECT_EQ(answerBy([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }), 102);
    EXPECT_EQ(dialog.content(), QStringLiteral("Line 1\n\n/x/y.jpg"));

    // A long path wraps instead of widening the dialog.
    const QString deep = QStringLiteral("/folder").repeated(60) + QStringLiteral("/a.jpg");
    EXPECT_EQ(answerBy(
                  [&] {
                      EXPECT_LT(dialog.width(), 700);
                      for (QLabel* l : dialog.findChildren<QLabel*>()) {
                          if (l->text().contains(QStringLiteral("folder"))) {
                              EXPECT_GT(l->height(), 3 * l->fontMetrics().height());
                          }
                      }
                      dialog.button(102)->click();
                  },
                  deep),
              102);
    EXPECT_EQ(dialog.content(), deep);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Title"));

    TaskDialog question(QStringLiteral("AdvTaskDialogQuestion"), TaskDialog::Icon::Question,
                        TaskDialog::Buttons::YesNo, &parent);
    QTimer::singleShot(0, &question, [&] { question.button(TaskDialog::kYes)->click(); });
    EXPECT_EQ(question.ask(QStringLiteral("t"), QStringLiteral("c")), TaskDialog::kYes);
    QTimer::singleShot(0, &question, [&] { QTest::keyClick(&question, Qt::Key_Escape); });
    EXPECT_EQ(question.ask(QStringLiteral("t"), QStringLiteral("c")), TaskDialog::kNo);
}

class PageFrameTest : public ::testing::Test {
protected:
    PageFrameTest() {
        edit = new QLineEdit(frame.content());
        auto* layout = new QVBoxLayout(frame.content());
        layout->addWidget(edit);
        QObject::connect(frame.addForwardTile(QStringLiteral("Weiter")), &Tile::clicked,
                         [this] { pressed += u'F'; });
        QObject::connect(frame.addBackTile(QStringLiteral("Zurück")), &Tile::clicked,
                         [this] { pressed += u'B'; });
        QObject::connect(frame.addCancelTile(QStringLiteral("Abbrechen")), &Tile::clicked,
                         [this] { pressed += u'C'; });
        frame.resize(900, 600);
        frame.show();
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    PageFrame frame{QStringLiteral("Number2")};
    QLineEdit* edit;
    QString pressed;
};

TEST_F(PageFrameTest, NamesFollowThePagesKeyAndTilesSitInTheBottomCorners) {
    EXPECT_EQ(frame.objectName(), QStringLiteral("AdvPanelNumber2"));
    EXPECT_EQ(frame.forwardTile()->objectName(), QStringLiteral("AdvMetroTileNumber2Next"));
    EXPECT_EQ(frame.backTile()->objectName(), QStringLiteral("AdvMetroTileNumber2Back"));
    EXPECT_EQ(frame.cancelTile()->objectName(), QStringLiteral("AdvMetroTileNumber2Cancel"));
    EXPECT_EQ(frame.stepLabel()->objectName(), QStringLiteral("HTMLabelNumber2Step"));

    for (Tile* t : {frame.forwardTile(), frame.backTile(), frame.cancelTile()})
        EXPECT_EQ(t->size(), QSize(200, 42));
    const QRect cancel = frame.cancelTile()->geometry();
    const QRect back = frame.backTile()->geometry();
    const QRect forward = frame.forwardTile()->geometry();
    EXPECT_LT(cancel.left(), 40);
    EXPECT_GT(forward.right(), 860);
    EXPECT_LT(back.right(), forward.left());
    EXPECT_EQ(cancel.bottom(), forward.bottom());
    EXPECT_GT(forward.bottom(), 570);

    // Tab walks the row from left to right.
    frame.cancelTile()->setFocus();
    QTest::keyClick(frame.cancelTile(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frame.backTile());
    QTest::keyClick(frame.backTile(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frame.forwardTile());
}

TEST_F(PageFrameTest, KeysPressTheirTiles) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(edit, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(pressed, QStringLiteral("FFBC"));

    // A focused tile takes Enter for itself; a disabled tile is not pressed.
    pressed.clear();
    frame.cancelTile()->setFocus();
    QTest::keyClick(frame.cancelTile(), Qt::Key_Return);
    frame.forwardTile()->setEnabled(false);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(pressed, QStringLiteral("C"));
}

TEST(CheckPagerTest, TabBoxesSwitchStepsAndTheFirstCheckedTabIsShown) {
    CheckPager pager(QStringLiteral("AdvOfficePagerIndividual2Filename"), nullptr);
    auto* first =
        new CheckPage(QStringLiteral("AdvOfficePageIndividual2New"), QStringLiteral("Neu"), false);
    auto* second = new CheckPage(QStringLiteral("AdvOfficePageIndividual2Replace"),
                                 QStringLiteral("Ersetzen"), false);
    pager.addPage(first);
    pager.addPage(second);
    QList<std::pair<int, bool>> toggles;
    QObject::connect(&pager, &CheckPager::checkToggled, [&](int i, bool on) {
        toggles.append({i, on});
    });

    pager.setCurrentIndex(1);
    pager.showFirstChecked();
    EXPECT_EQ(pager.currentIndex(), 1); // none checked: the shown tab stays

    pager.tabCheckBox(1)->click();
    EXPECT_TRUE(second->isChecked());
    first->setChecked(true);
    EXPECT_TRUE(pager.tabCheckBox(0)->isChecked());
    EXPECT_EQ(toggles, (QList<std::pair<int, bool>>{{1, true}, {0, true}}));
    pager.showFirstChecked();
    EXPECT_EQ(pager.currentIndex(), 0);

    // The translator sets a page's caption; the tab follows.
    second->setProperty("Caption", QStringLiteral("Replace"));
    EXPECT_EQ(pager.tabBar()->tabText(1), QStringLiteral("Replace"));
}

TEST(ProgressIndicatorTest, CountsOrIsBusy) {
    ProgressIndicator progress(QStringLiteral("AdvWiiProgressBarNumber3Wait"), nullptr);
    EXPECT_TRUE(progress.isBusy());
    EXPECT_TRUE(progress.countText().isEmpty());
    progress.setProperty("Text", QStringLiteral("%1 of %2"));
    progress.setProgress(12, 200000, QStringLiteral("/home/anna/a.jpg"));
    EXPECT_FALSE(progress.isBusy());
    EXPECT_EQ(progress.countText(), QStringLiteral("12 of 200000"));
    EXPECT_EQ(progress.currentFile(), QStringLiteral("/home/anna/a.jpg"));
    progress.setBusy();
    EXPECT_TRUE(progress.countText().isEmpty());
}

} // namespace
} // namespace zarnex
