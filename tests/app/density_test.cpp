// The window moved between screens of different density: a screen of 96 and
// one of 120 dots per inch side by side (screens_two_densities.json).
#include "window_fixture.h"

#include "app/pages/main_menu_page.h"
#include "app/widgets/tile.h"

#include <QScreen>
#include <QWindow>

#include <cmath>

namespace zarnex::test {
namespace {

class DensityTest : public WindowFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ProgramSettings on;
        on.saveWindowPos = true;
        store->setProgramSettings(on);
    }

    static QScreen* screenAt(int dpi) {
        for (QScreen* s : QGuiApplication::screens())
            if (std::lround(s->logicalDotsPerInch() * s->devicePixelRatio()) == dpi)
                return s;
        return nullptr;
    }
    // The tiles' text margin in the screen's own pixels.
    static double deviceMargin(const MainWindow& w) {
        return w.mainMenu()->tiles().first()->textMargins().left() * w.devicePixelRatioF();
    }
    // Spoils the margins, so that only the window's own handling sets them again.
    static void spoilMargins(MainWindow& w) { w.mainMenu()->setTileMargin(1); }
};

TEST_F(DensityTest, TilesAndTheStoredSizeFollowTheScreensDensity) {
    QScreen* plain = screenAt(96);
    QScreen* dense = screenAt(120);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(dense, nullptr);
    {
        auto w = startWindow();
        ASSERT_EQ(w->screen(), plain);
        EXPECT_EQ(deviceMargin(*w), 20);
        w->resize(1000, 700);

        // The density of the screen the window stands on changes.
        spoilMargins(*w);
        emit plain->logicalDotsPerInchChanged(plain->logicalDotsPerInch());
        EXPECT_EQ(deviceMargin(*w), 20);

        // Moved to the denser screen: margins of 20 design pixels at 120 dpi.
        spoilMargins(*w);
        w->windowHandle()->setScreen(dense);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->screen() == dense; }));
        EXPECT_EQ(deviceMargin(*w), 25);
        spoilMargins(*w);
        emit dense->logicalDotsPerInchChanged(dense->logicalDotsPerInch());
        EXPECT_EQ(deviceMargin(*w), 25);
        ASSERT_EQ(w->size(), QSize(1000, 700));
        w->close();
    }
    // Stored in the dense screen's pixels, with its density.
    const WindowValues v = store->windowValues();
    EXPECT_EQ(v.savedPpi, 120);
    EXPECT_EQ(v.width, 1250);
    EXPECT_EQ(v.height, 875);
    EXPECT_FALSE(v.maximized);

    // Opened again on the 96 dpi screen, it keeps its size in inches.
    auto again = makeWindow();
    ASSERT_TRUE(again->startUp());
    ASSERT_EQ(again->screen(), plain);
    EXPECT_EQ(again->size(), QSize(1000, 700));
}

} // namespace
} // namespace zarnex::test
