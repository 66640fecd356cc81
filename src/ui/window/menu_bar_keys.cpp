/*
 * Opens the first menu on F10, and filters the bar's focus events so that focus not meant for menu
 * navigation goes on to the page.
 */
#include "ui/window/menu_bar_keys.h"

#include <QFocusEvent>
#include <QShortcut>

namespace vintora {

MenuBarKeys::MenuBarKeys(QMenuBar* bar, QWidget* page) : QObject(bar), FBar(bar), FPage(page) {
    bar->installEventFilter(this);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    connect(f10, &QShortcut::activated, this, [this] {
        if (!FBar->actions().isEmpty()) FBar->setActiveAction(FBar->actions().first());
    });
}

bool MenuBarKeys::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MenuBarFocusReason &&
        FPage->isVisible()) {
        FPage->setFocus(Qt::OtherFocusReason);
    }
    // False even after the focus has moved on, so the bar still handles its own FocusIn.
    return false;
}

}  // namespace vintora
