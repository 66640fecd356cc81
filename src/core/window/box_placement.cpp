/*
 * Tries the place below the window, then the one above, and leaves the judging and any correcting
 * to OnScreen.
 */
#include "window/box_placement.h"

namespace vintora {

ScreenRect BoxBesideWindow(const ScreenRect& window, int width, int height,
                           const std::vector<ScreenRect>& screens) {
    const ScreenRect below{window.left, window.top + window.height, width, height};
    const ScreenRect above{window.left, window.top - height, width, height};
    // A place that OnScreen returns unchanged needed no move.
    for (const ScreenRect& place : {below, above})
        if (OnScreen(place, screens) == place) return place;
    return OnScreen(below, screens);
}

}  // namespace vintora
