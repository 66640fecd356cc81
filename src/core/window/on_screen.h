// Keeping a window on the screens: a window placed where part of it would be
// off every screen (a monitor since removed, a hand-edited settings file, a
// large scale factor) is brought onto the nearest screen instead.
#pragma once

#include <vector>

namespace vintora {

// A rectangle in screen pixels: its top-left corner and its size.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Where window goes, given the available areas of the screens (each screen
// less its panels). A window that lies wholly on them, on one screen or across
// several, stays exactly where it is. Any other keeps its size and moves onto
// the screen it overlaps most (overlapping none: the screen nearest to it),
// wholly onto it when it fits there, else with its top-left corner at the
// screen's, so that its title bar shows. Without screens it stays.
ScreenRect OnScreen(const ScreenRect& window, const std::vector<ScreenRect>& screens);

}  // namespace vintora
