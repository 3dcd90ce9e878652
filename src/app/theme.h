#pragma once

#include <QColor>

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

// The window's style (Fusion with its own check boxes and radio marks); the
// caller owns it.
QStyle* MakeWindowStyle();

// The window's style with the dark palette and the window's font.
void ApplyTheme(QApplication& app);

// A design length (at 96 dots per inch) for the widget's present density:
// v times the scale factor rounded to hundredths, rounded.
int Scaled(int v, const QWidget* w);
int Scaled(int v, double scaleFactor);
double ScaleFactor(const QWidget* w);

} // namespace zarnex
