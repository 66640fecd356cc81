#include "ui/window/screen_areas.h"

#include <QGuiApplication>
#include <QScreen>

namespace vintora {

std::vector<ScreenRect> AvailableScreenAreas() {
    std::vector<ScreenRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    return areas;
}

}  // namespace vintora
