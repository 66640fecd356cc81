// Gives the keyboard back after a modal window: the window that was active
// when a KeepActiveWindow was made is activated again when it goes, if it is
// still shown. Window managers pass the focus on to no window that hides its
// taskbar button, so without this the next keys would go nowhere.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace vintora {

class KeepActiveWindow {
public:
    KeepActiveWindow() : FBefore(QApplication::activeWindow()) {}
    ~KeepActiveWindow() {
        if (FBefore && FBefore->isVisible()) FBefore->activateWindow();
    }
    KeepActiveWindow(const KeepActiveWindow&) = delete;
    KeepActiveWindow& operator=(const KeepActiveWindow&) = delete;

private:
    QPointer<QWidget> FBefore;
};

}  // namespace vintora
