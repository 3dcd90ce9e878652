#pragma once

#include "settings/settings_store.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace zarnex {

// Window size in logical pixels from the stored values: the stored size was
// measured in device pixels at SavedPPI; it is scaled to the present density
// (pixels per inch = logical dpi times the device pixel ratio). Values not
// stored keep the design size.
QSize RestoredWindowSize(const WindowValues& v, QSize designSize, double logicalDpi,
                         double devicePixelRatio);

// Whether a window at this place can be grabbed: a piece of its top edge at
// least 100 pixels wide (or the whole width of a narrower window) and 20
// high lies on one of the screens.
bool PlaceIsOnAScreen(const QRect& window, const QList<QRect>& screens);

// Top left corner of a window of this size centred in the area; a window
// larger than the area starts at its top left corner.
QPoint CentredPlace(QSize window, const QRect& area);

} // namespace zarnex
