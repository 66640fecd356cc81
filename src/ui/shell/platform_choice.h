// Which of Qt's platforms the program runs on, decided before the application
// object exists, because Qt ends the program with a core dump when its
// platform opens no display. Wayland lets no program place its own windows,
// keep them above others or drop its taskbar button, so the program runs as
// an X11 client wherever an X server answers (XWayland in a Wayland session).
#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

namespace vintora {

// Reads one environment variable.
using Environment = std::function<QByteArray(const char*)>;

// What to ask Qt for; nullopt when no display can be opened.
// - QT_QPA_PLATFORM set and not empty is the user's choice: "" (Qt follows
//   it), or nullopt when every platform it lists (separated by ';') needs a
//   display that does not answer: "xcb" an X server, "wayland…" a compositor;
//   the others (offscreen, minimal, …) need neither.
// - Else "xcb" in a Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE
//   "wayland") whose X server answers; "" (Qt's own choice) when the X server
//   answers otherwise; "wayland" when only the compositor answers.
// xServerAnswers and waylandAnswers try to connect to DISPLAY's X server and
// to WAYLAND_DISPLAY's compositor.
std::optional<QByteArray> PreferredPlatform(const Environment& env,
                                            const std::function<bool()>& xServerAnswers,
                                            const std::function<bool()>& waylandAnswers);

// The compositor's socket named by WAYLAND_DISPLAY: itself when it is an
// absolute path, else in XDG_RUNTIME_DIR. Empty when WAYLAND_DISPLAY is unset
// or empty, or is relative and XDG_RUNTIME_DIR is unset or empty.
QByteArray WaylandSocketPath(const Environment& env);

// Written on standard error when no display can be opened: one line, in
// English and Japanese.
extern const char kNoDisplayMessage[];

// Applies PreferredPlatform to this process; false, after writing
// kNoDisplayMessage, when no display can be opened. Call it before the
// application object exists.
bool ChoosePlatform();

}  // namespace vintora
