#include "ui/platform_choice.h"

#include <xcb/xcb.h>

namespace vintora {

namespace {

// Asking Qt for xcb without a working X server would end the program at once,
// so a DISPLAY left behind by a server that is gone must not count.
bool XServerAnswers() {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(x) == 0;
    xcb_disconnect(x);
    return answers;
}

}  // namespace

QByteArray PreferredPlatform(const std::function<QByteArray(const char*)>& env,
                             const std::function<bool()>& xServerAnswers) {
    if (!env("QT_QPA_PLATFORM").isEmpty()) return {};
    const bool wayland = !env("WAYLAND_DISPLAY").isEmpty() || env("XDG_SESSION_TYPE") == "wayland";
    if (!wayland || env("DISPLAY").isEmpty() || !xServerAnswers()) return {};
    return "xcb";
}

void ChoosePlatform() {
    const QByteArray platform =
        PreferredPlatform([](const char* name) { return qgetenv(name); }, XServerAnswers);
    if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
}

}  // namespace vintora
