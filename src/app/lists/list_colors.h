#pragma once

#include "app/theme.h"

#include <QColor>

namespace zarnex::list_colors {

// Text colours of the preview and result lists.
inline const QColor& kOldName = theme::kListOrange; // the name a file has now; not renamed
inline const QColor& kNewName = theme::kListGreen;  // folder and new name; renamed
inline const QColor kNoValue{0xFF, 0x00, 0x00};     // a row that got no value
inline const QColor& kPlain = theme::kBackground;   // result columns without a status
inline const QColor kListBase{Qt::white};           // the lists are light on the dark window
inline const QColor& kSelection = theme::kBlueTile;

} // namespace zarnex::list_colors
