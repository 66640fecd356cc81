// The desktop's screens as the core's window placement sees them.
#pragma once

#include <vector>

#include "window/on_screen.h"

namespace vintora {

// The available area (the screen less its panels) of every screen, in Qt's
// global coordinates, the primary screen first.
std::vector<ScreenRect> AvailableScreenAreas();

}  // namespace vintora
