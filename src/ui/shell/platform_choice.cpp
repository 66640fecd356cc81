/*
 * Finds out which display servers answer and, where needed, sets QT_QPA_PLATFORM before Qt reads
 * it. ChoosePlatform hands the environment reader and the two connection tests to
 * PreferredPlatform, which decides without touching the system itself. Its result has three cases:
 * nullopt stops the start, an empty name leaves the variable alone, and any other name is written
 * to it.
 */
#include "ui/shell/platform_choice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QList>
#include <cstdio>
#include <cstring>

namespace vintora {

const char kNoDisplayMessage[] =
    "vintora: no display could be opened (DISPLAY, WAYLAND_DISPLAY) / "
    "ディスプレイを開けませんでした";

namespace {

// Asking Qt for xcb without a working X server would end the program at once,
// so a DISPLAY left behind by a server that is gone must not count.
bool XServerAnswers() {
    // Null arguments make xcb read DISPLAY itself. xcb_connect returns an object even when it
    // fails, so the error state is the test and the disconnect is due either way.
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(x) == 0;
    xcb_disconnect(x);
    return answers;
}

bool WaylandAnswers(const Environment& env) {
    // A compositor that started the program hands it a connected socket.
    if (!env("WAYLAND_SOCKET").isEmpty()) return true;
    const QByteArray path = WaylandSocketPath(env);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too, hence >=: a path exactly as long as sun_path is refused.
    // The copy below takes size() + 1 bytes to include that zero.
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

// Whether one of the user's platforms ("xcb;wayland", "xcb:option") can start.
bool CanStart(const QByteArray& platforms, const std::function<bool()>& xServerAnswers,
              const std::function<bool()>& waylandAnswers) {
    const auto startable = [&](const QByteArray& name) {
        if (name == "xcb") return xServerAnswers();
        if (name.startsWith("wayland")) return waylandAnswers();
        return !name.isEmpty();  // offscreen, minimal, …: no display needed
    };
    // "xcb:option;offscreen" is tried as "xcb", then "offscreen"; the second needs no display, so
    // the list can start even without an X server.
    for (const QByteArray& entry : platforms.split(';'))
        if (startable(entry.split(':').constFirst().trimmed())) return true;
    return false;
}

}  // namespace

// The tests are passed as functions so that they run only when needed: without a user's choice, X
// is tried only if DISPLAY is set, and the compositor only if X is ruled out.
std::optional<QByteArray> PreferredPlatform(const Environment& env,
                                            const std::function<bool()>& xServerAnswers,
                                            const std::function<bool()>& waylandAnswers) {
    if (const QByteArray chosen = env("QT_QPA_PLATFORM"); !chosen.isEmpty()) {
        if (!CanStart(chosen, xServerAnswers, waylandAnswers)) return std::nullopt;
        return QByteArray();
    }
    if (!env("DISPLAY").isEmpty() && xServerAnswers()) {
        const bool wayland =
            !env("WAYLAND_DISPLAY").isEmpty() || env("XDG_SESSION_TYPE") == "wayland";
        return wayland ? QByteArray("xcb") : QByteArray();
    }
    if (waylandAnswers()) return QByteArray("wayland");
    return std::nullopt;
}

QByteArray WaylandSocketPath(const Environment& env) {
    const QByteArray display = env("WAYLAND_DISPLAY");
    if (display.isEmpty() || display.startsWith('/')) return display;
    // "wayland-0" with "/run/user/1000" gives "/run/user/1000/wayland-0".
    const QByteArray runtime = env("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QByteArray() : runtime + '/' + display;
}

bool ChoosePlatform() {
    const Environment env = [](const char* name) { return qgetenv(name); };
    const std::optional<QByteArray> platform =
        PreferredPlatform(env, XServerAnswers, [&env] { return WaylandAnswers(env); });
    if (!platform) {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        return false;
    }
    if (!platform->isEmpty()) qputenv("QT_QPA_PLATFORM", *platform);
    return true;
}

}  // namespace vintora
