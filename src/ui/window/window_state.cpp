#include "ui/window/window_state.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ui/shell/handler_guard.h"

namespace vintora {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The root window above window; XCB_WINDOW_NONE when the server cannot say.
xcb_window_t Root(xcb_connection_t* x, xcb_window_t window) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Asks the window manager for something about window: an EWMH client
// message to the root window.
void AskWindowManager(xcb_connection_t* x, xcb_window_t window, xcb_atom_t type,
                      std::array<uint32_t, 5> data) {
    const xcb_window_t root = Root(x, window);
    if (root == XCB_WINDOW_NONE) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(x, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

// Whether the window manager says it understands the request or hint atom.
bool WindowManagerSupports(xcb_connection_t* x, xcb_window_t window, xcb_atom_t atom) {
    const xcb_window_t root = Root(x, window);
    if (root == XCB_WINDOW_NONE) return false;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x, xcb_get_property(x, 0, root, Atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return false;
    const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto* last = first + xcb_get_property_value_length(reply.get()) / 4;
    return std::find(first, last, atom) != last;
}

// The X connection when Qt runs on X11, else null.
xcb_connection_t* X11() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    return x11->connection();
}

// An unmapped window carries its wished state in the property itself, which
// the window manager reads when it maps the window; the other hints stay.
void WriteHint(xcb_connection_t* x, xcb_window_t window, xcb_atom_t state, xcb_atom_t hint,
               bool on) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    std::vector<xcb_atom_t> hints;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        hints.assign(first, first + xcb_get_property_value_length(reply.get()) / 4);
    }
    std::erase(hints, hint);
    if (on) hints.push_back(hint);
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, hints.size(),
                        hints.data());
}

// What SetSkipTaskbar last did for a window. It is a child of the QWindow, so
// it goes with it, and it forgets when the window is shown or hidden.
class SkipTaskbarSent : public QObject {
    Q_OBJECT
public:
    explicit SkipTaskbarSent(QWindow* window) : QObject(window) {
        connect(window, &QWindow::visibleChanged, this, Guarded([this] { FKnown = false; }));
    }
    bool Done(WId window, bool hidden) const {
        return FKnown && FWindow == window && FHidden == hidden;
    }
    void Record(WId window, bool hidden) {
        FKnown = true;
        FWindow = window;
        FHidden = hidden;
    }

private:
    bool FKnown = false;
    WId FWindow = 0;
    bool FHidden = false;
};

}  // namespace

void SetStayOnTop(QWidget* window, bool on) {
    // The widget keeps the flag too: a native window created later takes the
    // widget's flags.
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on));
    if (QWindow* handle = window->windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, on);
}

void SetSkipTaskbar(QWidget* window, bool hidden) {
    xcb_connection_t* x = X11();
    if (!x) return;
    const WId id = window->winId();
    QWindow* handle = window->windowHandle();
    if (!handle) return;

    auto* sent = handle->findChild<SkipTaskbarSent*>(QString(), Qt::FindDirectChildrenOnly);
    if (!sent) sent = new SkipTaskbarSent(handle);
    if (sent->Done(id, hidden)) return;

    const xcb_atom_t state = Atom(x, "_NET_WM_STATE");
    const xcb_atom_t hint = Atom(x, "_NET_WM_STATE_SKIP_TASKBAR");
    if (handle->isVisible())  // _NET_WM_STATE_ADD or _REMOVE, from an ordinary application
        AskWindowManager(x, xcb_window_t(id), state, {hidden ? 1u : 0u, hint, 0, 1, 0});
    else
        WriteHint(x, xcb_window_t(id), state, hint, hidden);
    xcb_flush(x);
    sent->Record(id, hidden);
}

bool StartWindowMove(QWidget* window, QPoint pressGlobal) {
    xcb_connection_t* x = X11();
    QWindow* handle = window->windowHandle();
    if (!x || !handle || !handle->screen()) return false;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t moveResize = Atom(x, "_NET_WM_MOVERESIZE");
    if (!WindowManagerSupports(x, id, moveResize)) return false;
    // Qt's global coordinates are native pixels divided by the scale factor,
    // measured from the top-left corner of the screen, which both share.
    const QPoint origin = handle->screen()->geometry().topLeft();
    const QPoint press = origin + (pressGlobal - origin) * handle->devicePixelRatio();
    // The window manager takes the pointer only once this program lets go of it.
    xcb_ungrab_pointer(x, XCB_CURRENT_TIME);
    constexpr uint32_t kMove = 8, kLeftButton = 1, kApplication = 1;
    AskWindowManager(x, id, moveResize,
                     {uint32_t(press.x()), uint32_t(press.y()), kMove, kLeftButton, kApplication});
    xcb_flush(x);
    return true;
}

}  // namespace vintora

#include "window_state.moc"
