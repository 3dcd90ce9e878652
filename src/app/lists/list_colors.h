#pragma once

#include <QColor>

namespace zarnex::list_colors {

// Text colours of the preview and result lists.
inline const QColor kOldName{0xF0, 0x74, 0x2B};   // orange: the name a file has now
inline const QColor kNewName{0x7D, 0xA8, 0x24};   // green: folder and new name; renamed
inline const QColor kNoValue{0xFF, 0x00, 0x00};   // red: a row that got no value
inline const QColor kPlain{0x32, 0x32, 0x32};     // dark grey: result columns without a status
inline const QColor kListBase{0xFF, 0xFF, 0xFF};  // the lists are light on the dark window
inline const QColor kSelection{0x00, 0x7C, 0xB6}; // the blue of the tiles

} // namespace zarnex::list_colors
