/*
 * Swallows Ctrl+wheel events and turns their summed angle into larger and smaller signals.
 */
#include "ui/window/text_size_wheel.h"

#include <QWheelEvent>

namespace vintora {

namespace {

constexpr int kNotch = 120;  // eighths of a degree

}  // namespace

TextSizeWheel::TextSizeWheel(QWidget* widget) : QObject(widget) {
    widget->installEventFilter(this);
}

bool TextSizeWheel::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!wheel->modifiers().testFlag(Qt::ControlModifier)) return false;
    FTurned += wheel->angleDelta().y();
    // What is left below a notch stays for the next event: 100 and then 50 make 150, one larger()
    // and 30 kept.
    for (; FTurned >= kNotch; FTurned -= kNotch) emit larger();
    for (; FTurned <= -kNotch; FTurned += kNotch) emit smaller();
    wheel->accept();
    return true;
}

}  // namespace vintora
