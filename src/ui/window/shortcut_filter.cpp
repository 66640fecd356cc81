/*
 * Stops the ShortcutOverride of the listed Ctrl keys before the watched widget can accept it,
 * which leaves the key press to the shortcut map.
 */
#include "ui/window/shortcut_filter.h"

#include <QKeyEvent>

namespace vintora {

bool ShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked out, so Ctrl with the keypad's plus still matches, while
    // Ctrl+Shift+Z does not.
    Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods != Qt::ControlModifier) return false;
    switch (key->key()) {
        case Qt::Key_S:
        case Qt::Key_Z:
        case Qt::Key_X:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_D:
        case Qt::Key_B:
        case Qt::Key_F:
        case Qt::Key_Plus:
        case Qt::Key_Equal:
        case Qt::Key_Minus:
        case Qt::Key_0:
            event->ignore();  // declined: the shortcut map gives it to the menu
            return true;
        default:
            return false;
    }
}

}  // namespace vintora
