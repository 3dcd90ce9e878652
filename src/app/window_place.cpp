/*
 * Geometry helpers for restoring the main window: scaling a stored size between pixel densities,
 * checking that a stored place can still be grabbed on the present screens, and centring a window
 * in an area.
 */
#include "app/window_place.h"

#include <algorithm>
#include <cmath>

namespace zarnex {

QSize RestoredWindowSize(const WindowValues& v, QSize designSize, double logicalDpi,
                         double devicePixelRatio) {
    const double ppi = std::round(logicalDpi * devicePixelRatio);
    // Example: width 1500 saved at 96, now 96 dpi × ratio 2.0 gives ppi 192, factor 2, 3000 device
    // pixels and 1500 logical. A missing or non-positive saved PPI keeps factor 1.
    const double factor = v.savedPpi && *v.savedPpi > 0 ? ppi / *v.savedPpi : 1.0;
    auto logical = [&](std::optional<int> stored, int design) {
        if (!stored)
            return design;
        const double devicePixels = std::round(*stored * factor);
        // Never below 1 logical pixel, whatever the stored value.
        return std::max(1, int(std::lround(devicePixels / devicePixelRatio)));
    };
    return {logical(v.width, designSize.width()), logical(v.height, designSize.height())};
}

bool PlaceIsOnAScreen(const QRect& window, const QList<QRect>& screens) {
    // A 20-pixel strip along the window's top edge, where the title bar is grabbed.
    const QRect topEdge(window.left(), window.top(), window.width(), 20);
    const int needed = std::min(100, window.width());
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        const QRect seen = topEdge.intersected(screen);
        return seen.width() >= needed && seen.height() >= 20;
    });
}

QPoint CentredPlace(QSize window, const QRect& area) {
    // The offsets are clamped at 0, so an oversized window keeps the area's top left corner.
    const int x = area.left() + std::max(0, (area.width() - window.width()) / 2);
    const int y = area.top() + std::max(0, (area.height() - window.height()) / 2);
    return {x, y};
}

} // namespace zarnex
