// Where a box that stays open beside the window goes, so that it hides none
// of the page the user is working in.
#pragma once

#include <vector>

#include "window/on_screen.h"

namespace vintora {

// A box of width × height for `window`: right below it, else right above it,
// its left edge under the window's, whichever lies wholly on the screens'
// available areas; when neither does, OnScreen's place for it below.
ScreenRect BoxBesideWindow(const ScreenRect& window, int width, int height,
                           const std::vector<ScreenRect>& screens);

}  // namespace vintora
