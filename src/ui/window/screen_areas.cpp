/*
 * Hands Qt's screen and window geometry to the core as plain rectangles and moves a box to the
 * place the core returns.
 */
#include "ui/window/screen_areas.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "window/box_placement.h"

namespace vintora {

std::vector<ScreenRect> AvailableScreenAreas() {
    std::vector<ScreenRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    return areas;
}

void PlaceBesideWindow(QWidget& box, const QWidget& window) {
    // Sized first, because the place is worked out from the box's width and height.
    box.adjustSize();
    const QRect frame = window.frameGeometry();
    const ScreenRect place =
        BoxBesideWindow({frame.x(), frame.y(), frame.width(), frame.height()}, box.width(),
                        box.height(), AvailableScreenAreas());
    box.move(place.left, place.top);
}

}  // namespace vintora
