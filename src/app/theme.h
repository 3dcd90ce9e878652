#pragma once

#include <QColor>
#include <QString>

class QApplication;
class QStyle;
class QWidget;

namespace zarnex {

// The window's colours, in one place so pages and widgets agree.
namespace theme {
inline const QColor kBackground{0x32, 0x32, 0x32};
inline const QColor kGreenTile{0x9E, 0xD0, 0x1E};
inline const QColor kBlueTile{0x00, 0x7C, 0xB6};
inline const QColor kLanguageBlue{0x00, 0x66, 0xA4};
inline const QColor kListOrange{0xF0, 0x74, 0x2B};
inline const QColor kListGreen{0x7D, 0xA8, 0x24};
inline const QColor kListRed{0xE0, 0x30, 0x30};
inline const QColor kHeading{Qt::white};
inline const QColor kStepHighlight{0x8D, 0xFF, 0x42};
inline const QColor kPanel{0x3C, 0x3C, 0x3C};
inline const QColor kPanelCaption{0x4A, 0x4A, 0x4A};
inline const QColor kDisabledTile{0x5A, 0x5A, 0x5A};
// Check boxes and radio marks: the edge keeps well over 3:1 against every
// panel colour (#262626 to #3C3C3C), ticked or not.
inline const QColor kMarkEdge{0xB4, 0xB4, 0xB4};
inline const QColor kMarkEdgeDisabled{0x8A, 0x8A, 0x8A};
inline const QColor kMarkFace{0x00, 0x7C, 0xB6};
inline const QColor kMarkFaceDisabled{0x4A, 0x5A, 0x66};
inline const QColor kMarkBackground{0x1C, 0x1C, 0x1C};
} // namespace theme

// The colours the window is drawn in. The default look keeps the design's
// colours; the higher-contrast look brings every text to at least 4.5:1
// against what it stands on (3:1 for large text and the edges of controls).
struct Look {
    bool higherContrast = false;
    QColor greenTile, forwardTile, blueTile;
    // A hovered tile, as a change of its fill: lighter in the default look,
    // darker in the other, so the white caption keeps its contrast.
    int hoverFactor = 112;
    QColor disabledTile, tileText, disabledTileText;
    QColor controlEdge; // drawn round tiles, fields and buttons; invalid: the style's own
    QColor focusFrame;  // the frame of the control in focus
    QColor windowText, panelText, disabledText, placeholderText;
    QColor warningText; // the counts of conflicts on the preview panel
    QColor listBase, listPlain, listOld, listNew, listNoValue, listSelection;
    QColor fieldBase;
};

const Look& DefaultLook();
const Look& HigherContrastLook();
// The look the window is drawn in now.
const Look& CurrentLook();

// The fill of a tile made in one of the design's tile colours, in the
// present look.
QColor TileFill(const QColor& designColor);
// HTML of a label with the design's colours replaced by the present look's.
QString InPresentLook(QString html);

// The window's style (Fusion with its own check boxes and radio marks); the
// caller owns it.
QStyle* MakeWindowStyle();

// The window's style with the dark palette and the window's font.
void ApplyTheme(QApplication& app, bool higherContrast = false);
// Switches the look: the palette and every widget's paint follow at once.
void ApplyLook(QApplication& app, bool higherContrast);
// The desktop's wish for higher contrast, where Qt reports one (Qt 6.4
// reports none, so this answers false there).
bool DesktopWantsHigherContrast();

// A design length (at 96 dots per inch) for the widget's present density:
// v times the scale factor rounded to hundredths, rounded.
int Scaled(int v, const QWidget* w);
int Scaled(int v, double scaleFactor);
double ScaleFactor(const QWidget* w);

} // namespace zarnex
