#include "ui/window_state.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ui/handler_guard.h"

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

// A mapped window's state belongs to the window manager: it is asked through
// the EWMH client message to the root window.
void AskWindowManager(xcb_connection_t* x, xcb_window_t window, xcb_atom_t state, xcb_atom_t hint,
                      bool on) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr));
    if (!tree) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = state;
    message.data.data32[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    message.data.data32[1] = hint;
    message.data.data32[3] = 1;  // the request comes from an ordinary application
    xcb_send_event(x, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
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
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    xcb_connection_t* x = x11->connection();
    const WId id = window->winId();
    QWindow* handle = window->windowHandle();
    if (!x || !handle) return;

    auto* sent = handle->findChild<SkipTaskbarSent*>(QString(), Qt::FindDirectChildrenOnly);
    if (!sent) sent = new SkipTaskbarSent(handle);
    if (sent->Done(id, hidden)) return;

    const xcb_atom_t state = Atom(x, "_NET_WM_STATE");
    const xcb_atom_t hint = Atom(x, "_NET_WM_STATE_SKIP_TASKBAR");
    if (handle->isVisible())
        AskWindowManager(x, xcb_window_t(id), state, hint, hidden);
    else
        WriteHint(x, xcb_window_t(id), state, hint, hidden);
    xcb_flush(x);
    sent->Record(id, hidden);
}

}  // namespace vintora

#include "window_state.moc"
