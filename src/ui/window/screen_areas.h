// The desktop's screens as the core's window placement sees them.
#pragma once

#include <vector>

#include "window/on_screen.h"

class QWidget;

namespace vintora {

// The available area (the screen less its panels) of every screen, in Qt's
// global coordinates, the primary screen first.
std::vector<ScreenRect> AvailableScreenAreas();

// Sizes box to what it holds and moves it beside window, on a screen.
void PlaceBesideWindow(QWidget& box, const QWidget& window);

}  // namespace vintora
