/*
 * Tests the shared widgets: TaskDialog answers and text, PageFrame naming, layout and keyboard
 * handling, CheckPager tab boxes, the contrast of the window style's check and radio marks, and
 * ProgressIndicator's counting and busy modes. A modal ask() blocks in the dialog's own event
 * loop, so each press is queued with a zero-delay timer before the call and runs once that loop
 * spins. Contrast is measured with the Luminance and Contrast helpers on painted images.
 */
#include "app/theme.h"
#include "app/widgets/check_pager.h"
#include "app/widgets/html_label.h"
#include "app/widgets/page_frame.h"
#include "app/widgets/progress_indicator.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zarnex {
namespace {

TEST(TaskDialogTest, EveryButtonGivesItsAnswerAndEscapeNeverOverwrites) {
    QWidget parent;
    TaskDialog dialog(QStringLiteral("AdvTaskDialogOverwrite"), TaskDialog::Icon::Information,
                      TaskDialog::Buttons::Custom, &parent);
    dialog.setCustomButtons({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d"), QStringLiteral("e")});
    // Custom buttons answer from 100 upward, so the five buttons answer 100 to 104; Escape maps to
    // the fifth and Return to the third.
    dialog.setEscapeAnswer(104);
    dialog.setDefaultAnswer(102);

    auto answerBy = [&](std::function<void()> press,
                        const QString& content = QStringLiteral("Line 1\r\n\r\n/x/y.jpg")) {
        // The timer is queued before ask() blocks, so the press happens inside the dialog's loop.
        QTimer::singleShot(0, &dialog, press);
        return dialog.ask(QStringLiteral("Title"), content);
    };
    for (int answer = 100; answer <= 104; ++answer)
        EXPECT_EQ(answerBy([&] { dialog.button(answer)->click(); }), answer);
    EXPECT_EQ(answerBy([&] { QTest::keyClick(&dialog, Qt::Key_Escape); }), 104);
    // Return goes to whatever holds focus in the dialog and still yields the default answer 102.
    EXPECT_EQ(answerBy([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }), 102);
    // The CRLF line breaks come back as plain LF.
    EXPECT_EQ(dialog.content(), QStringLiteral("Line 1\n\n/x/y.jpg"));

    // A long path wraps instead of widening the dialog.
    const QString deep = QStringLiteral("/folder").repeated(60) + QStringLiteral("/a.jpg");
    // deep is 60 copies of "/folder" plus "/a.jpg", 426 characters with no spaces. The dialog must
    // stay under 700 pixels wide, and the label showing it must be taller than three text lines.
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
    // A Yes/No dialog answers No to Escape.
    EXPECT_EQ(question.ask(QStringLiteral("t"), QStringLiteral("c")), TaskDialog::kNo);
}

class PageFrameTest : public ::testing::Test {
protected:
    // Each tile appends its letter to pressed, so a test can read the sequence of presses. Keys go
    // to the focused widget, so construction waits until the frame is the active window.
    PageFrameTest() {
        edit = new QLineEdit(frame.content());
        box = new QCheckBox(QStringLiteral("Box"), frame.content());
        combo = new QComboBox(frame.content());
        combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        auto* layout = new QVBoxLayout(frame.content());
        layout->addWidget(edit);
        layout->addWidget(box);
        layout->addWidget(combo);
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

    // The key "Number2" is what the object names in the first test are built from.
    PageFrame frame{QStringLiteral("Number2")};
    QLineEdit* edit;
    QCheckBox* box;
    QComboBox* combo;
    QString pressed;
};

TEST_F(PageFrameTest, NamesFollowThePagesKeyAndTilesSitInTheBottomCorners) {
    EXPECT_EQ(frame.objectName(), QStringLiteral("AdvPanelNumber2"));
    EXPECT_EQ(frame.forwardTile()->objectName(), QStringLiteral("AdvMetroTileNumber2Next"));
    EXPECT_EQ(frame.backTile()->objectName(), QStringLiteral("AdvMetroTileNumber2Back"));
    EXPECT_EQ(frame.cancelTile()->objectName(), QStringLiteral("AdvMetroTileNumber2Cancel"));
    EXPECT_EQ(frame.stepLabel()->objectName(), QStringLiteral("HTMLabelNumber2Step"));

    // Each tile is 200 by 42 in a 900 by 600 frame, so the bounds below pin cancel to the left
    // corner and forward to the right corner of the bottom row.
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
    // Enter goes forward from a control that has no use of its own for it;
    // in a text field or a combo box it belongs to the control.
    box->setFocus();
    // Return and keypad Enter on the check box each press forward: "FF".
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    edit->setFocus();
    // Return in the line edit and in the combo box go to the control and press nothing; the
    // combo's Return confirms item 1. Alt+Left then adds B and Escape adds C, giving "FFBC".
    QTest::keyClick(edit, Qt::Key_Return);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->currentIndex(), 1);
    QTest::keyClick(edit, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(pressed, QStringLiteral("FFBC"));

    // A focused tile takes Enter for itself; a disabled tile is not pressed.
    pressed.clear();
    frame.cancelTile()->setFocus();
    // The focused cancel tile takes Return itself; the disabled forward tile ignores Return from
    // the box, leaving only "C".
    QTest::keyClick(frame.cancelTile(), Qt::Key_Return);
    frame.forwardTile()->setEnabled(false);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(pressed, QStringLiteral("C"));

    // A page whose forward tile starts work never presses it by Enter; that
    // tile itself takes only Space and its Alt letter.
    pressed.clear();
    frame.forwardTile()->setEnabled(true);
    // Return from other controls no longer presses forward, and the forward tile no longer reacts
    // to Enter.
    frame.setReturnForward(false);
    frame.forwardTile()->setEnterActivates(false);
    frame.forwardTile()->setMnemonicEnabled(true);
    // The ampersand marks U as the Alt letter and is dropped from the accessible name.
    frame.forwardTile()->setCaption(QStringLiteral("Dateien &umbenennen"));
    EXPECT_EQ(frame.forwardTile()->accessibleName(), QStringLiteral("Dateien umbenennen"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    frame.forwardTile()->setFocus();
    QTest::keyClick(frame.forwardTile(), Qt::Key_Return);
    EXPECT_EQ(pressed, QString());
    QTest::keyClick(frame.forwardTile(), Qt::Key_Space);
    EXPECT_EQ(pressed, QStringLiteral("F"));
    QTest::keyClick(box, Qt::Key_U, Qt::AltModifier);
    // Alt+U from the check box presses forward a second time; the test waits until pressed reads
    // "FF".
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == QStringLiteral("FF"); }));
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

    // Clicking a tab's box checks its page, and checking a page ticks its tab's box. Each change
    // emits checkToggled once with the index and new state.
    pager.tabCheckBox(1)->click();
    EXPECT_TRUE(second->isChecked());
    first->setChecked(true);
    EXPECT_TRUE(pager.tabCheckBox(0)->isChecked());
    EXPECT_EQ(toggles, (QList<std::pair<int, bool>>{{1, true}, {0, true}}));
    // Both pages are checked now, so the lowest checked index, 0, is shown.
    pager.showFirstChecked();
    EXPECT_EQ(pager.currentIndex(), 0);

    // The translator sets a page's caption; the tab follows.
    second->setProperty("Caption", QStringLiteral("Replace"));
    EXPECT_EQ(pager.tabBar()->tabText(1), QStringLiteral("Replace"));
}

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the ratio is at least 1. White on black gives 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Check boxes (of forms, of the tree, on the tabs) and radio marks stand out
// at least 3:1 against every panel colour, ticked or not; a chosen radio
// mark's dot stands out from its face as well.
TEST(WindowStyleTest, MarksStandOutOnEveryPanel) {
    // The test owns the style, so it is deleted at the end of the test.
    std::unique_ptr<QStyle> style(MakeWindowStyle());
    const QStyle::PrimitiveElement elements[] = {QStyle::PE_IndicatorCheckBox,
                                                 QStyle::PE_IndicatorItemViewItemCheck,
                                                 QStyle::PE_IndicatorRadioButton};
    for (const QStyle::PrimitiveElement element : elements) {
        // Each element is drawn on each of the four panel greys, both unchecked and checked,
        // giving 24 cases.
        for (const QColor background : {QColor(0x26, 0x26, 0x26), QColor(0x2E, 0x2E, 0x2E),
                                        QColor(0x32, 0x32, 0x32), QColor(0x3C, 0x3C, 0x3C)}) {
            for (const bool on : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "element " << int(element) << " on " << on << " background "
                             << background.name().toStdString());
                // Each case gets a fresh 24 by 24 image filled with the panel colour, and the mark
                // is drawn into the 14 by 14 square at (5, 5).
                QImage image(24, 24, QImage::Format_RGB32);
                image.fill(background);
                QStyleOptionButton option;
                option.rect = QRect(5, 5, 14, 14);
                option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
                {
                    // The painter's scope closes before pixels are read, so all drawing has ended.
                    QPainter painter(&image);
                    style->drawPrimitive(element, &option, &painter, nullptr);
                }
                // best starts at 1.0, the ratio of a colour with itself, and takes the highest
                // ratio of any pixel. One pixel at 3:1 or more is enough to pass.
                double best = 1.0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        best = std::max(best, Contrast(image.pixelColor(x, y), background));
                EXPECT_GE(best, 3.0);
                if (on && element == QStyle::PE_IndicatorRadioButton) {
                    // (12, 12) is the centre of the mark square, where a chosen radio mark's dot
                    // lies.
                    EXPECT_GE(Contrast(image.pixelColor(12, 12), theme::kMarkFace), 3.0);
                }
            }
        }
    }
}

TEST(ProgressIndicatorTest, CountsOrIsBusy) {
    // The indicator starts busy and shows no count.
    ProgressIndicator progress(QStringLiteral("AdvWiiProgressBarNumber3Wait"), nullptr);
    EXPECT_TRUE(progress.isBusy());
    EXPECT_TRUE(progress.countText().isEmpty());
    // The "Text" property is the count template; setProgress fills %1 and %2 with the done and
    // total numbers and leaves busy mode.
    progress.setProperty("Text", QStringLiteral("%1 of %2"));
    progress.setProgress(12, 200000, QStringLiteral("/home/anna/a.jpg"));
    EXPECT_FALSE(progress.isBusy());
    EXPECT_EQ(progress.countText(), QStringLiteral("12 of 200000"));
    EXPECT_EQ(progress.currentFile(), QStringLiteral("/home/anna/a.jpg"));
    // Going busy again clears the count text.
    progress.setBusy();
    EXPECT_TRUE(progress.countText().isEmpty());
}

} // namespace
} // namespace zarnex
