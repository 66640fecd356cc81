// Which of Qt's platforms the program runs on. Wayland lets no program place
// its own windows, keep them above others or drop its taskbar button, so in a
// Wayland session that also offers an X server (XWayland) the program runs as
// an X11 client.
#pragma once

#include <QByteArray>
#include <functional>

namespace vintora {

// "xcb" when QT_QPA_PLATFORM is unset or empty, the session is a Wayland one
// (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland"), DISPLAY is set and
// xServerAnswers() says its X server accepts a connection; else empty, which
// leaves the choice to Qt. env reads one environment variable.
QByteArray PreferredPlatform(const std::function<QByteArray(const char*)>& env,
                             const std::function<bool()>& xServerAnswers);

// Applies PreferredPlatform to this process. Call it before the application
// object exists.
void ChoosePlatform();

}  // namespace vintora
