/*
 * Turns activity on the listening socket into a raised window; the notifier ties the socket's
 * lifetime to the window's.
 */
#include "ui/shell/bring_to_front.h"

#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "process/show_request.h"

namespace vintora {

void BringToFrontOnRequest(int listener, QWidget& window) {
    if (listener < 0) return;
    auto* notifier = new QSocketNotifier(listener, QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [listener, &window] {
        if (TakeShowRequests(listener)) BringToFront(window);
    });
    // As the window's child, the notifier dies with it, and the socket is closed then.
    QObject::connect(notifier, &QObject::destroyed, [listener] { close(listener); });
}

void BringToFront(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
    // Raised after the window, so that the modal box ends on top.
    if (QWidget* box = QApplication::activeModalWidget(); box && box != &window) {
        box->raise();
        box->activateWindow();
    }
}

}  // namespace vintora
