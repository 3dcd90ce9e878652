// WCAG contrast ratios of the colours the window draws in, in both looks: the
// default look keeps the design's colours, the higher-contrast look brings
// every text to 4.5:1 and every control edge to 3:1.
#include "app/lists/preview_model.h"
#include "app/theme.h"
#include "app/widgets/tile.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>

namespace zarnex {
namespace {

// Turns an 8-bit sRGB channel into linear light, as WCAG's relative luminance needs: 0 gives 0 and
// 255 gives 1. Values up to about 10 (c ≤ 0.04045) take the straight segment, and all others take
// the power curve.
double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Weights the linear channels by how bright each one looks, so white comes to 1.0 and black to
// 0.0.
double Luminance(const QColor& c) {
    return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue());
}

// Puts the lighter colour on top whatever the order of the arguments, so the result is always
// between 1 and 21. For white on black this is (1.0 + 0.05) / (0.0 + 0.05) = 21.
double Ratio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One drawn combination: a label for the failure message, the foreground and background colours,
// and the least ratio it must reach.
struct Pair {
    const char* what;
    QColor front, back;
    double least;
};

// WCAG's minimums are 4.5:1 for ordinary text and 3:1 for non-text parts such as control edges and
// focus frames.
constexpr double kText = 4.5;
constexpr double kEdge = 3.0;

// What the window draws, read from the palette, the tiles and the lists as
// they are in the present look.
std::vector<Pair> DrawnPairs() {
    // The palette and the look are read at call time, so the pairs reflect whichever look
    // ApplyLook set last.
    const QPalette p = QApplication::palette();
    const Look& look = CurrentLook();
    // The mark edge is checked against the look's control edge when it has one, and against
    // theme::kMarkEdge otherwise. Only the first seven characters of InPresentLook's result are
    // parsed as the sample's colour.
    std::vector<Pair> pairs = {
        {"text on the window", p.color(QPalette::WindowText), p.color(QPalette::Window), kText},
        {"text on a panel", p.color(QPalette::WindowText), theme::kPanel, kText},
        {"panel caption", theme::kHeading, theme::kPanelCaption, kText},
        {"text in a field", p.color(QPalette::Text), p.color(QPalette::Base), kText},
        {"placeholder in a field", p.color(QPalette::PlaceholderText), p.color(QPalette::Base),
         kText},
        {"button text", p.color(QPalette::ButtonText), p.color(QPalette::Button), kText},
        {"disabled text on a panel", p.color(QPalette::Disabled, QPalette::WindowText),
         theme::kPanel, kText},
        {"selected text", p.color(QPalette::HighlightedText), p.color(QPalette::Highlight), kText},
        {"step highlight", theme::kStepHighlight, theme::kBackground, kText},
        {"conflict counts on the preview panel", look.warningText, theme::kPanel, kText},
        {"sample's Before on its panel", QColor(InPresentLook(QStringLiteral("#E87400")).left(7)),
         theme::kPanel, kText},
        {"mark edge on a panel", look.controlEdge.isValid() ? look.controlEdge : theme::kMarkEdge,
         theme::kPanel, kEdge},
    };
    // The lists: the texts the models give, on the list's base.
    PreviewModel preview;
    // The second row carries RowFlag::NoValue, so the model's colour for a row without a value is
    // measured as well as the ordinary old and new names.
    std::vector<PreviewRow> rows(2);
    rows[0] = {QStringLiteral("/f/"), QStringLiteral("a.txt"), QStringLiteral("b.txt"), 0};
    rows[1] = {QStringLiteral("/f/"), QStringLiteral("c.txt"), QStringLiteral("none"),
               quint16(RowFlag::NoValue)};
    preview.setRows(std::move(rows));
    // Reads the colour the preview model itself hands the view for a cell, rather than a theme
    // constant.
    const auto colour = [&](int row, int column) {
        return preview.index(row, column).data(Qt::ForegroundRole).value<QColor>();
    };
    pairs.push_back({"old name in a list", colour(0, PreviewModel::OldName), look.listBase, kText});
    pairs.push_back({"new name in a list", colour(0, PreviewModel::NewName), look.listBase, kText});
    pairs.push_back(
        {"row without a value", colour(1, PreviewModel::NewName), look.listBase, kText});
    // The tiles, as they paint themselves.
    for (const QColor& design : {theme::kGreenTile, theme::kBlueTile, DefaultLook().forwardTile}) {
        // Includes the default look's forward tile even in higher contrast, so the test checks
        // what the tile paints from that design colour. Hover is measured on the fill lightened by
        // the look's hover factor.
        Tile tile(QStringLiteral("t"), design);
        pairs.push_back({"tile caption", tile.textColor(), tile.fillColor(), kText});
        pairs.push_back({"hovered tile caption", tile.textColor(),
                         tile.fillColor().lighter(look.hoverFactor), kText});
        // Text and fill are read again after disabling, so the disabled captions are measured with
        // the colours the tile gives then.
        tile.setEnabled(false);
        pairs.push_back({"disabled tile caption", tile.textColor(), tile.fillColor(), kText});
    }
    // Edges of the controls and the focus frame, where the look draws them.
    if (look.controlEdge.isValid()) {
        // Edges and the focus frame are measured on every background they can sit on: panel,
        // window background and field.
        for (const QColor& back : {theme::kPanel, theme::kBackground, look.fieldBase}) {
            pairs.push_back({"control edge", look.controlEdge, back, kEdge});
            pairs.push_back({"focus frame", look.focusFrame, back, kEdge});
        }
    }
    return pairs;
}

// Resets to the default look after each test, even a failed one, so the next test starts from the
// same palette.
class Contrast : public ::testing::Test {
protected:
    void TearDown() override { ApplyLook(*qApp, false); }
};

TEST_F(Contrast, HigherContrastBringsEveryTextAndEdgeToItsRatio) {
    // The look is switched before DrawnPairs runs, because that function reads the live palette.
    ApplyLook(*qApp, true);
    ASSERT_TRUE(CurrentLook().higherContrast);
    for (const Pair& pair : DrawnPairs()) {
        // The message names the pair and both colours, so a failure says which combination fell
        // short.
        EXPECT_GE(Ratio(pair.front, pair.back), pair.least)
            << pair.what << ": " << pair.front.name().toStdString() << " on "
            << pair.back.name().toStdString();
    }
}

// In the default look the design colours stay as they are. Only the pairs named in the loop below
// must still meet their ratio there.
TEST_F(Contrast, TheDefaultLookKeepsTheDesignsColours) {
    ApplyLook(*qApp, false);
    EXPECT_FALSE(CurrentLook().higherContrast);
    for (const QColor& design : {theme::kGreenTile, theme::kBlueTile}) {
        Tile tile(QStringLiteral("t"), design);
        EXPECT_EQ(tile.fillColor(), design);
        EXPECT_EQ(tile.textColor(), QColor(Qt::white));
    }
    EXPECT_EQ(InPresentLook(QStringLiteral("#E87400")), QStringLiteral("#E87400"));
    EXPECT_EQ(CurrentLook().listOld, theme::kListOrange);
    EXPECT_EQ(CurrentLook().listNew, theme::kListGreen);
    EXPECT_FALSE(CurrentLook().controlEdge.isValid());
    // What already met its ratio in the design still does.
    const std::vector<Pair> pairs = DrawnPairs();
    for (const char* what : {"text on the window", "text in a field", "panel caption",
                             "step highlight", "placeholder in a field"}) {
        for (const Pair& pair : pairs) {
            // Matches pairs by label, so each name in the list checks every pair that carries that
            // label.
            if (QLatin1String(pair.what) == QLatin1String(what)) {
                EXPECT_GE(Ratio(pair.front, pair.back), pair.least) << what;
            }
        }
    }
}

// Checks Ratio against known values: white on black must be exactly 21.
TEST(ContrastRatio, MatchesTheWcagFormula) {
    EXPECT_NEAR(Ratio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(Ratio(Qt::white, QColor(0x9E, 0xD0, 0x1E)), 1.83, 0.01);
    // Grey 0x77 gives about 4.48 on white, just under the 4.5 text minimum, which shows that Ratio
    // does not round up.
    EXPECT_NEAR(Ratio(Qt::white, QColor(0x77, 0x77, 0x77)), 4.48, 0.01);
}

} // namespace
} // namespace zarnex
