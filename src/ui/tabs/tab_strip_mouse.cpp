/*
 * Watches the tab strip's mouse events through an event filter, turning moves into a tool tip and
 * right presses into renameRequested, without taking any event from the strip.
 */
#include "ui/tabs/tab_strip_mouse.h"

#include <QMouseEvent>

#include "ui/shell/handler_guard.h"
#include "window/tab_strip.h"

namespace vintora {

TabStripMouse::TabStripMouse(NoteTabBar* tabs) : QObject(tabs), FTabs(tabs) {
    tabs->setMouseTracking(true);  // moves without a button held
    tabs->installEventFilter(this);
}

bool TabStripMouse::eventFilter(QObject* /*watched*/, QEvent* event) {
    RunGuarded([&] {
        if (event->type() == QEvent::MouseMove) {
            int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
            FTabs->setToolTip(FTabs->Caption(TabAtX(x)));
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::RightButton) {
                emit renameRequested(TabAtX(press->position().toPoint().x()));
            }
        }
    });
    // The strip still gets every event, so a left press goes on to select its tab.
    return false;
}

}  // namespace vintora
